/*
 * Registers LevelScreens as a component and ties the fields it inherits from HudRole to names. It
 * adds no behaviour of its own.
 */
#include "game/flow/LevelScreens.h"

#include "engine/core/Registry.h"
#include "engine/ui/Text.h"

namespace twang {

ENG_COMPONENT(LevelScreens);

// Each string is the name its field is described under, so a renamed member must keep its string.
void LevelScreens::Describe(eng::Describer& d) {
    d.field("level", level);
    d.field("levels", levels);
    d.field("coins", coins);
    d.field("MainMenuScreen", MainMenuScreen);
    d.field("GamePlayScreen", GamePlayScreen);
    d.field("EndScreen", EndScreen);
    d.field("GameOverScreen", GameOverScreen);
    d.field("chestScreen", chestScreen);
    d.field("shopButton", shopButton);
    d.field("levelCompleted", levelCompleted);
    d.field("coinText", coinText);
    d.field("endCoinText", endCoinText);
    d.field("shopNotification", shopNotification);
    d.field("NewAdButtons", NewAdButtons);
}

}  // namespace twang
