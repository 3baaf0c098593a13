#pragma once
// Draws a UiMesh with OpenGL 3.3 core: a small program per kind of element (UiProgram),
// premultiplied alpha, one draw call per batch. Buffers and textures are kept and reused; only what changed (the
// frame's vertices, new glyphs, new sprites) is uploaded.
#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "engine/render/KeptPicture.h"
#include "engine/ui/UiMesh.h"

namespace eng {

class UiMesh;
class Sprite;

class UiRenderer {
public:
    UiRenderer() = default;
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // Needs a current GL context; false (with a log line) when the shader does not build.
    bool Init();
    bool ready() const { return programs_[0].id != 0; }
    // `steadyBase`: what lies under the interface is this frame what it was the frame before
    // (an opaque screen over nothing, or a 3D picture put back). Then an interface whose
    // geometry and textures are the last frame's, byte for byte, is not drawn again: from the
    // second frame alike its picture is kept, and put back on the frames after. `samples` and
    // `hardwareSrgb` describe the default framebuffer.
    void Draw(const UiMesh& mesh, int screenWidth, int screenHeight, bool steadyBase = false, int samples = 0,
              bool hardwareSrgb = false);
    int lastDrawCalls() const { return drawCalls_; }
    // True when the last Draw put the kept picture back instead of drawing.
    bool reused() const { return reused_; }

private:
    uint32_t SpriteTexture(const Sprite* sprite);
    static void Release(const Sprite* sprite);
    // Sprites with a texture of this context: it goes with the renderer, the sprites stay.
    std::unordered_set<const Sprite*> uploaded_;
    void UploadAtlas();
    struct Program {
        uint32_t id = 0;
        int screen = -1;
    };
    std::array<Program, static_cast<size_t>(UiProgram::Count)> programs_{};
    uint32_t vao_ = 0, vbo_ = 0, ibo_ = 0, white_ = 0;
    std::vector<uint8_t> mipScratch_;  // a picture's smaller levels while they are uploaded
    size_t vboBytes_ = 0, iboBytes_ = 0;
    int drawCalls_ = 0;

    // The last frame's interface as drawn: its geometry and each batch's textures by name.
    struct DrawnBatch {
        uint32_t firstIndex, indexCount;
        UiProgram program;
        uint32_t sprite, font;
        bool operator==(const DrawnBatch&) const = default;
    };
    bool SameAsLast(const UiMesh& mesh, int w, int h) const;
    void RememberDrawn(const UiMesh& mesh, int w, int h);
    std::vector<UiVertex> lastVertices_;
    std::vector<uint32_t> lastIndices_;
    std::vector<DrawnBatch> batches_, lastBatches_;
    int lastWidth_ = 0, lastHeight_ = 0;
    KeptPicture kept_;
    bool reused_ = false;
    // Frames drawn alike in a row. Keeping a picture costs a copy of the screen (and, the first
    // time, a software renderer builds its copying programs: 30 ms of a cold start), so a screen
    // is kept only once it has rested this many frames; the boot's passing scenes never are.
    static constexpr int kKeepAfterAlike = 3;
    int alikeFrames_ = 0;
};

}  // namespace eng
