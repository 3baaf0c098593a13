#pragma once
// The finger as a knife. After every ordinary update of a frame it moves the knife rig with the
// pointer, turns it by the drag direction, sweeps the blade from the rig towards the object and
// cuts the bands it meets; every cut swaps the band for a flying piece and is counted by the
// level's band bookkeeper. Gun knives cut with their shots instead (ParticleCollision). On the
// pinata and shooting levels the knife is off and taps go to those games.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Content.h"
#include "game/shared/CutRotation.h"
#include "game/shared/KnifeTypes.h"

namespace eng {
class Describer;
class SceneObject;
}  // namespace eng

namespace twang {

class DynamicJoystick;
struct KnifeSlot;

class InputManager : public eng::Component {
public:
    static inline InputManager* instance = nullptr;

    // Physics layers of the bands and of the surface the blade rests on.
    int targetMask = ~0;
    eng::TemplateRef bandH, bandV;
    eng::TemplateRef balloonH, balloonV;
    // The held knife: its id in the shop catalogue and the rig that carries the knife models.
    int knifeID = 0;
    eng::SceneObject* scissor = nullptr;
    eng::Vec3 startPos;
    eng::Vec3 offset;
    eng::Vec2 startMouse;
    eng::Vec2 endMouse;
    eng::Vec3 startRot;
    eng::Vec3 defaultPos, defaultRot;
    eng::Vec3 defaultMarkerRot;
    eng::Vec3 defaultKnifePos;
    // Pointer travel between two drag steps that locks a drag axis, in screen pixels.
    float minDragDistance = 4;
    float rayDistance = 0;
    bool hasStarted = false;
    bool inputDisable = false;
    CutRotation currentAxis = CutRotation::Horizontal;
    DynamicJoystick* joystick = nullptr;
    KnifeType knifeType = KnifeType::Light;
    int hitCount = 1;

    void Describe(eng::Describer& d);
    void Awake() override;
    void OnDestroy() override;
    void LateUpdate() override;

    void Init();
    void KnifeProperties();
    void BonusKnifeProperties();
    eng::Sequence ResetKnifePos(int id);
    void DisableCutter();
    void EnableCutter();

    void OnDown();
    void OnDrag();
    void OnUp();
    void CheckDirection(eng::Vec2 pos);

    void SpawnVerticalRubberband(eng::SceneObject* other, eng::Vec3 point);
    void SpawnHorizontalRubberband(eng::SceneObject* other, eng::Vec3 point);
    void SpawnRandomBands(eng::SceneObject* other, eng::Vec3 point, bool bands);
    // The balloon burst at a cut balloon; on a balloon-cut level it takes the balloon's colour
    // from `colourSource` (the balloon, or the collider a shot touched).
    void BurstBalloon(eng::SceneObject* colourSource, eng::Vec3 point);

    void BreakPinata();
    void Shoot();

    // The knife model at `knifeID` (null when the rig has no such child).
    eng::SceneObject* CurrentKnifeModel() const;
    // The record behind `knifeID`: the shop's bonus record while the bonus knife is in use.
    const KnifeSlot* CurrentKnife() const;

private:
    void ApplyKnifeRecord(const KnifeSlot& k);
    void Cut(eng::SceneObject* other, eng::Vec3 point, const eng::TemplateRef& piece, bool deactivateFirst);
    // Scratch for the sweep, kept so a drag step does not allocate.
    std::vector<eng::RaycastHit> sweepHits_;
};

}  // namespace twang
