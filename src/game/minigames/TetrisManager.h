#pragma once
// Tetris: a gap in a wall of blocks, and two blocks made of bands; cutting every band of the
// block that fits wins, cutting the last band of the other loses. Only children tagged as bands
// belong to a block (its body and studs do not).
#include <vector>

#include "game/minigames/BandPuzzle.h"

namespace twang {

class TetrisManager : public BandPuzzle {
public:
    static inline TetrisManager* instance = nullptr;

    eng::SceneObject* SolutionBlock = nullptr;
    eng::SceneObject* WrongBlock = nullptr;
    std::vector<eng::SceneObject*> solutionBlockBands;
    std::vector<eng::SceneObject*> wrongBlockBands;
    int totalSolutionBands = 0;
    int totalWrongBands = 0;

    void Describe(eng::Describer& d);
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void GetTotalNumberBands() override;

protected:
    Verdict Recount() override;
    void Init() override;
    void OnLost() override { Hide(wrongBlockBands); }
    void OnWon() override;
    bool WinMission(MissionType& m) const override {
        m = MissionType::Tertris;
        return true;
    }
};

}  // namespace twang
