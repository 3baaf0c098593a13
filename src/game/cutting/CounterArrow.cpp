/*
 * Turns the needle's angle into a coin amount each frame while startCounter is set, and writes it
 * on the second ad button's label. LateUpdate computes multipliedCoins from the pinata's total.
 * StopArrow ends that loop and passes the last computed value to PinataManager, so the claim pays
 * what LateUpdate last worked out.
 */
#include "game/cutting/CounterArrow.h"

#include <cmath>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/minigames/PinataManager.h"
#include "game/shared/Widgets.h"
#include "game/ui/UIController.h"

namespace twang {

ENG_COMPONENT(CounterArrow);

void CounterArrow::Describe(eng::Describer& d) {
    d.field("maxCount", maxCount);
    d.field("splits", splits);
    d.field("maxMultiplier", maxMultiplier);
    d.field("startCounter", startCounter);
    d.field("multipliedCoins", multipliedCoins);
}

// Folds the angle into -180..180, then counts steps from upright as a fraction. With 36, 3 and 5 a
// step is 12 degrees: 0 gives 5, 6 gives 4.5, 24 gives 3, and 300 becomes -60 and gives 0.
float CounterArrow::Multiplier(float z, float maxCount, float splits, int maxMultiplier) {
    z = std::fmod(z, 360.0f);
    if (z < 0) z += 360.0f;
    if (z > 180 && z < 360) z -= 360;
    int parts = static_cast<int>(splits);
    // A scale without parts has no steps: the needle pays the top multiplier wherever it is.
    int step = parts != 0 ? static_cast<int>(maxCount) / parts : 0;
    if (step == 0) return static_cast<float>(maxMultiplier);
    return std::fabs(std::fabs(z) / static_cast<float>(step) - static_cast<float>(maxMultiplier));
}

void CounterArrow::LateUpdate() {
    if (!startCounter) return;
    int total = PinataManager::instance ? PinataManager::instance->totalcoins : 0;
    float m = Multiplier(transform->eulerAngles().z, maxCount, splits, maxMultiplier);
    multipliedCoins = static_cast<int>(m * static_cast<float>(total));
    ShowCoins();
}

void CounterArrow::StopArrow() {
    startCounter = false;
    if (auto* anim = gameObject->GetComponent<eng::Animator>()) anim->SetEnabled(false);
    if (PinataManager::instance) PinataManager::instance->multipliedCoins = multipliedCoins;
    // Forgetting the shown number makes ShowCoins write the label again even if the amount has not
    // changed.
    shown_ = -1;
    ShowCoins();
}

void CounterArrow::ShowCoins() {
    if (multipliedCoins == shown_) return;
    UIController* hud = UIController::instance;
    if (!hud || hud->offers.AdButton.size() < 2) return;
    eng::SceneObject* label = eng::ChildAt(eng::ChildAt(hud->offers.AdButton[1], 1), 3);
    if (!label) return;
    SetText(label->GetComponent<eng::Text>(), std::to_string(multipliedCoins));
    // Recorded only once the label was found, so a HUD that is not ready is tried again next
    // frame.
    shown_ = multipliedCoins;
}

}  // namespace twang
