/*
 * On its first frame a level-select entry looks its caption up in the level manager's own template
 * lists, so the text follows whatever those lists hold. Without a level manager, or without a text
 * on child 0, the button keeps the caption it already has.
 */
#include "game/flow/LevelButton.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/ui/Text.h"
#include "game/flow/LevelManager.h"
#include "game/shared/Widgets.h"

namespace twang {

ENG_COMPONENT(LevelButton);

void LevelButton::Describe(eng::Describer& d) {
    d.field("levelType", levelType);
    d.field("levelCount", levelCount);
}

void LevelButton::Start() {
    if (transform->childCount() > 0) levelText = transform->GetChild(0)->gameObject()->GetComponent<eng::Text>();
    LevelManager* l = LevelManager::instance;
    if (!l || !levelText) return;
    std::vector<std::string> names;
    switch (levelType) {
        case LevelType::Level:
            names = l->LevelTemplates;
            break;
        case LevelType::MiniGame:
            names = l->MiniGameLevels;
            break;
        case LevelType::Pinata:
            for (auto& p : l->PinataLevel) names.push_back(p.Level);
            break;
        case LevelType::MysteryLevel:
            names = l->MysteryLevelTemplates;
            break;
    }
    // Indexes count from 0: with 5 names, 4 is the last one accepted, while 5 or -1 is logged and
    // leaves the caption alone.
    if (levelCount < 0 || levelCount >= static_cast<int>(names.size())) {
        eng::log::Error("LevelButton '{}': no {} template {}", gameObject->name, eng::EnumName(levelType), levelCount);
        return;
    }
    SetText(levelText, names[static_cast<size_t>(levelCount)]);
}

}  // namespace twang
