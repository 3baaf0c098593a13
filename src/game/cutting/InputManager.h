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
    // Pointer travel, in screen pixels on either axis, that decides a stroke's direction: counted
    // from the touch-down point, then from where the direction was last decided, so a slow finger
    // decides as surely as a fast one and a 120 Hz screen the same as a 60 Hz one.
    float minDragDistance = 4;
    // Depth of the blade's last cast along -x (world units).
    float rayDistance = 0;
    // The stroke under way has decided its direction; until it has, its blade is not swept.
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
    // A screen over play (the quit question, the settings, the level select) holds the finger:
    // while it is held no touch cuts, taps the pinata or shoots, and the knife is not shown. The
    // hold is apart from the knife's own switch, so letting go gives back whatever the level had.
    void HoldForScreen(bool hold);
    bool heldByScreen() const { return screenHold_; }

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
    // Moves the blade from `sweepFrom_` to `to`, cutting what it passes on the way.
    void SweepBlade(eng::Vec3 to);
    // Cuts what one cast of the blade at `at`, `depth` deep, meets; false once the level is over.
    bool CutUnder(eng::Vec3 at, float depth);
    // The pointer position the stroke's direction is measured from.
    eng::Vec2 directionFrom_;
    // Where the rig root stood when the blade was last swept, and the x of the surface the blade
    // rested on there.
    eng::Vec3 sweepFrom_;
    float restX_ = 0;
    // The finger moved while the knife was off (a screen over it, the bonus knife's reset): the
    // blade did not travel that way, so the next step starts its sweep where it puts the rig.
    bool strokeBroken_ = false;
    bool screenHold_ = false;
    // The touch under way went down while this knife was listening.
    bool touchSeen_ = false;
    // Scratch for the sweep, kept so a drag step does not allocate.
    std::vector<eng::RaycastHit> sweepHits_;
};

}  // namespace twang
