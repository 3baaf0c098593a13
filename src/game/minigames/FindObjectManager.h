#pragma once
// Find the object: the object is shown going into one of three boxes, the boxes are shuffled
// (the knife is off and the shop button hidden meanwhile), then the player cuts the straps of the
// box they think holds it. Freeing that box opens it and wins; freeing an empty box opens it and
// loses. Only horizontal and vertical straps count; diagonal ones are trim.
#include <vector>

#include "engine/time/Sequence.h"
#include "game/minigames/BandPuzzle.h"

namespace eng {
class Animator;
}

namespace twang {

class FindObjectManager : public BandPuzzle {
public:
    static inline FindObjectManager* instance = nullptr;

    eng::SceneObject* SolutionBox = nullptr;
    eng::SceneObject* Box1 = nullptr;
    eng::SceneObject* Box2 = nullptr;
    std::vector<eng::SceneObject*> solutionBoxBands, box1Bands, box2Bands;
    int totalSolutionBands = 0, totalBox1Bands = 0, totalBox2Bands = 0;
    // The shuffle; the knife stays off while it is enabled.
    eng::Animator* anim = nullptr;

    void Describe(eng::Describer& d);
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void GetTotalNumberBands() override;
    // While the boxes shuffle the player is told to watch them, then to find the object.
    std::string Prompt() const override;
    static constexpr const char* kWatchPrompt = "WATCH CLOSELY!";

    // The shuffle is still running.
    bool Shuffling() const;

protected:
    Verdict Recount() override;
    void OnLost() override;
    void OnWon() override;
    bool WinMission(MissionType& m) const override {
        m = MissionType::Candy;
        return true;
    }

private:
    eng::Sequence Intro();
    // Says `key` (a phrase) on the prompt line and on the menu's line.
    static void Say(const std::string& key);
    bool shuffled_ = false;
};

}  // namespace twang
