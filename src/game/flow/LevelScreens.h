#pragma once
// The play scene's screens and level label, as the level flow shows, hides and writes them: the
// part of the HUD role (game/shared/Roles.h) that the flow needs. A full HUD controller that
// plays the whole role takes its place in the scene.
#include "engine/core/Component.h"
#include "game/shared/Roles.h"

namespace eng {
class Describer;
}

namespace twang {

class LevelScreens : public eng::Component, public HudRole {
public:
    void Describe(eng::Describer& d);
};

}  // namespace twang
