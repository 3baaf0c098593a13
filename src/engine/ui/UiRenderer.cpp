/*
 * Turns a UiMesh into GL draw calls, or puts back a kept picture when the interface and what lies
 * under it are unchanged. Init builds the programs, the vertex array and a white texel, and must
 * succeed before Draw does anything. Draw uploads new glyphs and sprites, resolves each batch to
 * texture names, compares the frame with the last one and draws it if need be. Texture names are
 * stored in the sprites and atlas pages themselves, so the destructor and Release set them back to
 * zero, which makes a later upload start afresh.
 */
#include "engine/ui/UiRenderer.h"

#include <SDL.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <utility>

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/platform/Gl.h"
#include "engine/render/GlProgram.h"
#include "engine/render/MipChain.h"
#include "engine/ui/Font.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiMesh.h"

namespace eng {

namespace {

// Kept to the GLSL ES 3.0 subset; only the version line differs between desktop and phone.
const char* kVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aShade;
layout(location = 4) in vec4 aParams;
layout(location = 5) in vec4 aClip;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
flat out float vShade;
out vec4 vParams;
flat out vec4 vClip;
void main() {
    vUv = aUv;
    vColor = aColor;
    vShade = aShade;
    vParams = aParams;
    vClip = aClip;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The fragment programs, one per kind of element (UiProgram), from one body: KIND picks the
// coverage. Only what a kind needs is evaluated, so a flat backdrop is a texture read.
const char* kFragment = R"(
precision mediump float;
uniform sampler2D uSprite;
uniform sampler2D uFont;
in vec2 vUv;
in vec4 vColor;
flat in float vShade;
in vec4 vParams;
flat in vec4 vClip;
out vec4 fragColor;

// Coverage of a signed distance with anti-aliasing over `aa` and an extra blur of `soft`.
float Cover(float dist, float aa, float soft) {
    float w = max(aa, soft);
    return clamp(0.5 - dist / w, 0.0, 1.0);
}

void main() {
    if (gl_FragCoord.x < vClip.x || gl_FragCoord.y < vClip.y || gl_FragCoord.x > vClip.z || gl_FragCoord.y > vClip.w)
        discard;
    vec4 c = vColor;
#if KIND == 0
    // Flat colours read the white texel, pictures their own.
    c *= texture(uSprite, vUv);
#elif KIND == 1
    float field = texture(uFont, vUv).r;
    float w = max(max(fwidth(field), 1e-4) * 0.75, vParams.y);
    // A wide outline, a soft shadow or a thickened fallback glyph at a small size reaches the
    // far end of the stored field: fading out over its last texels keeps the glyph's quad from
    // showing as a box.
    c *= smoothstep(vParams.x - w, vParams.x + w, field) * clamp(field * 25.0, 0.0, 1.0);
#else
    // Rounded rectangles (shade 3) and ellipses (shade 4).
    vec2 q = abs(vUv) - vParams.xy + vec2(vParams.z);
    float boxDist = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vParams.z;
    vec2 e = vUv / max(vParams.xy, vec2(1e-4));
    float ellDist = (length(e) - 1.0) * min(vParams.x, vParams.y);
    float dist = vShade < 3.5 ? boxDist : ellDist;
    c *= Cover(dist, max(fwidth(dist), 1e-4), vParams.w);
#endif
    fragColor = c;
}
)";

bool HaveContext() { return SDL_GL_GetCurrentContext() != nullptr; }

// The renderer that Release acts for: the sprite callback is a plain static function and carries
// no instance. The last renderer to finish Init holds this place.
UiRenderer* gRenderer = nullptr;

}  // namespace

void UiRenderer::Release(const Sprite* s) {
    if (!gRenderer) return;
    // Out of the set first, so the destructor will neither touch this sprite later nor delete its
    // name a second time.
    gRenderer->uploaded_.erase(s);
    if (HaveContext()) {
        // A sprite that was not uploaded has name 0, which glDeleteTextures ignores.
        GLuint t = s->texture;
        glDeleteTextures(1, &t);
    }
    s->texture = 0;
}

UiRenderer::~UiRenderer() {
    // If a newer renderer has run Init since, the hook belongs to it and must stay in place.
    if (gRenderer == this) {
        gRenderer = nullptr;
        Sprite::SetTextureReleaser(nullptr);
    }
    // GL calls need a current context. Without one the names below are still zeroed, but nothing
    // is deleted through GL.
    bool live = ready() && HaveContext();
    // Another context may come (a new window, the next test): nothing may keep this one's names.
    for (const Sprite* s : uploaded_) {
        if (live) {
            GLuint t = s->texture;
            glDeleteTextures(1, &t);
        }
        s->texture = 0;
    }
    for (auto& page : GlyphAtlas::Get().pages()) {
        if (live && page.texture) {
            GLuint t = page.texture;
            glDeleteTextures(1, &t);
        }
        // A page with texture 0 counts as fresh in UploadAtlas, so the next renderer uploads it
        // whole from its pixels.
        page.texture = 0;
    }
    if (!live) return;
    kept_.Release();
    for (const Program& p : programs_) glDeleteProgram(p.id);
    GLuint bufs[2] = {vbo_, ibo_};
    glDeleteBuffers(2, bufs);
    GLuint vao = vao_;
    glDeleteVertexArrays(1, &vao);
    GLuint w = white_;
    glDeleteTextures(1, &w);
}

bool UiRenderer::Init() {
    static const char* const kNames[] = {"interface (flat)", "interface (text)", "interface (shapes)"};
    for (int kind = 0; kind < static_cast<int>(UiProgram::Count); ++kind) {
        // The kind's number is put in front of the shared body, so kind 1 compiles as "#define
        // KIND 1" and takes the text branch. The numbers must therefore follow the order of
        // UiProgram, which Draw uses to index programs_.
        std::string body = "#define KIND " + std::to_string(kind) + "\n" + kFragment;
        GLuint p = LinkProgram(kVertex, body.c_str(), platform::GlIsEs(), kNames[kind]);
        if (!p) {
            // ready() looks at programs_[0] alone. Were the text program to fail after the flat
            // one had linked, leaving the array as it is would make a half-built renderer look
            // ready, so the finished programs are deleted and the array is cleared.
            for (Program& made : programs_)
                if (made.id) glDeleteProgram(made.id);
            programs_ = {};
            return false;
        }
        Program& prog = programs_[kind];
        prog.id = p;
        prog.screen = glGetUniformLocation(p, "uScreen");
        // glUniform1i writes to the program in use. The sampler units stay stored in the program,
        // so Draw need not set them again: sprites on unit 0, glyphs on unit 1.
        glUseProgram(p);
        glUniform1i(glGetUniformLocation(p, "uSprite"), 0);
        glUniform1i(glGetUniformLocation(p, "uFont"), 1);
    }
    glUseProgram(0);

    GLuint vao = 0, bufs[2] = {0, 0};
    glGenVertexArrays(1, &vao);
    glGenBuffers(2, bufs);
    vao_ = vao;
    vbo_ = bufs[0];
    ibo_ = bufs[1];
    // The vertex array is bound before the rest because it records the index buffer binding and,
    // for each attribute, the vertex buffer bound at that moment. Draw then gets the whole layout
    // back by binding vao_.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    const GLsizei stride = sizeof(UiVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, u)));
    glEnableVertexAttribArray(2);
    // Four bytes normalised to 0..1, so 255 arrives in the shader as 1.0 and 51 as 0.2. The other
    // attributes are plain floats.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(UiVertex, rgba)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, shade)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, params)));
    glEnableVertexAttribArray(5);
    glVertexAttribPointer(5, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, clip)));
    // Unbound before other code runs, or a later index buffer binding would be recorded in this
    // vertex array.
    glBindVertexArray(0);

    GLuint w = 0;
    glGenTextures(1, &w);
    white_ = w;
    // Multiplying by this texel leaves a colour as it is, so flat elements share the program that
    // draws pictures.
    const uint8_t px[4] = {255, 255, 255, 255};
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gRenderer = this;
    Sprite::SetTextureReleaser(&UiRenderer::Release);
    return true;
}

