/*
 * Draws what each camera sees with OpenGL: a shadow map, instanced lit meshes, then particles.
 * Render sorts the cameras and hands each to RenderCamera. There Collect turns the live renderers
 * into sorted items, batches and one flat instance array, GatherParticles fills the sprite array,
 * and SceneUnchanged decides whether the kept picture can be put back. Otherwise Upload must run
 * before ShadowPass and DrawBatches, which both read the instance buffer. Meshes and textures go
 * to the GPU when first drawn and again when their version changes.
 */
#include "engine/render/GlRenderer.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <string>

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/platform/Gl.h"
#include "engine/render/Camera.h"
#include "engine/render/GlProgram.h"
#include "engine/render/Gpu.h"
#include "engine/render/KeptPicture.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MipChain.h"
#include "engine/render/Shaders.h"
#include "engine/render/Texture.h"

namespace eng {

namespace {

constexpr uint32_t kCast = 1, kReceive = 2, kMirrored = 4;
// Shadows are fitted around casters this close to the camera; farther ones cast none.
constexpr float kShadowDistance = 40.0f;
// Opaque things whose middle lies farther from the eye draw after the rest (a backdrop behind the
// play): by then the depth buffer knows what covers them.
constexpr float kFarScenery = 40.0f;
// Half width of the soft edge of shadows, in world units.
constexpr float kShadowPenumbra = 0.035f;

void SetColor3(GLint loc, Color c, float scale = 1.0f) {
    Color l = SrgbToLinear(c);
    glUniform3f(loc, l.r * scale, l.g * scale, l.b * scale);
}

// Writes one instance's model matrix and its three normal columns. A scale of (2, 1, 1) gives na =
// (1, 0, 0) and nb = (0, 2, 0), so a slanted normal (1, 1, 0) turns into (1, 2, 0) and leans away
// from the stretched axis, as it must to stay square to the surface.
void FillInstance(const Mat4& m, float* model, float* normal) {
    std::memcpy(model, m.m, sizeof(float) * 16);
    // Normals take the inverse transpose of the upper 3x3; its columns are the cross products
    // of the matrix columns (divided by the determinant, which the shader's normalize drops,
    // but whose sign must stay so mirrored objects keep outward normals).
    Vec3 a{m.m[0], m.m[1], m.m[2]}, b{m.m[4], m.m[5], m.m[6]}, c{m.m[8], m.m[9], m.m[10]};
    Vec3 na = Vec3::Cross(b, c), nb = Vec3::Cross(c, a), nc = Vec3::Cross(a, b);
    float det = Vec3::Dot(a, na);
    // A mirror such as scale (-1, 1, 1) has determinant -1, and its raw cross products point
    // inwards: na comes out as (1, 0, 0) where the outward normal is now (-1, 0, 0).
    if (det < 0) {
        na = -na;
        nb = -nb;
        nc = -nc;
    }
    float n[9] = {na.x, na.y, na.z, nb.x, nb.y, nb.z, nc.x, nc.y, nc.z};
    std::memcpy(normal, n, sizeof n);
}

// The length of the longest axis column, used to scale bounding radii. Under scale (1, 3, 2) a
// radius of 0.5 becomes 1.5, which is enough whichever way the mesh is turned.
float MaxScale(const Mat4& m) {
    auto len = [&](int col) {
        return std::sqrt(m.m[col * 4] * m.m[col * 4] + m.m[col * 4 + 1] * m.m[col * 4 + 1] +
                         m.m[col * 4 + 2] * m.m[col * 4 + 2]);
    };
    return std::max({len(0), len(1), len(2)});
}

// The six planes of the view volume, taken from the rows of the view-projection matrix. A point is
// inside the left plane when its clip w + x >= 0, which is row 3 plus row 0 applied to the point;
// the other five follow the same way. Unit normals make the result a distance in world units.
struct Frustum {
    Vec4 planes[6];
    explicit Frustum(const Mat4& vp) {
        auto row = [&](int r) { return Vec4{vp.at(r, 0), vp.at(r, 1), vp.at(r, 2), vp.at(r, 3)}; };
        Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
        auto add = [](Vec4 a, Vec4 b, float s) {
            return Vec4{a.x + b.x * s, a.y + b.y * s, a.z + b.z * s, a.w + b.w * s};
        };
        planes[0] = add(r3, r0, 1);
        planes[1] = add(r3, r0, -1);
        planes[2] = add(r3, r1, 1);
        planes[3] = add(r3, r1, -1);
        planes[4] = add(r3, r2, 1);
        planes[5] = add(r3, r2, -1);
        for (Vec4& p : planes) {
            float len = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
            if (len > 0) p = {p.x / len, p.y / len, p.z / len, p.w / len};
        }
    }
    // True unless the sphere lies wholly behind one plane. A sphere near a corner can pass while
    // outside the view, which costs a draw but drops no visible object.
    bool Sees(Vec3 c, float radius) const {
        for (const Vec4& p : planes)
            if (p.x * c.x + p.y * c.y + p.z * c.z + p.w < -radius) return false;
        return true;
    }
};

// The sun of scenes that have no light: from above, a little from the left and front.
Vec3 DefaultSunDirection() { return (Quat::Euler(52, 35, 0) * Vec3::Forward()).Normalized(); }

}  // namespace

// Needs a current context. The steps build on each other: the framebuffer's encoding settles
// ENCODE_SRGB, which the programs are compiled with, and the GPU objects are made only once the
// first three programs link. When one of them fails, the constructor returns before it reaches the
// line that sets ok_.
GlRenderer::GlRenderer() {
    es_ = platform::GlIsEs();
    // What the window's framebuffer can do: whether it encodes sRGB decides how the programs
    // end.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glGetIntegerv(GL_SAMPLES, &samples_);
    GLint encoding = GL_LINEAR;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, platform::DefaultColorBuffer(),
                                          GL_FRAMEBUFFER_ATTACHMENT_COLOR_ENCODING, &encoding);
    hardwareSrgb_ = !es_ && glGetError() == GL_NO_ERROR && encoding == GL_SRGB;
    // Empties the error queue, so that the check at the end of the constructor sees only errors
    // raised after this point.
    while (glGetError() != GL_NO_ERROR) {
    }

