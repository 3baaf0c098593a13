#pragma once
// The chest level: a pinata hangs in the scene and takes taps instead of the knife. Every tap
// throws coins and makes the pinata swing and bounce; the first six crack it step by step, the
// seventh breaks it apart in a large coin burst and wins the level. A chest level cannot be
// lost. After the win a rewarded video may multiply the pinata's coins (MultiplyCoins).
//
// Small parts of the same level live here too: the hanging body (Pinata), its bounce driver
// (PinataJoint) with the height profile it follows (PinataCurve), and the floating coin labels
// (PinataLabel).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Registry.h"
#include "engine/render/Material.h"
#include "engine/scene/Content.h"
#include "engine/time/Sequence.h"
#include "game/minigames/MiniGame.h"

namespace eng {
class Describer;
class MeshRenderer;
class Rigidbody;
class Text;
}  // namespace eng

namespace twang {

// A height profile over time: keys of (time, value), eased between neighbours so a bounce
// leaves and lands without a kink. Before the first key and after the last the end values hold.
struct PinataCurve {
    std::vector<eng::Vec2> keys;
    float Evaluate(float t) const;
    void Describe(eng::Describer& d) { d.field("keys", keys); }
};

// The bounce driver of a pinata body: a tap lifts the body along `curve` from where it is. The
// body hangs: `hangSpring` pulls it back towards where it hung at the start (per second squared
// per unit away; sideways only while a bounce runs) and `hangDamping` calms the swing, so pushes
// swing it about its place instead of sending it off.
class PinataJoint : public eng::Component {
public:
    PinataCurve curve;
    float hangSpring = 0;
    float hangDamping = 0;
    float bounceForce = 1;
    float bounceSpeed = 1;
    float bounceStartY = 0;
    float bounceTimer = 0;
    bool isBouncing = false;
    eng::Rigidbody* rb = nullptr;

    void Describe(eng::Describer& d);
    void Start() override;
    void Update() override;
    void StartBounce();

private:
    eng::Vec3 rest_{0, 0, 0};
};

// A hanging pinata body: the push a tap gives it at the tapped point, and its bounce driver.
class Pinata : public eng::Component {
public:
    eng::Vec3 force{0, 0, 0};
    PinataJoint* joint = nullptr;
    void Describe(eng::Describer& d);
};

// A coin label that follows a point of the world on the screen. It sits on the root of a label
// (the spawned object, or one placed in the level); the label's first child carries a canvas
// whose text is drawn where the point shows. With a lifetime it rises and fades, and the object
// pool takes it back when it is over; without one it stays put.
class PinataLabel : public eng::Component {
public:
    float rise = 1.2f;   // world units per second
    float lifetime = 0;  // seconds; 0 keeps the label until it is hidden
    eng::Text* text = nullptr;

    void Describe(eng::Describer& d);
    void OnEnable() override;
    void LateUpdate() override;
    // Moves this label up until its text no longer covers `below`'s on the screen. Labels rise
    // at one speed, so a gap made once holds for their whole life.
    void KeepAbove(PinataLabel& below);

private:
    void Place();
    eng::Vec3 anchor_{0, 0, 0};
    float age_ = 0;
};

// The crack stages of a pinata, in the order the taps show them. A level with fewer than three
// stops loading: the taps would have nothing to show.
struct PinataCracks : std::vector<std::shared_ptr<eng::Material>> {
    static constexpr size_t kMinStages = 3;
};

class PinataManager : public MiniGame {
public:
    static inline PinataManager* instance = nullptr;

    eng::TemplateRef coinsParticle;
    std::vector<eng::MeshRenderer*> crackRenders;
    // Crack stages, shown in order on every crack overlay.
    PinataCracks cracks;
    int crackCount = 0;
    int taps = 0;
    // The pieces that fall when it breaks; a piece destroyed meanwhile reads null.
    std::vector<eng::Ref<eng::SceneObject>> crackedObjects;
    bool crack = true;
    eng::TemplateRef hitParticle;
    eng::TemplateRef finalBlastParticle;
    eng::TemplateRef hitText;
    eng::SceneObject* burstText = nullptr;
    eng::SceneObject* Tutorial = nullptr;
    eng::SceneObject* knifeUnlock = nullptr;
    eng::SceneObject* TutorialText = nullptr;
    int totalcoins = 0;
    int multipliedCoins = 0;
    int knifeToUnlock = 0;

    // Taps before the breaking one, and the coin ranges (inclusive) of a small and the big payout.
    static constexpr int kCrackingTaps = 6;
    static constexpr int kSmallCoinsMin = 4, kSmallCoinsMax = 11;
    static constexpr int kBurstCoinsMin = 50, kBurstCoinsMax = 59;
    // The count-up of the multiplied coins, per frame.
    static constexpr int kCountUpStep = 20;

    void Describe(eng::Describer& d);
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // A tap: the ray from the camera through the pointer picks the pinata piece it hits.
    void BreakPinata() override;
    void CoinParticles(eng::Vec3 pos);
    void CrackObject();
    // The rewarded bonus: adds the extra coins, counts the big label up and moves on.
    eng::Sequence MultiplyCoins();

private:
    // Stacks the coin labels still on screen above the newest, so quick taps stay readable.
    void StackHitLabels(eng::SceneObject* newest);
    std::vector<eng::Ref<eng::SceneObject>> hitLabels_;
    static void SetLabel(eng::SceneObject* label, const std::string& value);
    static void ShowParticles(eng::SceneObject* fx, int limit);
    static void DisableAdButtons(int i);
};

}  // namespace twang

namespace eng {
template <>
struct FieldCodec<twang::PinataCracks> {
    static void Read(const Json& j, twang::PinataCracks& out, LoadContext& ctx, const std::string& path);
};
}  // namespace eng
