#pragma once
// Balloon-cut levels: balloons nested one inside the other, outermost first. Only the outer
// layer can be cut at the start; each cut pops one layer with its own burst, and the next layer
// becomes cuttable a second later. Popping the innermost wins. A balloon level cannot be lost.
#include <string>
#include <vector>

#include "engine/scene/Content.h"
#include "engine/time/Sequence.h"
#include "game/minigames/MiniGame.h"

namespace eng {
class Describer;
class SceneObject;
class Transform;
}  // namespace eng

namespace twang {

class BalloonManager : public MiniGame {
public:
    static inline BalloonManager* instance = nullptr;

    // Phrase key of the prompt; the solution line is shown as written.
    std::string miniGameText;
    std::string miniGameSolutionText;
    std::string miniGameWrongText;
    // The layers, outermost first, each with its collider; a burst per layer, same index.
    // baloon, totalbaloons and CheckBaloonNumbers are the names the game's design spells.
    std::vector<eng::SceneObject*> baloon;
    std::vector<eng::TemplateRef> layerParticle;
    eng::Transform* startPos = nullptr;
    int totalbaloons = 0;

    // The wait between popping a layer and the next one taking the knife.
    static constexpr float kLayerWait = 1.0f;
    static constexpr float kPromptDelay = 0.3f;

    void Describe(eng::Describer& d);
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    std::string Prompt() const override { return miniGameText; }

    void CheckNumberBands() override { CheckBaloonNumbers(); }
    void CheckBaloonNumbers();
    void Init();

private:
    eng::Sequence InitLater();
    eng::Sequence EnableLayerLater();
    void SetLayerCuttable(size_t layer, bool on);
    bool decided_ = false;
};

}  // namespace twang
