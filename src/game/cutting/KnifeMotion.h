#pragma once
// The arithmetic of one drag step, apart from the scene so the bench and the bot can use it.
#include "engine/core/Math.h"

namespace twang {

// Finger movement is amplified so a short thumb stroke crosses the whole object.
constexpr float kDragFactor = 1.2f;
// The knife stays over the turntable: depth, height and sideways travel are held inside the play
// area. Depth: between the object's face and the camera, around where every level puts the rig.
constexpr float kRigMinX = 4.0f, kRigMaxX = 10.0f;
constexpr float kRigMinY = 1.0f, kRigMaxY = 12.0f;
constexpr float kRigMinZ = -5.0f, kRigMaxZ = 5.0f;
// The blade sweep: a small cube pushed from the rig root away from the camera.
constexpr float kSweepHalfExtent = 0.06f;
// A drag step is swept as casts of that cube this far apart along the path the rig travelled:
// neighbouring cubes touch, so nothing the path crosses slips between two of them.
constexpr float kSweepSpacing = 2.0f * kSweepHalfExtent;
constexpr float kKnifeRayLength = 100.0f;
// Idle pose of the blade marker, undone when the finger goes down.
constexpr float kIdleMarkerTurn = 63.0f;

// The rig root's turn about its local x for a joystick direction: the blade trails the finger,
// so a downward drag leaves the knife as authored and an upward one turns it half round.
inline float KnifeTurnAngle(eng::Vec2 joystick) {
    return joystick.y > 0 ? joystick.x * 90.0f + 180.0f : -(joystick.x * 90.0f);
}

// Where the rig root goes for an unprojected pointer `world`: the touch-down offset is applied
// once, so the knife keeps the distance to the finger it had at touch-down, then the position is
// held in the play area on every axis. Depth is held too: a camera that does not look straight
// down -x turns finger travel into depth, and an unheld depth walks the knife off the screen.
inline eng::Vec3 RigPositionFor(eng::Vec3 world, eng::Vec3 offset) {
    eng::Vec3 p = world + offset;
    return {eng::Clamp(p.x, kRigMinX, kRigMaxX), eng::Clamp(p.y, kRigMinY, kRigMaxY),
            eng::Clamp(p.z, kRigMinZ, kRigMaxZ)};
}

// Where the knife's point may show on a screen of `size` pixels: on it. A finger that runs off the
// glass leaves the knife at the edge, in sight and under the next stroke, instead of parked where
// it can be neither seen nor brought to cut. Returns the screen point the rig root is held to.
inline eng::Vec2 HeldOnScreen(eng::Vec2 screenPoint, eng::Vec2 size) {
    return {eng::Clamp(screenPoint.x, 0.0f, size.x), eng::Clamp(screenPoint.y, 0.0f, size.y)};
}

}  // namespace twang
