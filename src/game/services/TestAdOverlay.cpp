#include "game/services/TestAdOverlay.h"

#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "game/services/TestAdServices.h"
#include "game/shared/Widgets.h"

namespace twang {

ENG_COMPONENT(TestAdOverlay);

TestAdOverlay* TestAdOverlay::Create(eng::World&) {
    return nullptr;
}

void TestAdOverlay::Open(const std::string& t, int seconds) {
    SetText(title, t);
    SetCountdown(seconds);
    Show(panel, true);
}

void TestAdOverlay::SetCountdown(int seconds) {
    SetText(countdown, seconds >= 0 ? std::to_string(seconds) : std::string());
}

void TestAdOverlay::Close() { Show(panel, false); }

void TestAdOverlay::CloseClicked() {
    if (TestAdServices* s = TestAdServices::current()) s->CloseClicked();
}

}  // namespace twang
