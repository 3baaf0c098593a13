#pragma once
// Draws a UiMesh with OpenGL 3.3 core: one shader for every element kind, premultiplied alpha,
// one draw call per batch. Buffers and textures are kept and reused; only what changed (the
// frame's vertices, new glyphs, new sprites) is uploaded.
#include <cstddef>
#include <cstdint>
#include <unordered_set>
#include <vector>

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
    bool ready() const { return program_ != 0; }
    void Draw(const UiMesh& mesh, int screenWidth, int screenHeight);
    int lastDrawCalls() const { return drawCalls_; }

private:
    uint32_t SpriteTexture(const Sprite* sprite);
    static void Release(const Sprite* sprite);
    // Sprites with a texture of this context: it goes with the renderer, the sprites stay.
    std::unordered_set<const Sprite*> uploaded_;
    void UploadAtlas();
    uint32_t program_ = 0, vao_ = 0, vbo_ = 0, ibo_ = 0, white_ = 0;
    int uScreen_ = -1, uSprite_ = -1, uFont_ = -1;
    size_t vboBytes_ = 0, iboBytes_ = 0;
    int drawCalls_ = 0;
};

}  // namespace eng
