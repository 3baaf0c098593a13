#pragma once
// The interface's geometry for one frame, built on the CPU: screen-pixel vertices, triangles and
// the batches they fall into. A batch ends where the next element needs another texture or
// another kind of shading (flat, text, rounded rectangle, ellipse), so a canvas of shapes and
// text is a handful of draw calls. The buffers keep their capacity
// from frame to frame, so building a steady screen allocates nothing.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

namespace eng {

class Sprite;

// How the fragment stage colours a vertex's triangles.
enum class UiShade : uint8_t {
    Solid = 0,        // the vertex colour
    Sprite = 1,       // colour x the sprite's texture at uv
    Text = 2,         // colour x coverage of the glyph atlas' distance field at uv
    RoundedRect = 3,  // analytic rounded rectangle: uv = local point from the centre
    Ellipse = 4,      // analytic ellipse: uv = local point from the centre
};

struct UiVertex {
    float x, y;  // screen pixels
    float u, v;
    uint8_t rgba[4];  // premultiplied
    float shade;
    // Solid/Sprite: unused. Text: (edge threshold, softness). RoundedRect: (half width,
    // half height, corner radius, softness). Ellipse: (half width, half height, -, softness).
    float params[4];
    float clip[4];  // screen-pixel clip rect: x0, y0, x1, y1
};

// The fragment program a shade is drawn with: flat colours and pictures, text, and the analytic
// shapes. A software renderer shades every pixel through every branch of a shader, so one
// program for all made a flat backdrop cost as much as text and shapes; more than three would
// each cost a start its own compile (about 3 ms each on a software renderer, even from its
// cache) for little more gain.
enum class UiProgram : uint8_t { Flat = 0, Text = 1, Shape = 2, Count = 3 };
constexpr UiProgram ProgramFor(UiShade s) {
    return s == UiShade::Text                                   ? UiProgram::Text
           : s == UiShade::RoundedRect || s == UiShade::Ellipse ? UiProgram::Shape
                                                                : UiProgram::Flat;
}

struct UiBatch {
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    UiProgram program = UiProgram::Flat;
    const Sprite* sprite = nullptr;  // texture for UiShade::Sprite (null: none needed)
    int fontPage = -1;               // glyph atlas page for UiShade::Text (-1: none needed)
};

// Premultiplied RGBA8 of a colour with an extra alpha factor.
void PackColor(Color c, float alpha, uint8_t out[4]);

class UiMesh {
public:
    std::vector<UiVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<UiBatch> batches;

    void Clear();
    // Declares the textures the next triangles need; a new batch starts only on a conflict.
    void Use(const Sprite* sprite, int fontPage);
    void SetClip(const Rect* clip);  // null: no clipping
    uint32_t Add(Vec2 pos, Vec2 uv, const uint8_t rgba[4], UiShade shade, const float params[4]);
    void Triangle(uint32_t a, uint32_t b, uint32_t c);
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d);  // a b c d around the quad
    size_t drawCalls() const { return batches.size(); }

private:
    float clip_[4] = {-1e9f, -1e9f, 1e9f, 1e9f};
};

}  // namespace eng
