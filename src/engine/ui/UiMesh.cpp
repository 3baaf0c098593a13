/*
 * Collects vertices and triangles and splits them into batches by texture and program. For each
 * element the caller declares textures with Use, adds the corners, then joins them by the returned
 * indices. Triangles count towards the last batch, so that order must be kept.
 */
#include "engine/ui/UiMesh.h"

namespace eng {

// Full red with alpha 0.5 and a factor of 0.5 gives a = 0.25, so red and alpha both become 64.
void PackColor(Color c, float alpha, uint8_t out[4]) {
    float a = Clamp01(c.a * alpha);
    auto q = [](float v) { return static_cast<uint8_t>(Clamp01(v) * 255.0f + 0.5f); };
    out[0] = q(c.r * a);
    out[1] = q(c.g * a);
    out[2] = q(c.b * a);
    out[3] = q(a);
}

void UiMesh::Clear() {
    vertices.clear();
    indices.clear();
    batches.clear();
    SetClip(nullptr);
}

// The clip is copied into every later vertex, so changing it starts no new batch.
void UiMesh::SetClip(const Rect* clip) {
    if (!clip) {
        clip_[0] = clip_[1] = -1e9f;
        clip_[2] = clip_[3] = 1e9f;
    } else {
        clip_[0] = clip->xMin();
        clip_[1] = clip->yMin();
        clip_[2] = clip->xMax();
        clip_[3] = clip->yMax();
    }
}

void UiMesh::Use(const Sprite* sprite, int fontPage) {
    if (!batches.empty()) {
        UiBatch& b = batches.back();
        // A batch can hold one sprite and one font page together; an unset side matches anything
        // and is filled in when first needed.
        bool spriteOk = !sprite || !b.sprite || b.sprite == sprite;
        bool pageOk = fontPage < 0 || b.fontPage < 0 || b.fontPage == fontPage;
        if (spriteOk && pageOk) {
            if (sprite) b.sprite = sprite;
            if (fontPage >= 0) b.fontPage = fontPage;
            return;
        }
        if (b.indexCount == 0) {  // nothing drawn with the old textures yet: just swap them
            b.sprite = sprite;
            b.fontPage = fontPage;
            return;
        }
    }
    UiBatch nb;
    nb.firstIndex = static_cast<uint32_t>(indices.size());
    nb.sprite = sprite;
    nb.fontPage = fontPage;
    batches.push_back(nb);
}

uint32_t UiMesh::Add(Vec2 pos, Vec2 uv, const uint8_t rgba[4], UiShade shade, const float params[4]) {
    if (batches.empty()) Use(nullptr, -1);
    // An element adds its corners before its triangles, so a new program starts a batch at an
    // element's first corner, never inside one.
    UiProgram program = ProgramFor(shade);
    if (batches.back().program != program) {
        if (batches.back().indexCount > 0) {
            // The copy keeps the textures declared by Use; only the range starts afresh.
            UiBatch nb = batches.back();
            nb.firstIndex = static_cast<uint32_t>(indices.size());
            nb.indexCount = 0;
            batches.push_back(nb);
        }
        batches.back().program = program;
    }
    UiVertex v;
    v.x = pos.x;
    v.y = pos.y;
    v.u = uv.x;
    v.v = uv.y;
    for (int i = 0; i < 4; ++i) {
        v.rgba[i] = rgba[i];
        v.params[i] = params ? params[i] : 0.0f;
        v.clip[i] = clip_[i];
    }
    v.shade = static_cast<float>(shade);
    vertices.push_back(v);
    return static_cast<uint32_t>(vertices.size() - 1);
}

// Needs an open batch, which Add provides.
void UiMesh::Triangle(uint32_t a, uint32_t b, uint32_t c) {
    indices.push_back(a);
    indices.push_back(b);
    indices.push_back(c);
    batches.back().indexCount += 3;
}

// The corners must go round the edge, since the quad is cut along a to c.
void UiMesh::Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    Triangle(a, b, c);
    Triangle(a, c, d);
}

}  // namespace eng