// Gives the texture name to draw a sprite with, uploading its pixels on first use. No sprite, a
// sprite of another kind or one without pixels gets the white texel, so a batch has something
// valid to bind. The empty case is not remembered: pixels that turn up later are uploaded then.
uint32_t UiRenderer::SpriteTexture(const Sprite* s) {
    if (!s || s->kind != Sprite::Kind::Texture) return white_;
    if (s->texture) return s->texture;
    const std::vector<uint8_t>& pixels = s->pixels();
    if (pixels.empty()) return white_;
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    // The pixels carry premultiplied alpha, as the blend function in Draw expects. Rows of
    // four-byte texels fit an unpack alignment of 1 or 4 alike, so whatever UploadAtlas left set
    // does no harm.
    UploadMipChain(GL_RGBA8, s->width, s->height, pixels.data(), {.premultiplied = true}, mipScratch_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    s->texture = t;
    // Recorded so that the destructor can zero the sprite's name when this context's textures go.
    uploaded_.insert(s);
    s->DropPixels();  // the driver has its copy
    return t;
}

// Brings the glyph textures up to date with the atlas pages in memory. A page without a texture is
// uploaded whole, a page with a changed rectangle gets that part, and the rest are skipped. It has
// to run before Draw collects page names, since a fresh page has name 0 until then.
void UiRenderer::UploadAtlas() {
    const int size = GlyphAtlas::kPageSize;
    // Pages the atlas let go of (low memory).
    for (uint32_t t : GlyphAtlas::Get().retiredTextures()) {
        GLuint name = t;
        glDeleteTextures(1, &name);
    }
    // Emptied at once, or the next frame would delete the same names again, by then perhaps given
    // to other textures.
    GlyphAtlas::Get().retiredTextures().clear();
    for (auto& page : GlyphAtlas::Get().pages()) {
        bool fresh = page.texture == 0;
        if (fresh) {
            GLuint t = 0;
            glGenTextures(1, &t);
            page.texture = t;
            glBindTexture(GL_TEXTURE_2D, t);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        } else if (page.dirtyX1 <= page.dirtyX0) {
            continue;
        }
        glBindTexture(GL_TEXTURE_2D, page.texture);
        // One byte per texel, so a row need not end on the four-byte boundary GL assumes by
        // default.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        if (fresh) {
            glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, size, size, 0, GL_RED, GL_UNSIGNED_BYTE, page.pixels.data());
        } else {
            // Only the rows and columns that got new glyphs.
            glPixelStorei(GL_UNPACK_ROW_LENGTH, size);
            // First changed texel of the page. A rectangle from (10, 20) to (42, 36) starts at 20
            // * size + 10 and is sent as 32 by 16 texels; the row length set above makes GL step a
            // whole page row between its lines.
            const uint8_t* at = page.pixels.data() + static_cast<size_t>(page.dirtyY0) * size + page.dirtyX0;
            glTexSubImage2D(GL_TEXTURE_2D, 0, page.dirtyX0, page.dirtyY0, page.dirtyX1 - page.dirtyX0,
                            page.dirtyY1 - page.dirtyY0, GL_RED, GL_UNSIGNED_BYTE, at);
            glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        }
        // An empty rectangle marks the page as up to date. A fresh page needs this too, as its
        // full upload already held the changes.
        page.dirtyX0 = page.dirtyY0 = page.dirtyX1 = page.dirtyY1 = 0;
    }
}

