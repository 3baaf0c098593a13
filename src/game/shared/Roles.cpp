/*
 * Default HUD operations: the level text goes to every entry of levels, while the sequences finish
 * at once without effect.
 */
#include "game/shared/Roles.h"

#include "game/shared/Widgets.h"

namespace twang {

void HudRole::UpdateLevelCount(const std::string& value) {
    for (eng::Text* t : levels) SetText(t, value);
}

eng::Sequence HudRole::UpdateCoins(int) { co_return; }
eng::Sequence HudRole::ActivatAdButton(std::string, int, std::string) { co_return; }
eng::Sequence HudRole::KnifeLoading() { co_return; }

}  // namespace twang
