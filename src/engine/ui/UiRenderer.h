#pragma once
// Draws a UiMesh with OpenGL 3.3 core: a small program per kind of element (UiProgram),
// premultiplied alpha, one draw call per batch. Buffers and textures are kept and reused; only what changed (the
// frame's vertices, new glyphs, new sprites) is uploaded.
#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_set>
#include <vector>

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
    void Draw(const UiMesh& mesh, int screenWidth, int screenHeight);
    int lastDrawCalls() const { return drawCalls_; }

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
    size_t vboBytes_ = 0, iboBytes_ = 0;
    int drawCalls_ = 0;
};

}  // namespace eng