    const std::string encode = hardwareSrgb_ ? "#define ENCODE_SRGB 0\n" : "#define ENCODE_SRGB 1\n";
    litDefines_ = encode;
    depth_.id = LinkProgram(shaders::kDepthVertex, shaders::kDepthFragment, es_, "render: depth");
    sprite_.id =
        LinkProgram(shaders::kSpriteVertex, (encode + shaders::kSpriteFragment).c_str(), es_, "render: sprite");
    // The variant nearly every material takes is made now; the others when first needed.
    if (!Lit(kLitShadowed) || !depth_.id || !sprite_.id) return;
    // Meshes and textures store this number beside their GL names. A name with another number
    // belongs to a context that is gone, and it is dropped without being deleted.
    generation_ = gpu::BeginGeneration();

    auto u = [](unsigned p, const char* name) { return glGetUniformLocation(p, name); };
    depth_.viewProj = u(depth_.id, "u_viewProj");
    sprite_.viewProj = u(sprite_.id, "u_viewProj");
    sprite_.right = u(sprite_.id, "u_right");
    sprite_.up = u(sprite_.id, "u_up");

    glGenBuffers(1, &instanceBuffer_);

    // One white texel stands in for a missing picture. TextureFor returns it, and DrawBatches
    // compares against it to choose the shader variant without a texture.
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    const uint8_t px[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    glGenTextures(1, &shadowMap_);
    glBindTexture(GL_TEXTURE_2D, shadowMap_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowSize_, shadowSize_, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Comparison mode makes a lookup return the result of a depth test and not the depth itself,
    // and linear filtering can then blend neighbouring results into a softer edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap_, 0);
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    bool shadowOk = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glClear(GL_DEPTH_BUFFER_BIT);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    // With shadowFbo_ at 0, ShadowPass returns false and the scene is lit without shadows.
    if (!shadowOk) {
        log::Warn("render: no depth texture framebuffer; drawing without shadows");
        glDeleteFramebuffers(1, &shadowFbo_);
        shadowFbo_ = 0;
    }

    // Particle sprites: one quad, instanced per particle.
    const float corners[8] = {-1, -1, 1, -1, 1, 1, -1, 1};
    glGenVertexArrays(1, &spriteVao_);
    glBindVertexArray(spriteVao_);
    glGenBuffers(1, &spriteCorners_);
    glBindBuffer(GL_ARRAY_BUFFER, spriteCorners_);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(shaders::kCorner);
    glVertexAttribPointer(shaders::kCorner, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glGenBuffers(1, &spriteBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, spriteBuffer_);
    // Eight floats, 32 bytes a particle: centre at byte 0, size at 12, colour at 16.
    // GatherParticles writes the same order, and a divisor of 1 steps to the next particle per
    // instance, not per corner.
    const GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(shaders::kCenter);
    glVertexAttribPointer(shaders::kCenter, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glVertexAttribDivisor(shaders::kCenter, 1);
    glEnableVertexAttribArray(shaders::kSize);
    glVertexAttribPointer(shaders::kSize, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glVertexAttribDivisor(shaders::kSize, 1);
    glEnableVertexAttribArray(shaders::kTint);
    glVertexAttribPointer(shaders::kTint, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(4 * sizeof(float)));
    glVertexAttribDivisor(shaders::kTint, 1);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);

    ok_ = glGetError() == GL_NO_ERROR;
    if (!ok_) log::Error("render: the GL context refused the renderer's setup");
    log::Info("render: OpenGL{} {}, {} samples, sRGB {}", es_ ? " ES" : "",
              reinterpret_cast<const char*>(glGetString(GL_VERSION)), samples_,
              hardwareSrgb_ ? "by the framebuffer" : "in the shaders");
}

GlRenderer::~GlRenderer() {
    // GL names may be deleted only while their context lives. Afterwards they are gone with it,
    // and the same numbers could belong to objects of a newer context.
    if (gpu::Usable(generation_)) {
        for (const LitProgram& p : lit_)
            if (p.id) glDeleteProgram(p.id);
        for (unsigned p : {depth_.id, sprite_.id})
            if (p) glDeleteProgram(p);
        GLuint buffers[3] = {instanceBuffer_, spriteCorners_, spriteBuffer_};
        glDeleteBuffers(3, buffers);
        GLuint textures[2] = {white_, shadowMap_};
        glDeleteTextures(2, textures);
        if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
        rest_.Release();
        if (spriteVao_) glDeleteVertexArrays(1, &spriteVao_);
        // Meshes still alive keep their GPU copy until they go; they check the generation.
    }
    gpu::EndGeneration(generation_);
}

// Brings the mesh's GPU copy up to date and returns whether it can be drawn. A matching version
// returns early, so ShadowPass and DrawBatches can both ask for the same mesh at little cost. An
// upload ends with no vertex array bound, so callers bind gpu.vao after this call, not before.
bool GlRenderer::EnsureMesh(Mesh& mesh) {
    const MeshData& d = mesh.data();
    if (d.indices.empty() || d.positions.empty()) return false;
    Mesh::Gpu& g = mesh.gpu;
    if (g.vao && g.generation != generation_) g = {};  // made under an older context: gone with it
    if (g.vao && g.version == mesh.version()) return true;
    if (!d.Validate().empty()) {
        if (g.version != mesh.version()) log::Error("render: mesh \"{}\" is malformed: {}", mesh.name, d.Validate());
        g.version = mesh.version();
        return false;
    }
    bool fresh = g.vao == 0;
    if (fresh) {
        g.generation = generation_;
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vertexBuffer);
        glGenBuffers(1, &g.indexBuffer);
    }
    glBindVertexArray(g.vao);
    size_t n = d.positions.size();
    vertexScratch_.resize(n * 8);
    for (size_t i = 0; i < n; ++i) {
        float* v = &vertexScratch_[i * 8];
        v[0] = d.positions[i].x, v[1] = d.positions[i].y, v[2] = d.positions[i].z;
        v[3] = d.normals[i].x, v[4] = d.normals[i].y, v[5] = d.normals[i].z;
        v[6] = d.uvs[i].x, v[7] = d.uvs[i].y;
    }
    glBindBuffer(GL_ARRAY_BUFFER, g.vertexBuffer);
    // Capacity counts vertices and only grows: a mesh that goes from 100 vertices to 60 keeps its
    // store and overwrites the first part, while 120 makes a larger one.
    if (n > g.vertexCapacity) {
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(n * 8 * sizeof(float)), vertexScratch_.data(),
                     GL_DYNAMIC_DRAW);
        g.vertexCapacity = n;
    } else {
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(n * 8 * sizeof(float)), vertexScratch_.data());
    }
    // The vertex array remembers these pointers with the buffer's name, and new contents keep the
    // name, so once is enough. The seven instance attributes, four columns of the model and three
    // of the normal matrix, are only enabled here; BindInstances points them at a batch.
    if (fresh) {
        const GLsizei stride = 8 * sizeof(float);
        glEnableVertexAttribArray(shaders::kPosition);
        glVertexAttribPointer(shaders::kPosition, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
        glEnableVertexAttribArray(shaders::kNormal);
        glVertexAttribPointer(shaders::kNormal, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(3 * sizeof(float)));
        glEnableVertexAttribArray(shaders::kUv);
        glVertexAttribPointer(shaders::kUv, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
        for (unsigned i = 0; i < 7; ++i) {
            glEnableVertexAttribArray(shaders::kModel0 + i);
            glVertexAttribDivisor(shaders::kModel0 + i, 1);
        }
    }
    g.hasColors = !d.colors.empty();
    if (g.hasColors) {
        if (!g.colorBuffer) glGenBuffers(1, &g.colorBuffer);
        glBindBuffer(GL_ARRAY_BUFFER, g.colorBuffer);
        // Content colours are sRGB; the shader wants linear light.
        vertexScratch_.resize(n * 4);
        for (size_t i = 0; i < n; ++i) {
            Color c = SrgbToLinear(d.colors[i]);
            float* v = &vertexScratch_[i * 4];
            v[0] = c.r, v[1] = c.g, v[2] = c.b, v[3] = c.a;
        }
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(n * 4 * sizeof(float)), vertexScratch_.data(),
                     GL_DYNAMIC_DRAW);
        glEnableVertexAttribArray(shaders::kColor);
        glVertexAttribPointer(shaders::kColor, 4, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
    } else {
        // With the array off, the shader reads the constant white that RenderCamera sets for
        // kColor.
        glDisableVertexAttribArray(shaders::kColor);
    }
    // The index buffer's binding is part of the vertex array, so it has to be made while g.vao is
    // bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.indexBuffer);
    size_t ni = d.indices.size();
    if (ni > g.indexCapacity) {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(ni * sizeof(uint32_t)), d.indices.data(),
                     GL_DYNAMIC_DRAW);
        g.indexCapacity = ni;
    } else {
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ni * sizeof(uint32_t)), d.indices.data());
    }
    g.version = mesh.version();
    glBindVertexArray(0);
    return true;
}

