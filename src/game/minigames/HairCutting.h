#pragma once
// Hair-cutting levels: the hair is a set of ordinary bands, counted and won by the band
// bookkeeper. This component only puts the prompt up and the knife in place, a moment after the
// level appears.
#include <string>

#include "engine/time/Sequence.h"
#include "game/minigames/MiniGame.h"

namespace eng {
class Describer;
class Transform;
}  // namespace eng

namespace twang {

class HairCutting : public MiniGame {
public:
    static inline HairCutting* instance = nullptr;

    eng::Transform* KnifeStartPos = nullptr;
    std::string miniGameText;  // phrase key

    static constexpr float kStartDelay = 0.3f;

    void Describe(eng::Describer& d);
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    std::string Prompt() const override { return miniGameText; }
    void Init();

private:
    eng::Sequence InitLater();
};

}  // namespace twang
