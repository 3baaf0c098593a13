#include "engine/render/ObjectPicture.h"

#include <algorithm>
#include <cmath>

#include "engine/app/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"

namespace eng {

namespace {

// World bounds of every shown renderer at or below `o`.
bool WorldBounds(SceneObject& o, Vec3& lo, Vec3& hi) {
    bool any = false;
    for (MeshRenderer* r : o.GetComponentsInChildren<MeshRenderer>()) {
        if (!r->enabled() || !r->gameObject->activeInHierarchy()) continue;
        MeshFilter* f = r->GetComponent<MeshFilter>();
        if (!f || !f->sharedMesh()) continue;
        const BoundingBox& b = f->sharedMesh()->bounds();
        const Mat4& m = r->gameObject->transform.localToWorldMatrix();
        for (int c = 0; c < 8; ++c) {
            Vec3 corner{c & 1 ? b.max().x : b.min().x, c & 2 ? b.max().y : b.min().y, c & 4 ? b.max().z : b.min().z};
            Vec3 w = m.MultiplyPoint3x4(corner);
            if (!any) {
                lo = hi = w;
                any = true;
            }
            lo = {std::min(lo.x, w.x), std::min(lo.y, w.y), std::min(lo.z, w.z)};
            hi = {std::max(hi.x, w.x), std::max(hi.y, w.y), std::max(hi.z, w.z)};
        }
    }
    return any;
}

// A picture is the whole drawable, while the game's screen may be a letterboxed part of it (a
// square picture window is wider than the portrait shape): for its draws the screen is the
// drawable, with no bars beside it, and afterwards the game's again.
class WholeDrawable {
public:
    WholeDrawable() : x_(Screen::x), y_(Screen::y), w_(Screen::width), h_(Screen::height) {
        int w = 0, h = 0;
        if (!Screenshot::FramebufferSize(w, h)) return;
        Screen::x = Screen::y = 0;
        Screen::width = w;
        Screen::height = h;
    }
    ~WholeDrawable() {
        Screen::x = x_;
        Screen::y = y_;
        Screen::width = w_;
        Screen::height = h_;
    }
    WholeDrawable(const WholeDrawable&) = delete;
    WholeDrawable& operator=(const WholeDrawable&) = delete;

private:
    int x_, y_, w_, h_;
};

bool DrawOver(RenderSystem& render, Camera& cam, Color background, Screenshot& shot) {
    cam.backgroundColor = background;
    render.Draw();
    return shot.Read();
}

}  // namespace

bool RenderObjectPicture(RenderSystem& render, SceneObject& subject, const PictureSettings& settings, Screenshot& out) {
    if (!render.drawing()) return false;
    Vec3 lo, hi;
    if (!WorldBounds(subject, lo, hi)) return false;
    Vec3 centre = (lo + hi) * 0.5f;
    float radius = std::max((hi - lo).Length() * 0.5f, 1e-3f) * settings.margin;
    Vec3 dir = settings.viewDirection.Normalized();
    float distance = radius / std::sin(settings.fieldOfView * 0.5f * 3.14159265f / 180.0f);

    World* world = World::Current();
    SceneObject* holder = world->Create("PictureCamera");
    holder->transform.SetPosition(centre - dir * distance);
    holder->transform.SetRotation(Quat::LookRotation(dir));
    Camera* cam = holder->AddComponent<Camera>();
    cam->fieldOfView = settings.fieldOfView;
    cam->nearClipPlane = std::max(distance - radius * 2, 0.01f);
    cam->farClipPlane = distance + radius * 2;
    cam->depth = 1000;  // over every camera of the world, whatever they draw first

    Screenshot black, white;
    WholeDrawable area;
    bool ok = DrawOver(render, *cam, {0, 0, 0, 1}, black) && DrawOver(render, *cam, {1, 1, 1, 1}, white) &&
              black.width == white.width && black.height == white.height;
    world->DestroyImmediate(holder);
    if (!ok) return false;

    out.width = black.width;
    out.height = black.height;
    out.rgba.resize(black.rgba.size());
    for (size_t p = 0; p + 3 < black.rgba.size(); p += 4) {
        // Over black a pixel is a*c, over white a*c + (1 - a): their difference is 1 - a.
        float diff = 0;
        for (int k = 0; k < 3; ++k)
            diff += static_cast<float>(white.rgba[p + k]) - static_cast<float>(black.rgba[p + k]);
        float a = std::clamp(1.0f - diff / (3 * 255.0f), 0.0f, 1.0f);
        for (int k = 0; k < 3; ++k) {
            float c = a > 0.004f ? static_cast<float>(black.rgba[p + k]) / a : 0.0f;
            out.rgba[p + k] = static_cast<uint8_t>(std::clamp(c, 0.0f, 255.0f) + 0.5f);
        }
        out.rgba[p + 3] = static_cast<uint8_t>(a * 255.0f + 0.5f);
    }
    return true;
}

}  // namespace eng