unsigned GlRenderer::TextureFor(const Material& m) {
    Texture* t = m.mainTexture.get();
    if (!t || t->width <= 0 || t->height <= 0) return white_;
    Texture::Gpu& g = t->gpu;
    if (g.id && g.generation != generation_) g = {};
    if (g.id && g.version == t->version()) return g.id;
    if (!g.id) {
        glGenTextures(1, &g.id);
        g.generation = generation_;
    }
    // Pictures store the top row first; texture coordinate v = 0 is the bottom.
    size_t row = static_cast<size_t>(t->width) * 4;
    textureScratch_.resize(row * static_cast<size_t>(t->height));
    for (int y = 0; y < t->height; ++y)
        std::memcpy(&textureScratch_[static_cast<size_t>(y) * row],
                    &t->pixels[static_cast<size_t>(t->height - 1 - y) * row], row);
    glBindTexture(GL_TEXTURE_2D, g.id);
    // The sRGB format makes the GPU turn texels into linear light as it samples, which matches the
    // linear colours sent for materials and vertices.
    UploadMipChain(GL_SRGB8_ALPHA8, t->width, t->height, textureScratch_.data(), {.srgb = true, .repeat = true},
                   mipScratch_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    g.version = t->version();
    return g.id;
}

namespace {
// A clear ignores the viewport: the scissor keeps it inside the game's screen, off the bars.
void ClearScreen(float r, float g, float b, GLbitfield what) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(Screen::x, Screen::y, std::max(1, Screen::width), std::max(1, Screen::height));
    glClearColor(r, g, b, 1);
    glClear(what);
    // The scissor is shared state: left on, it would also cut later draws and the clear of the
    // shadow map down to this rectangle.
    glDisable(GL_SCISSOR_TEST);
}
}  // namespace

