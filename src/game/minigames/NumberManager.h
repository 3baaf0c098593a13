#pragma once
// Math: two numbers made of bands stand on the board; the prompt asks a sum. Cutting every band
// of the right number wins; cutting the last band of the wrong one loses (cutting some of the
// wrong number's bands is free while one of them stays). Child 0 of each number is its body, the
// rest are its bands.
#include <vector>

#include "game/minigames/BandPuzzle.h"

namespace twang {

class NumberManager : public BandPuzzle {
public:
    static inline NumberManager* instance = nullptr;

    // Declared for the content of older templates; nothing reads it.
    std::vector<eng::SceneObject*> Numbers;
    eng::SceneObject* Solution = nullptr;
    eng::SceneObject* WrongNumber = nullptr;
    eng::SceneObject* solutionBoard = nullptr;
    eng::SceneObject* wrongBoard = nullptr;
    std::vector<eng::SceneObject*> solutionBands;
    std::vector<eng::SceneObject*> wrongNumberBands;
    int totalSolutionBands = 0;
    int totalWrongNumberBands = 0;

    void Describe(eng::Describer& d);
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void GetTotalNumberBands() override;

protected:
    Verdict Recount() override;
    void OnLost() override;
    void OnWon() override;
    bool WinMission(MissionType& m) const override {
        m = MissionType::Math;
        return true;
    }
};

}  // namespace twang
