#pragma once
// A perspective camera: vertical field of view, aspect from the screen, near and far planes,
// background colour, and the projections between the world and the screen. Screen points are
// pixels with the origin at the bottom left; their z is the distance in front of the camera
// along its forward axis. All of it works headless: only drawing needs a GL context.
#include <span>

#include "engine/core/Component.h"
#include "engine/core/Enum.h"
#include "engine/core/LiveSet.h"
#include "engine/core/Math.h"

namespace eng {

class Describer;

struct Ray {
    Vec3 origin;
    Vec3 direction;  // unit length
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

ENG_ENUM(CameraClearFlags, SolidColor, Depth, Nothing)

class Camera : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Color backgroundColor{0.49f, 0.76f, 0.95f, 1};  // sRGB
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    // Cameras draw in increasing depth; a higher one draws over a lower one.
    float depth = 0;
    // Layers drawn (bit n for layer n).
    int cullingMask = -1;
    // Distance fog towards the background colour; off while fogEnd <= fogStart.
    float fogStart = 0;
    float fogEnd = 0;
    // A passing offset of the picture in the camera's own axes, and a narrowing of the view by a
    // fraction (a shake's, see CameraShake). The picture moves; the pose and the rays cast from
    // the screen do not.
    Vec3 shake{};
    float zoomPunch = 0;

    ~Camera() override;
    void Describe(Describer& d);

    // The first enabled camera tagged "MainCamera", else the first enabled camera; null when
    // there is none. Usable as Camera::main(), Camera::main->X() or `Camera* c = Camera::main`.
    struct MainAccessor {
        Camera* operator()() const;
        Camera* operator->() const { return (*this)(); }
        operator Camera*() const { return (*this)(); }  // NOLINT: reads like a pointer on purpose
    };
    static const MainAccessor main;
    // Enabled cameras on active objects, in the order they became so.
    static std::span<Camera* const> allCameras();

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    Mat4 worldToCameraMatrix() const;
    Mat4 projectionMatrix() const;

    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    // Viewport points are 0..1 across the screen.
    Vec3 WorldToViewportPoint(Vec3 world) const;
    Vec3 ViewportToWorldPoint(Vec3 viewport) const;
    // From the near plane through the screen point.
    Ray ScreenPointToRay(Vec3 screen) const;
    Ray ScreenPointToRay(Vec2 screen) const { return ScreenPointToRay(Vec3{screen.x, screen.y, 0}); }
    Ray ViewportPointToRay(Vec3 viewport) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    LiveSet<Camera> live_;
};

}  // namespace eng
