/*
 * Keeps the set of enabled cameras and converts points between the world and the screen. The view
 * matrix comes from the object's position and rotation, the projection from the lens fields. The
 * point and ray methods work from the tangent of half the field of view, and screen points pass
 * through viewport points on the way.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <vector>

#include "engine/app/Application.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"

namespace eng {

ENG_COMPONENT(Camera);

const Camera::MainAccessor Camera::main{};

namespace {
// The camera's pose without its scale: a scaled camera object must not stretch the view.
Mat4 CameraToWorld(const Transform& t) { return Mat4::TRS(t.position(), t.rotation(), {1, 1, 1}); }
}  // namespace

Camera::~Camera() { live_.Leave(this); }

void Camera::Describe(Describer& d) {
    d.field("fieldOfView", fieldOfView);
    d.field("nearClipPlane", nearClipPlane);
    d.field("farClipPlane", farClipPlane);
    d.field("backgroundColor", backgroundColor);
    d.field("clearFlags", clearFlags);
    d.field("depth", depth);
    d.field("cullingMask", cullingMask);
    d.field("fogStart", fogStart);
    d.field("fogEnd", fogEnd);
}

// Searches the enabled cameras in order for the tag; without a tagged one the first serves, so
// null means that no camera is enabled.
Camera* Camera::MainAccessor::operator()() const {
    auto list = LiveSet<Camera>::All();
    for (Camera* c : list)
        if (c->gameObject->CompareTag("MainCamera")) return c;
    return list.empty() ? nullptr : list.front();
}

std::span<Camera* const> Camera::allCameras() { return LiveSet<Camera>::All(); }

void Camera::OnEnable() { live_.Enter(this); }
void Camera::OnDisable() { live_.Leave(this); }
void Camera::OnDestroy() { live_.Leave(this); }

int Camera::pixelWidth() const { return std::max(1, Screen::width); }
int Camera::pixelHeight() const { return std::max(1, Screen::height); }
float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

Mat4 Camera::worldToCameraMatrix() const {
    Mat4 view = CameraToWorld(*transform).Inverse();
    // Multiplying on the left applies the shift after the view transform, so it runs along the
    // camera's own axes: a shake of x = 0.1 moves the whole scene 0.1 to the left.
    if (shake.x != 0 || shake.y != 0 || shake.z != 0) view = Mat4::Translate(shake * -1.0f) * view;
    return view;
}

Mat4 Camera::projectionMatrix() const {
    // Keeps 0 < n < f even for planes that are zero or reversed, which the projection could not
    // divide by: near 0 and far 0 become 0.0001 and 0.0001001.
    float n = std::max(nearClipPlane, 1e-4f);
    float f = std::max(farClipPlane, n * 1.001f);
    return Mat4::Perspective(Clamp(fieldOfView * (1.0f - zoomPunch), 0.01f, 179.0f), aspect(), n, f);
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    Vec3 v = worldToCameraMatrix().MultiplyPoint3x4(world);
    // Perspective divide by the depth itself, so points behind the camera still map (mirrored,
    // with a negative z) rather than blowing up the way a clip-space divide near 0 would.
    float z = v.z;
    float t = std::tan(Clamp(fieldOfView, 0.01f, 179.0f) * 0.5f * kDeg2Rad);
    float d = std::fabs(z) > 1e-12f ? z : 1e-12f;
    // With a 90 degree view t is 1, so on a square screen x = 2 at depth 4 gives 0.5 and lands at
    // viewport 0.75.
    float x = v.x / (d * t * aspect());
    float y = v.y / (d * t);
    return {x * 0.5f + 0.5f, y * 0.5f + 0.5f, z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    Vec3 v = WorldToViewportPoint(world);
    return {v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 p) const {
    float t = std::tan(Clamp(fieldOfView, 0.01f, 179.0f) * 0.5f * kDeg2Rad);
    Vec3 view{(p.x * 2.0f - 1.0f) * p.z * t * aspect(), (p.y * 2.0f - 1.0f) * p.z * t, p.z};
    return CameraToWorld(*transform).MultiplyPoint3x4(view);
}

Vec3 Camera::ScreenToWorldPoint(Vec3 s) const {
    return ViewportToWorldPoint({s.x / static_cast<float>(pixelWidth()), s.y / static_cast<float>(pixelHeight()), s.z});
}

Ray Camera::ViewportPointToRay(Vec3 p) const {
    float n = std::max(nearClipPlane, 1e-4f);
    // Two points at depths n and 2n give the direction. Depth 0 would not do, as there every
    // viewport point falls on the camera's position; p.z is therefore ignored.
    Vec3 nearPoint = ViewportToWorldPoint({p.x, p.y, n});
    Vec3 farPoint = ViewportToWorldPoint({p.x, p.y, n * 2.0f});
    return {nearPoint, (farPoint - nearPoint).Normalized()};
}

Ray Camera::ScreenPointToRay(Vec3 s) const {
    return ViewportPointToRay({s.x / static_cast<float>(pixelWidth()), s.y / static_cast<float>(pixelHeight()), 0});
}

}  // namespace eng