// Draws the cameras in order of depth, starting from empty stats. With hideScene the camera list
// stays empty, so no scene is drawn, and the game's screen is cleared only when there are bars,
// whose clear covers the whole window.
void GlRenderer::Render(RenderStats& stats, bool hideScene) {
    stats = {};
    stats.sceneHidden = hideScene;
    int w = std::max(1, Screen::width), h = std::max(1, Screen::height);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    platform::SetFramebufferSrgb(false);
    // glClear obeys the write masks, so both must be open before the first clear.
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    if (Screen::x != 0 || Screen::y != 0) {
        // The bars beside the game's screen.
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    glViewport(Screen::x, Screen::y, w, h);

    cameras_.clear();
    if (!hideScene) cameras_.assign(Camera::allCameras().begin(), Camera::allCameras().end());
    // Insertion sort: a handful of cameras, kept in list order on equal depth, and unlike
    // stable_sort it needs no scratch memory.
    for (size_t i = 1; i < cameras_.size(); ++i)
        for (size_t j = i; j > 0 && cameras_[j]->depth < cameras_[j - 1]->depth; --j)
            std::swap(cameras_[j], cameras_[j - 1]);
    if (cameras_.empty() && !hideScene) {
        // Nothing looks at the scene: a calm empty screen rather than whatever was there.
        ClearScreen(0.80f, 0.86f, 0.93f, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    for (Camera* cam : cameras_) {
        RenderCamera(*cam, stats);
        ++stats.cameras;
    }

    // Leave the context plain for whatever draws next.
    platform::SetFramebufferSrgb(false);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
    glFrontFace(GL_CCW);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(Screen::x, Screen::y, w, h);
    glUseProgram(0);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, 0);
}

// Makes the draw lists for one camera. instances_ holds the matrices of a kept object once, the
// item lists refer to them by index, and BuildBatches copies them into upload_ in draw order. An
// object that is both seen and casting is thus in two lists under one index and appears twice in
// upload_.
void GlRenderer::Collect(Camera& cam, const Mat4& viewProj, Vec3 camPos, RenderStats& stats) {
    instances_.clear();
    opaque_.clear();
    blended_.clear();
    casters_.clear();
    Frustum frustum(viewProj);
    Vec3 forward = cam.transform->forward();
    for (MeshRenderer* r : MeshRenderer::All()) {
        SceneObject* o = r->gameObject;
        // Layer 3 tests the bit of value 8; the & 31 keeps the shift within the mask's 32 bits.
        if (!(cam.cullingMask & (1 << (o->layer & 31)))) continue;
        MeshFilter* f = r->filter();
        if (!f) continue;
        Mesh* mesh = f->sharedMesh().get();
        if (!mesh || mesh->data().indices.empty()) continue;
        const Material* mat = r->sharedMaterial ? r->sharedMaterial.get() : Material::Default().get();
        const Mat4& model = r->transform->localToWorldMatrix();
        Vec3 centre = model.MultiplyPoint3x4(mesh->bounds().center);
        float radius = mesh->boundingRadius() * MaxScale(model);
        bool visible = frustum.Sees(centre, radius);
        // Measured to the near side of the bounding sphere: a centre 45 units away with radius 6
        // counts as 39 and casts. The frustum plays no part, since an object outside the view can
        // throw its shadow into it.
        bool caster = r->castShadows && !mat->blended() && (centre - camPos).Length() - radius < kShadowDistance;
        if (!visible) ++stats.culled;
        if (!visible && !caster) continue;
        uint32_t index = static_cast<uint32_t>(instances_.size());
        instances_.emplace_back();
        FillInstance(model, instances_.back().model, instances_.back().normal);
        Vec3 a{model.m[0], model.m[1], model.m[2]}, b{model.m[4], model.m[5], model.m[6]},
            c{model.m[8], model.m[9], model.m[10]};
        uint32_t flags = (r->castShadows ? kCast : 0) | (r->receiveShadows ? kReceive : 0) |
                         (Vec3::Dot(a, Vec3::Cross(b, c)) < 0 ? kMirrored : 0);
        Item item{mesh, mat, flags, Vec3::Dot(centre - camPos, forward), index};
        if (visible) {
            (mat->blended() ? blended_ : opaque_).push_back(item);
            ++stats.renderers;
        }
        // The visible list already holds its own copy of the item, so swapping the mesh here
        // changes only the shadow.
        if (caster) {
            // The map draws a primitive's coarser stand-in: the same outline at a fraction of the
            // triangles (a texel there is a centimetre or more).
            if (mesh->shadowStandIn) item.mesh = mesh->shadowStandIn.get();
            casters_.push_back(item);
        }
    }
    auto byState = [](const Item& x, const Item& y) {
        // The far scenery after everything nearer and front to back, so the depth test spares the
        // pixels that something in front hides (each would run the whole lighting first).
        bool xFar = x.depth > kFarScenery, yFar = y.depth > kFarScenery;
        // Depths 50 and 60 are both far, so 50 goes first. 10 and 30 are both near, so their depth
        // is ignored and material, mesh and flags decide, which puts items that can share a draw
        // next to each other.
        if (xFar != yFar) return yFar;
        if (xFar && x.depth != y.depth) return x.depth < y.depth;
        if (x.material != y.material) return x.material < y.material;
        if (x.mesh != y.mesh) return x.mesh < y.mesh;
        if (x.flags != y.flags) return x.flags < y.flags;
        // std::sort does not keep equal items in order. Ending on the instance index gives the
        // same order for the same items, which SceneUnchanged needs to find two frames alike.
        return x.instance < y.instance;
    };
    std::sort(opaque_.begin(), opaque_.end(), byState);
    // Farthest first, as blending needs what lies behind to be drawn already.
    std::sort(blended_.begin(), blended_.end(), [](const Item& x, const Item& y) {
        if (x.depth != y.depth) return x.depth > y.depth;
        return x.instance < y.instance;
    });
    // The depth program uses neither material nor flags, so casters are grouped by mesh alone.
    std::sort(casters_.begin(), casters_.end(), [](const Item& x, const Item& y) {
        if (x.mesh != y.mesh) return x.mesh < y.mesh;
        return x.instance < y.instance;
    });
    // The three lists share one array, one after the other, so it is cleared once here and not in
    // BuildBatches.
    upload_.clear();
    BuildBatches(opaque_, opaqueBatches_, true);
    BuildBatches(blended_, blendedBatches_, false);
    BuildBatches(casters_, casterBatches_, true);
    stats.shadowCasters += static_cast<int>(casters_.size());
}

// Only neighbours merge, which is why the lists are sorted first. With 5 entries in upload_
// already, casters of meshes A, A, B become a batch with first 5 and count 2 and one with first 7
// and count 1. Without merge each item is a batch of its own.
void GlRenderer::BuildBatches(const std::vector<Item>& items, std::vector<Batch>& out, bool merge) {
    out.clear();
    for (const Item& it : items) {
        bool same = merge && !out.empty() && out.back().mesh == it.mesh &&
                    (&items == &casters_ || (out.back().material == it.material && out.back().flags == it.flags));
        if (!same) out.push_back({it.mesh, it.material, it.flags, static_cast<uint32_t>(upload_.size()), 0});
        upload_.push_back(instances_[it.instance]);
        ++out.back().count;
    }
}

void GlRenderer::Upload() {
    size_t bytes = upload_.size() * sizeof(Instance);
    if (bytes == 0) return;
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // Grows by at least half, so that growing scenes seldom need another size: from 1000 bytes, a
    // need of 1100 makes 1500 and a need of 2000 makes 2000.
    if (bytes > instanceCapacity_) instanceCapacity_ = std::max(bytes, instanceCapacity_ * 3 / 2);
    // A fresh store each frame, so the driver never waits for last frame's draws to finish.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), upload_.data());
}

// Points the instance attributes at a batch's first entry. GL 3.3 and ES 3.0 have no core draw
// call that takes a first instance, so the offset goes into the pointers instead. These are
// recorded in the bound vertex array, so the mesh's own must be bound before the call.
void GlRenderer::BindInstances(uint32_t first, bool withNormals) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const GLsizei stride = sizeof(Instance);
    size_t base = static_cast<size_t>(first) * sizeof(Instance);
    for (unsigned i = 0; i < 4; ++i)
        glVertexAttribPointer(shaders::kModel0 + i, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(base + offsetof(Instance, model) + i * 4 * sizeof(float)));
    if (!withNormals) return;
    for (unsigned i = 0; i < 3; ++i)
        glVertexAttribPointer(shaders::kNormal0 + i, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(base + offsetof(Instance, normal) + i * 3 * sizeof(float)));
}

// Draws the casters' depth as seen from the light and returns whether the map is good for this
// frame. On success it has set shadowMatrix_ and shadowTexelWorld_, which RenderCamera turns into
// shader values, and it leaves the window's framebuffer bound but the viewport at the map's size.
bool GlRenderer::ShadowPass(Vec3 lightDir, RenderStats& stats) {
    if (!shadowFbo_ || casterBatches_.empty()) return false;
    // Fit the light's box around the casters: a sphere, so a spinning object keeps the same
    // fit, with its radius rounded up in steps and its centre snapped to whole texels so the
    // shadow edges do not crawl as things move.
    Vec3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
    for (const Item& it : casters_) {
        const BoundingBox& b = it.mesh->bounds();
        const float* m = instances_[it.instance].model;
        Mat4 model;
        std::memcpy(model.m, m, sizeof model.m);
        Vec3 c = model.MultiplyPoint3x4(b.center);
        float r = it.mesh->boundingRadius() * MaxScale(model);
        lo = {std::min(lo.x, c.x - r), std::min(lo.y, c.y - r), std::min(lo.z, c.z - r)};
        hi = {std::max(hi.x, c.x + r), std::max(hi.y, c.y + r), std::max(hi.z, c.z + r)};
    }
    Vec3 centre = (lo + hi) * 0.5f;
    // The lower limit keeps the box from shrinking to nothing, where the logarithm and the
    // divisions by texel below would break down.
    float radius = std::max(0.5f * (hi - lo).Length(), 0.05f);
    // Rounds up to the next quarter power of two: 3 has a log2 of 1.585, times 4 is 6.34, up to 7,
    // and 2 to the power 1.75 gives 3.36. Small changes of size thus mostly leave the texel size
    // as it was.
    radius = std::exp2(std::ceil(std::log2(radius) * 4.0f) / 4.0f);
    // When the light points almost straight up or down, the up vector runs along it and cannot fix
    // the rotation, so forward takes its place.
    Quat rot = Quat::LookRotation(lightDir, std::fabs(lightDir.y) > 0.99f ? Vec3::Forward() : Vec3::Up());
    float texel = 2.0f * radius / static_cast<float>(shadowSize_);
    // Snapping happens in the light's own axes, where x and y run along the map's columns and
    // rows. z is left alone, as moving along the light shifts no texel.
    Vec3 local = rot.Inverse() * centre;
    local.x = std::floor(local.x / texel) * texel;
    local.y = std::floor(local.y / texel) * texel;
    centre = rot * local;
    float pad = radius;  // room behind the casters for receivers below them
    // The eye stands two radii back from the centre and the box is four deep: with radius 2 the
    // eye is 4 units back, the casters fit within depths 2 to 6 and the far end is at 8.
    Mat4 view = Mat4::TRS(centre - lightDir * (radius + pad), rot, {1, 1, 1}).Inverse();
    Mat4 proj = Mat4::Orthographic(-radius, radius, -radius, radius, 0.0f, 2.0f * radius + 2.0f * pad);
    Mat4 lightViewProj = proj * view;
    // Clip coordinates run from -1 to 1, but texture coordinates and stored depth from 0 to 1, so
    // each axis is halved and shifted by a half.
    Mat4 bias = Mat4::Translate({0.5f, 0.5f, 0.5f}) * Mat4::Scale({0.5f, 0.5f, 0.5f});
    shadowMatrix_ = bias * lightViewProj;
    shadowTexelWorld_ = texel;

    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, shadowSize_, shadowSize_);
    platform::SetFramebufferSrgb(false);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_CULL_FACE);  // thin bands and quads must cast from both sides
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth a little away from the light, more on steep slopes, so that a
    // surface does not shade itself through rounding.
    glPolygonOffset(1.5f, 3.0f);
    glUseProgram(depth_.id);
    glUniformMatrix4fv(depth_.viewProj, 1, GL_FALSE, lightViewProj.m);
    for (const Batch& b : casterBatches_) {
        if (!EnsureMesh(*b.mesh)) continue;
        glBindVertexArray(b.mesh->gpu.vao);
        // The normal columns too: the depth shader ignores them, but WebGL refuses a draw while
        // an enabled attribute has no buffer.
        BindInstances(b.first, true);
        glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(b.mesh->data().indices.size()), GL_UNSIGNED_INT,
                                nullptr, static_cast<GLsizei>(b.count));
        ++stats.drawCalls;
        stats.shadowTriangles += static_cast<int>(b.mesh->data().triangleCount() * b.count);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return true;
}

