#pragma once
// What the level bot reads off a mini-game level the way a player's eyes would: which group of
// bands is the answer, where the right wire is, which box hides the object after the shuffle.
// The bot acts on it only by dragging the knife across the bands named here; on a kind without
// eyes (an ordinary level, a balloon pop) every band is worth cutting.
//
// One reader per kind, each in its own file under app/eyes/, listed in PuzzleEyes.cpp.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/shared/GameTypes.h"

namespace eng {
class SceneObject;
}

namespace twang {

// What the bot is after: check-content also loses every template that can be lost, on purpose,
// to see its failure line on the game-over screen.
enum class Aim { Win, Lose };

class PuzzleEyes {
public:
    virtual ~PuzzleEyes() = default;
    // The bands to cut next, best first. Empty while nothing should be cut yet (a shuffle still
    // running, a layer on its way): the bot waits with the finger up.
    virtual void Targets(Aim aim, std::vector<eng::SceneObject*>& out) = 0;
    // The level can be lost by a wrong cut, so check-content loses it once on purpose.
    virtual bool CanLose() const { return false; }
    // After a loss, on the game-over screen: what the template's failure line says (`expected`)
    // and whether the screen shows it. A kind that writes none reports true with nothing expected.
    virtual bool ShowsFailure(std::string& expected) const {
        expected.clear();
        return true;
    }
    // The try that just ended missed its aim; true when another try of the same level, loaded
    // afresh by its retry, would play it differently (pins cut in another order). A player
    // learns from a loss the same way.
    virtual bool AnotherTry() { return false; }
    // A level that takes taps instead of the knife, checked every frame: whether to tap now, and
    // at which point of the scene. Kinds without eyes tap at a steady beat.
    virtual bool Tap(Aim /*aim*/, eng::Vec3& /*at*/) { return false; }
};

// The reader for `kind`, or null when every band is worth cutting.
PuzzleEyes* EyesFor(GameType kind);

}  // namespace twang
