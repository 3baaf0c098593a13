#pragma once
// Tic-tac-toe: a grid with X and O marks already played and two marks made of bands in the open
// cells; cutting the mark that wins the row free wins, cutting the last band of the other loses.
// Child 0 of each mark is its tile, the rest are its bands. The wrong mark stays on a win.
#include <vector>

#include "game/minigames/BandPuzzle.h"

namespace twang {

class TicTacToeManager : public BandPuzzle {
public:
    static inline TicTacToeManager* instance = nullptr;

    eng::SceneObject* Solution = nullptr;
    eng::SceneObject* Wrong = nullptr;
    std::vector<eng::SceneObject*> solutionBands;
    std::vector<eng::SceneObject*> wrongBands;
    int totalSolutionBands = 0;
    int totalWrongBands = 0;

    void Describe(eng::Describer& d);
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void GetTotalNumberBands() override;

protected:
    Verdict Recount() override;
    void OnLost() override { Hide(wrongBands); }
    void OnWon() override { Hide(solutionBands); }
    bool WinMission(MissionType& m) const override {
        m = MissionType::TicTacToe;
        return true;
    }
};

}  // namespace twang