// Makes a shader variant on first use and keeps it in lit_, indexed by its flag bits. A failed one
// is marked and gives null from then on, so the compile and its log line happen once and not in
// each frame.
GlRenderer::LitProgram* GlRenderer::Lit(unsigned variant) {
    LitProgram& p = lit_[variant % kLitVariants];
    if (p.id || p.failed) return p.id ? &p : nullptr;
    std::string defines = litDefines_;
    defines += (variant & kLitUnlit) ? "#define LIT_UNLIT 1\n" : "#define LIT_UNLIT 0\n";
    defines += (variant & kLitShadowed) ? "#define LIT_SHADOWED 1\n" : "#define LIT_SHADOWED 0\n";
    defines += (variant & kLitTextured) ? "#define LIT_TEXTURED 1\n" : "#define LIT_TEXTURED 0\n";
    defines += (variant & kLitPatterned) ? "#define LIT_PATTERNED 1\n" : "#define LIT_PATTERNED 0\n";
    p.id = LinkProgram(shaders::kLitVertex, (defines + shaders::kLitFragment).c_str(), es_, "render: lit");
    if (!p.id) {
        p.failed = true;
        return nullptr;
    }
    auto u = [&p](const char* name) { return glGetUniformLocation(p.id, name); };
    p.viewProj = u("u_viewProj");
    p.shadowMatrix = u("u_shadowMatrix");
    p.normalBias = u("u_normalBias");
    p.color = u("u_color");
    p.emission = u("u_emission");
    p.specular = u("u_specular");
    p.shininess = u("u_shininess");
    p.shadowStrength = u("u_shadowStrength");
    p.shadowTexel = u("u_shadowTexel");
    p.shadowSoftness = u("u_shadowSoftness");
    p.lightDir = u("u_lightDir");
    p.lightColor = u("u_lightColor");
    p.skyColor = u("u_skyColor");
    p.groundColor = u("u_groundColor");
    p.cameraPos = u("u_cameraPos");
    p.fogColor = u("u_fogColor");
    p.fog = u("u_fog");
    p.detail = u("u_detail");
    p.patternScale = u("u_patternScale");
    // The samplers' units never change: the material's picture on 0, the shadow map on 1. The
    // program stays bound: UseLit binds it next, and drawing binds its own programs.
    glUseProgram(p.id);
    glUniform1i(u("u_texture"), 0);
    glUniform1i(u("u_shadowMap"), 1);
    return &p;
}

