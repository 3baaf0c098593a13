#pragma once
// Jigsaw levels: pieces held by bands must be freed in a fixed order. An indicator marks the
// piece whose turn it is; freeing it plays its flight into place and moves the indicator on,
// freeing a piece before its turn loses, and placing the last piece wins.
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

class JigSawManager : public MiniGame {
public:
    static inline JigSawManager* instance = nullptr;

    // The pieces in the order they go in, each with a disabled animator (its flight into
    // place), and one indicator per piece, same index, each with an animator.
    std::vector<eng::SceneObject*> pieces;
    std::vector<eng::SceneObject*> piecesIndicator;
    std::vector<int> bandsinPieces;
    std::vector<int> totalBandsInPieces;
    int order = 0;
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
    void SwitchIndication();
    void CheckWinState();
    bool decided_ = false;
};

}  // namespace twang
