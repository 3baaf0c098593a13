#pragma once
// What every mini-game manager shares: it registers itself as the level's mini-game when its
// object wakes, and the band bookkeeper and the knife hand it the level's events. Each manager
// maps these onto its own rules (a pull-the-pin level counts its balls at the start, a
// balloon-cut level checks its balloons on every cut, the pinata takes a tap as a hit).
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "game/shared/MissionType.h"

namespace eng {
class Collider;
class SceneObject;
}  // namespace eng

namespace twang {

class MiniGame : public eng::Component {
public:
    // The mini-game manager of the level in play, or null on a level without one.
    static inline MiniGame* current = nullptr;

    // Managers that wake or go themselves call these first.
    void Awake() override;
    void OnDestroy() override;

    // The level's first frame: count what has to be solved. The names speak of bands, as the
    // game's design has them, though most mini-games count parts, wires, bulbs or balls.
    virtual void GetTotalNumberBands() {}
    // A cut was made: test the level's rule.
    virtual void CheckNumberBands() {}
    // A tap while the knife is off: a hit on the pinata (a shot goes straight to the shooting
    // manager, whose flights the knife input runs).
    virtual void BreakPinata() {}
    // The phrase key of what the player is to do on this level, said on the menu before PLAY
    // (empty: the kind has nothing of its own to say).
    virtual std::string Prompt() const { return {}; }
};

// Objects tagged `tag` in the level template `c` belongs to (the whole tree above and below it),
// for load rules that need the template's balls or targets.
int TaggedInTemplate(const eng::Component& c, std::string_view tag);

// One step of mission kind `m`, for both mission lists (daily and normal).
void CountMission(MissionType m);

// The object a collider belongs to as the game sees it: its body's, if it rides on one.
eng::SceneObject* OwnerOf(eng::Collider* c);

}  // namespace twang