// Binds a variant and sends it the camera's shared values if it has not had them yet. Uniforms
// belong to a program, so each variant compares its own framesSet with litFrames_, which
// RenderCamera raises for each camera it draws: a variant used for ten batches gets the values
// once.
GlRenderer::LitProgram* GlRenderer::UseLit(unsigned variant) {
    LitProgram* p = Lit(variant);
    if (!p) return nullptr;
    glUseProgram(p->id);
    if (p->framesSet == litFrames_) return p;
    const LitFrame& f = litFrame_;
    glUniformMatrix4fv(p->viewProj, 1, GL_FALSE, f.viewProj.m);
    glUniformMatrix4fv(p->shadowMatrix, 1, GL_FALSE, f.shadowMatrix.m);
    glUniform1f(p->normalBias, f.normalBias);
    glUniform1f(p->shadowStrength, f.shadowStrength);
    glUniform2f(p->shadowTexel, f.shadowTexel, f.shadowTexel);
    glUniform1f(p->shadowSoftness, f.shadowSoftness);
    glUniform3f(p->lightDir, f.lightDir.x, f.lightDir.y, f.lightDir.z);
    glUniform3f(p->lightColor, f.lightColor.x, f.lightColor.y, f.lightColor.z);
    glUniform3f(p->skyColor, f.skyColor.x, f.skyColor.y, f.skyColor.z);
    glUniform3f(p->groundColor, f.groundColor.x, f.groundColor.y, f.groundColor.z);
    glUniform3f(p->cameraPos, f.cameraPos.x, f.cameraPos.y, f.cameraPos.z);
    glUniform3f(p->fogColor, f.fogColor.x, f.fogColor.y, f.fogColor.z);
    glUniform2f(p->fog, f.fogStart, f.fogInverseDepth);
    p->framesSet = litFrames_;
    return p;
}

// Draws the batches in the given order and skips state changes that would repeat the last ones.
// Blending and depth writes are the caller's to set; program, material values, culling and winding
// are set here. A batch whose mesh or shader variant cannot be used is passed over.
void GlRenderer::DrawBatches(const std::vector<Batch>& batches, RenderStats& stats) {
    const Material* bound = nullptr;
    const Mesh* boundMesh = nullptr;
    LitProgram* lit = nullptr;
    unsigned variant = kLitVariants;  // none yet
    for (const Batch& b : batches) {
        if (!EnsureMesh(*b.mesh)) continue;
        const Material& m = *b.material;
        const unsigned texture = TextureFor(m);
        unsigned want = (m.unlit ? kLitUnlit : 0) | (texture != white_ ? kLitTextured : 0);
        if (!m.unlit && shadowsThisFrame_ && (b.flags & kReceive)) want |= kLitShadowed;
        if (!m.unlit && m.patterned()) want |= kLitPatterned;
        if (want != variant) {
            variant = want;
            lit = UseLit(want);
            bound = nullptr;  // a material's values are the program's own
        }
        if (!lit) continue;
        if (b.material != bound) {
            Color c = SrgbToLinear(m.color);
            glUniform4f(lit->color, c.r, c.g, c.b, m.color.a);
            SetColor3(lit->emission, m.emission);
            glUniform1f(lit->specular, std::max(0.0f, m.specular));
            glUniform1f(lit->shininess, std::clamp(m.shininess, 1.0f, 512.0f));
            // A pattern value of 0 goes out as -1 and 1 as 0. The strength is sent as 0 whenever
            // patterned() is false.
            float kind = static_cast<float>(static_cast<int>(m.pattern)) - 1.0f;
            glUniform4f(lit->detail, std::max(0.0f, m.rim), kind, m.patterned() ? m.patternStrength : 0.0f, 0.0f);
            glUniform2f(lit->patternScale, m.patternScale.x, m.patternScale.y);
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, texture);
            if (m.doubleSided)
                glDisable(GL_CULL_FACE);
            else
                glEnable(GL_CULL_FACE);
            bound = &m;
        }
        // Front faces are wound clockwise here. A mirroring matrix turns the winding round, and
        // without the switch culling would remove the outside of the object and show its inside.
        glFrontFace((b.flags & kMirrored) ? GL_CCW : GL_CW);
        // EnsureMesh may have unbound the vertex array, but only by uploading a mesh other than
        // the bound one, and that mesh is then bound here.
        if (b.mesh != boundMesh) {
            glBindVertexArray(b.mesh->gpu.vao);
            boundMesh = b.mesh;
        }
        BindInstances(b.first, true);
        glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(b.mesh->data().indices.size()), GL_UNSIGNED_INT,
                                nullptr, static_cast<GLsizei>(b.count));
        ++stats.drawCalls;
        ++stats.batches;
        stats.triangles += static_cast<int>(b.mesh->data().triangleCount() * b.count);
    }
}

