#pragma once
// Bomb: coloured wires run to a bomb; the HUD names the colour to cut. Cutting every wire of that
// colour defuses it and wins; the first cut of any other wire sets it off and loses. Each wire
// has an effect (a spark running along it, the bomb's light going out) played once it is cut.
//
// The hint: the HUD's `BombText` holds one entry per colour (green, red, blue, yellow) and the
// game-over screen's third child the same four, each with an English line (child 0) and one for
// the other languages (child 1). In English the entries show as written; in another language the
// English text widgets are turned off and the hint's phrase (`hintText`) is written, translated,
// into the HUD entry's first child and the game-over entry's second.
#include <string>
#include <vector>

#include "engine/core/Enum.h"
#include "game/minigames/BandPuzzle.h"

namespace eng {
class Animator;
}

namespace twang {

ENG_ENUM(WireColor, Green, Red, Blue, Yellow)

class BombDiffuseManager : public BandPuzzle {
public:
    static inline BombDiffuseManager* instance = nullptr;

    std::vector<eng::SceneObject*> solutionBands;
    std::vector<eng::SceneObject*> wrongBands;
    std::vector<eng::SceneObject*> solutionEffect;
    std::vector<eng::SceneObject*> wrongEffect;
    int totalSolutionBands = 0;
    int totalWrongBands = 0;
    WireColor wireColor = WireColor::Green;
    eng::Animator* failAnim = nullptr;
    // Phrase key of the colour hint outside English ("CUT THE GREEN WIRE").
    std::string hintText;

    void Describe(eng::Describer& d);
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void GetTotalNumberBands() override;
    // The wire to cut, in the hint's words.
    std::string Prompt() const override { return hintText; }

protected:
    Verdict Recount() override;
    void OnLost() override;
    void OnWon() override;
    // The picture says it: the game-over screen shows the colour's entry instead.
    bool WritesFailureLine() const override { return false; }

private:
    void ShowWireHint();
};

}  // namespace twang