// Cheap tests come first, and the sizes must match before memcmp runs, or it could read past the
// end of the shorter array. batches_ must already hold this frame's resolved textures.
bool UiRenderer::SameAsLast(const UiMesh& mesh, int w, int h) const {
    return w == lastWidth_ && h == lastHeight_ && batches_ == lastBatches_ &&
           mesh.vertices.size() == lastVertices_.size() && mesh.indices.size() == lastIndices_.size() &&
           std::memcmp(mesh.vertices.data(), lastVertices_.data(), mesh.vertices.size() * sizeof(UiVertex)) == 0 &&
           std::memcmp(mesh.indices.data(), lastIndices_.data(), mesh.indices.size() * sizeof(uint32_t)) == 0;
}

void UiRenderer::RememberDrawn(const UiMesh& mesh, int w, int h) {
    lastVertices_.assign(mesh.vertices.begin(), mesh.vertices.end());
    lastIndices_.assign(mesh.indices.begin(), mesh.indices.end());
    // Swapping hands this frame's list over without a copy. What is left in batches_ is an older
    // list, which the next Draw clears before filling.
    std::swap(batches_, lastBatches_);
    lastWidth_ = w;
    lastHeight_ = h;
}

void UiRenderer::Draw(const UiMesh& mesh, int w, int h, bool steadyBase, int samples, bool hardwareSrgb) {
    drawCalls_ = 0;
    reused_ = false;
    if (!ready() || mesh.indices.empty() || w <= 0 || h <= 0) {
        // With nothing to draw, all memory of the last frame goes, so the next frame that has
        // geometry cannot match and is drawn in full.
        kept_.Forget();
        alikeFrames_ = 0;
        lastVertices_.clear();
        lastIndices_.clear();
        lastBatches_.clear();
        return;
    }
    UploadAtlas();

    // Every batch's textures by name (uploading a sprite the first time it shows): the same
    // geometry over other textures is another picture.
    auto& pages = GlyphAtlas::Get().pages();
    batches_.clear();
    for (const UiBatch& b : mesh.batches) {
        // Empty batches are left out of both the comparison and the draw calls.
        if (b.indexCount == 0) continue;
        GLuint font =
            (b.fontPage >= 0 && b.fontPage < static_cast<int>(pages.size())) ? pages[b.fontPage].texture : white_;
        batches_.push_back({b.firstIndex, b.indexCount, b.program, SpriteTexture(b.sprite), font});
    }
    const bool same = steadyBase && SameAsLast(mesh, w, h);
    if (same) {
        // The early return below skips the state restoring at the end of Draw, so sRGB writes that
        // were on are turned on again here.
        bool srgbWrites = platform::FramebufferSrgb();
        reused_ = kept_.PutBack();
        if (srgbWrites) platform::SetFramebufferSrgb(true);
        if (reused_) return;
    }

    // The interface blends in display space, the way its colours were picked.
    bool srgb = platform::FramebufferSrgb(), depth = glIsEnabled(GL_DEPTH_TEST), cull = glIsEnabled(GL_CULL_FACE),
         blend = glIsEnabled(GL_BLEND), scissor = glIsEnabled(GL_SCISSOR_TEST);
    platform::SetFramebufferSrgb(false);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    // Colours already hold their alpha, so the source is added as it is: half-transparent white,
    // 0.5 in all four channels, over black gives 0.5, not 0.25.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glViewport(Screen::x, Screen::y, w, h);

    glBindVertexArray(vao_);

    size_t vb = mesh.vertices.size() * sizeof(UiVertex), ib = mesh.indices.size() * sizeof(uint32_t);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    if (vb > vboBytes_) {
        // Grows by half again: 1000 bytes needed allocates 1500, and a later frame of 1400 reuses
        // the storage. The buffer does not shrink.
        vboBytes_ = vb + vb / 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vboBytes_), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vb), mesh.vertices.data());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    if (ib > iboBytes_) {
        iboBytes_ = ib + ib / 2;
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(iboBytes_), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ib), mesh.indices.data());

    const Program* bound = nullptr;
    for (const DrawnBatch& b : batches_) {
        const Program& prog = programs_[static_cast<size_t>(b.program)];
        // Neighbouring batches of one program share the bind. The screen size is a uniform of each
        // program, so it is set at every switch.
        if (&prog != bound) {
            glUseProgram(prog.id);
            glUniform2f(prog.screen, static_cast<float>(w), static_cast<float>(h));
            bound = &prog;
        }
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, b.sprite);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, b.font);
        // The last argument is a byte offset into the index buffer: firstIndex 6 becomes 24.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<uintptr_t>(b.firstIndex) * sizeof(uint32_t)));
        ++drawCalls_;
    }
    // Back to unit 0, since the uploads here bind to whichever unit is active.
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(0);
    glUseProgram(0);

    // A frame alike, once the screen has rested a few, keeps its picture for the frames after
    // it; a frame that differs lets the kept one go and is remembered to compare the next against.
    if (same) {
        // With kKeepAfterAlike at 3, the first frame is remembered, the next three alike are drawn
        // again, and the last of those is kept for the frame after it.
        if (++alikeFrames_ >= kKeepAfterAlike) kept_.Keep(samples, hardwareSrgb);
    } else {
        alikeFrames_ = 0;
        kept_.Forget();
        RememberDrawn(mesh, w, h);
    }
    if (srgb) platform::SetFramebufferSrgb(true);
    if (depth) glEnable(GL_DEPTH_TEST);
    if (cull) glEnable(GL_CULL_FACE);
    if (scissor) glEnable(GL_SCISSOR_TEST);
    // Blending was switched on above, so it is the one state that may need switching off again.
    if (!blend) glDisable(GL_BLEND);
}

}  // namespace eng