// Draws one camera in a fixed order: collect, compare, upload, shadow map, clear, opaque, blended,
// particles. Opaque things fill the depth buffer first, so that the depth test hides the later two
// behind them.
void GlRenderer::RenderCamera(Camera& cam, RenderStats& stats) {
    Mat4 view = cam.worldToCameraMatrix();
    Mat4 viewProj = cam.projectionMatrix() * view;
    Vec3 camPos = cam.transform->position();
    auto t0 = std::chrono::steady_clock::now();
    Collect(cam, viewProj, camPos, stats);
    GatherParticles(cam);
    // The only camera, and nothing it shows changed since the frame before: that frame's picture
    // is put back. A second frame alike keeps its picture for the frames after it.
    const bool restful = cameras_.size() == 1;
    // When a scene comes to rest, its first still frame differs from the one before and is drawn.
    // The second matches but finds no kept picture, so it is drawn and kept. The third is put back
    // without drawing the scene.
    const bool unchanged = restful && SceneUnchanged(cam, viewProj);
    stats.prepareMicroseconds +=
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
    if (unchanged && rest_.PutBack()) {
        stats.sceneReused = true;
        stats.particles += static_cast<int>(spriteData_.size() / 8);  // shown, if not drawn again
        return;
    }
    Upload();

    Light* sun = Light::Sun();
    Vec3 lightDir = sun ? sun->direction().Normalized() : DefaultSunDirection();
    if (lightDir.SqrLength() < 0.5f) lightDir = DefaultSunDirection();
    bool shadows = (sun ? sun->shadows : true) && ShadowPass(lightDir, stats);

    int w = std::max(1, Screen::width), h = std::max(1, Screen::height);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(Screen::x, Screen::y, w, h);
    platform::SetFramebufferSrgb(false);  // clear colours are written as given, already sRGB
    if (cam.clearFlags == CameraClearFlags::SolidColor) {
        Color bg = cam.backgroundColor;
        ClearScreen(bg.r, bg.g, bg.b, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (cam.clearFlags == CameraClearFlags::Depth) {
        ClearScreen(0, 0, 0, GL_DEPTH_BUFFER_BIT);
    }
    // Switched on only after the clear: from here on the shaders put out linear light, and the
    // framebuffer encodes it.
    if (hardwareSrgb_) platform::SetFramebufferSrgb(true);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glCullFace(GL_BACK);

    LitFrame& f = litFrame_;
    f.viewProj = viewProj;
    f.shadowMatrix = shadowMatrix_;
    // One and a half shadow texels in world units, so the bias follows the area the map covers:
    // texels of 0.01 give 0.015.
    f.normalBias = shadows ? shadowTexelWorld_ * 1.5f : 0.0f;
    f.shadowStrength = shadows ? Clamp01(sun ? sun->shadowStrength : 0.55f) : 0.0f;
    // This and the softness after it are fractions of the map's width. The softness is worked out
    // in texels first: with texels of 0.01 units the penumbra of 0.035 spans 3.5, and with 0.05 it
    // would span 0.7 and is raised to 2.
    f.shadowTexel = 1.0f / static_cast<float>(shadowSize_);
    // A penumbra of a few centimetres in the world, but never under two texels.
    f.shadowSoftness = shadowTexelWorld_ > 0
                           ? std::max(2.0f, kShadowPenumbra / shadowTexelWorld_) / static_cast<float>(shadowSize_)
                           : 0.0f;
    // lightDir is the way the light travels; the shader gets the way back to the light.
    f.lightDir = -lightDir;
    Light fallback;  // the default sun's colours
    const Light& l = sun ? *sun : fallback;
    auto linear = [](Color c, float scale) {
        Color x = SrgbToLinear(c);
        return Vec3{x.r * scale, x.g * scale, x.b * scale};
    };
    f.lightColor = linear(l.color, std::max(0.0f, l.intensity));
    f.skyColor = linear(l.ambientSkyColor, std::max(0.0f, l.ambientIntensity));
    f.groundColor = linear(l.ambientGroundColor, std::max(0.0f, l.ambientIntensity));
    f.cameraPos = camPos;
    f.fogColor = linear(cam.backgroundColor, 1.0f);
    // The shader takes the fog's start and the inverse of its depth, 0 for none.
    f.fogStart = cam.fogStart;
    f.fogInverseDepth = cam.fogEnd > cam.fogStart ? 1.0f / (cam.fogEnd - cam.fogStart) : 0.0f;
    // Raised after litFrame_ is filled and before the first batch, so a variant sends the new
    // values on its next use.
    ++litFrames_;
    // Only receivers of a shadow that is there take the variant with the taps.
    shadowsThisFrame_ = shadows && f.shadowStrength > 0.0f;
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowMap_);
    glVertexAttrib4f(shaders::kColor, 1, 1, 1, 1);  // meshes without colours

    DrawBatches(opaqueBatches_, stats);
    if (!blendedBatches_.empty()) {
        glEnable(GL_BLEND);
        // Alpha has its own factors: with the colour's, a surface of alpha 0.5 would add only 0.25
        // to the target's alpha, where this adds 0.5.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Blended surfaces are tested against depth but do not write it, so one does not cut out
        // another that is drawn after it.
        glDepthMask(GL_FALSE);
        DrawBatches(blendedBatches_, stats);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    DrawParticles(cam, viewProj, stats);
    glBindVertexArray(0);
    if (unchanged)
        rest_.Keep(samples_, hardwareSrgb_);
    else
        rest_.Forget();
}

// Writes the frame's inputs into signature_ and compares them with those of the last call. Collect
// and GatherParticles must have run for this camera, as the batches, instances and sprites they
// leave behind are part of the comparison.
bool GlRenderer::SceneUnchanged(const Camera& cam, const Mat4& viewProj) {
    // Everything a frame's picture follows from, as bytes: the screen, the camera, the light,
    // every batch's mesh (and its version), material and instances, and the particles.
    signature_.clear();
    auto put = [this](const void* p, size_t n) {
        const auto* b = static_cast<const uint8_t*>(p);
        signature_.insert(signature_.end(), b, b + n);
    };
    // Copies the raw bytes of a value, so a type with padding must not go in: padding may differ
    // between equal values, and still frames could then fail to match.
    auto value = [&](const auto& v) { put(&v, sizeof v); };
    value(Screen::x), value(Screen::y), value(Screen::width), value(Screen::height);
    put(viewProj.m, sizeof viewProj.m);
    Vec3 camPos = cam.transform->position();
    value(camPos), value(cam.clearFlags), value(cam.backgroundColor), value(cam.fogStart), value(cam.fogEnd);
    Light* sun = Light::Sun();
    value(sun);
    if (sun) {
        Vec3 dir = sun->direction();
        value(dir), value(sun->color), value(sun->intensity), value(sun->shadows), value(sun->shadowStrength);
        value(sun->ambientSkyColor), value(sun->ambientGroundColor), value(sun->ambientIntensity);
    }
    for (const std::vector<Batch>* list : {&opaqueBatches_, &blendedBatches_, &casterBatches_}) {
        size_t n = list->size();
        // The length goes first, so a batch that moves from the end of one list to the start of
        // the next changes the bytes.
        value(n);
        for (const Batch& b : *list) {
            uint64_t version = b.mesh->version();
            value(b.mesh), value(version), value(b.material), value(b.flags), value(b.count);
            const Material& m = *b.material;
            const Texture* t = m.mainTexture.get();
            uint64_t textureVersion = t ? t->version() : 0;
            value(m.color), value(m.emission), value(m.shininess), value(m.specular), value(m.transparent);
            value(m.doubleSided), value(m.unlit), value(t), value(textureVersion);
        }
    }
    put(upload_.data(), upload_.size() * sizeof(Instance));
    put(spriteData_.data(), spriteData_.size() * sizeof(float));
    bool same = signature_ == lastSignature_;
    // The current bytes become the reference for the next call whether or not they matched, and
    // the swap lets both vectors keep their memory.
    std::swap(signature_, lastSignature_);
    return same;
}

// Fills spriteData_ with eight floats for each particle to draw. It runs before SceneUnchanged,
// which compares the array, and DrawParticles later uploads the same data.
void GlRenderer::GatherParticles(const Camera& cam) {
    Vec3 camPos = cam.transform->position();
    Vec3 forward = cam.transform->forward();
    spriteSources_.clear();
    spriteData_.clear();
    for (ParticleSystem* ps : ParticleSystem::All()) {
        if (!ps->isActiveAndEnabled() || ps->particles().empty()) continue;
        if (!(cam.cullingMask & (1 << (ps->gameObject->layer & 31)))) continue;
        spriteSources_.push_back({ps, Vec3::Dot(ps->transform->position() - camPos, forward)});
    }
    if (spriteSources_.empty()) return;
    // Whole systems back to front; within one, particles of a puff overlap softly enough.
    std::sort(spriteSources_.begin(), spriteSources_.end(),
              [](const SpriteSource& a, const SpriteSource& b) { return a.depth > b.depth; });
    for (const SpriteSource& s : spriteSources_) {
        for (const Particle& p : static_cast<const ParticleSystem*>(s.system)->particles()) {
            if (p.size <= 0 || p.color.a <= 0) continue;
            spriteData_.insert(spriteData_.end(), {p.position.x, p.position.y, p.position.z, p.size, p.color.r,
                                                   p.color.g, p.color.b, p.color.a});
        }
    }
}

void GlRenderer::DrawParticles(const Camera& cam, const Mat4& viewProj, RenderStats& stats) {
    size_t count = spriteData_.size() / 8;
    if (count == 0) return;
    size_t bytes = spriteData_.size() * sizeof(float);
    glBindBuffer(GL_ARRAY_BUFFER, spriteBuffer_);
    if (bytes > spriteCapacity_) spriteCapacity_ = std::max(bytes, spriteCapacity_ * 3 / 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(spriteCapacity_), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), spriteData_.data());
    glUseProgram(sprite_.id);
    glUniformMatrix4fv(sprite_.viewProj, 1, GL_FALSE, viewProj.m);
    // The camera's own axes span the quad, so each sprite faces the picture plane however the
    // camera turns.
    Vec3 right = cam.transform->right(), up = cam.transform->up();
    glUniform3f(sprite_.right, right.x, right.y, right.z);
    glUniform3f(sprite_.up, up.x, up.y, up.z);
    glEnable(GL_BLEND);
    // A source factor of one expects colours already multiplied by alpha; a bright colour with a
    // low alpha then adds light and hides little.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(spriteVao_);
    glDrawArraysInstanced(GL_TRIANGLE_FAN, 0, 4, static_cast<GLsizei>(count));
    ++stats.drawCalls;
    stats.particles += static_cast<int>(count);
    // Put back because glClear obeys this mask too, and the next camera's depth clear would do
    // nothing without it.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

}  // namespace eng
