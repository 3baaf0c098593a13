#pragma once
// Align levels: an object is assembled from parts held by bands, among decoys held the same
// way. Freeing a real part (cutting all its bands) plays its animation, which moves it into
// place; freeing every real part wins, freeing any decoy loses. Real parts go in any order.
#include <string>
#include <vector>

#include "engine/time/Sequence.h"
#include "game/minigames/MiniGame.h"

namespace eng {
class Describer;
class SceneObject;
class Transform;
}  // namespace eng

namespace twang {

class AlignManager : public MiniGame {
public:
    static inline AlignManager* instance = nullptr;

    // The real parts, each with a disabled animator that moves it into place, and the decoys
    // (worngParts, the name the game's design spells).
    std::vector<eng::SceneObject*> parts;
    std::vector<eng::SceneObject*> worngParts;
    // Whole bands per part at the last check and at the start, and per decoy at the last check.
    std::vector<int> bandsinParts;
    std::vector<int> totalBandsInParts;
    std::vector<int> bandsinWrongParts;
    int winCount = 0;
    std::string miniGameText, miniGameSolutionText, miniGameWrongText;
    eng::Transform* startPos = nullptr;

    static constexpr float kPromptDelay = 0.3f;

    void Describe(eng::Describer& d);
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    std::string Prompt() const override { return miniGameText; }

    void GetTotalNumberBands() override;
    void CheckNumberBands() override { CheckBands(); }
    void CheckBands();
    void CheckObjects();
    void Init();

private:
    eng::Sequence InitLater();
    std::vector<char> placed_;
    bool decided_ = false;
};

}  // namespace twang
