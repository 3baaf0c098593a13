#pragma once
// The OpenGL backend of the render system (OpenGL 3.3 core, written to the ES 3.0 subset).
//
// A frame, per camera in depth order:
//   1. collect: every listed renderer in the camera's layers becomes an item (visible ones after
//      a sphere-frustum test, shadow casters near the camera regardless);
//   2. sort: opaque items by material, then mesh, so equal neighbours form one instanced
//      batch; blended items back to front;
//   3. one upload of every instance's matrices, then the shadow map (a small depth map from the
//      sun fitted around the casters), the opaque batches, the blended items and the particle
//      sprites. With one camera, a frame whose every input (camera, light, batches, instances,
//      particles) is the last one's puts back the picture kept of that frame instead.
// Every array lives in this object and keeps its storage between frames.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/KeptPicture.h"
#include "engine/render/RenderSystem.h"

namespace eng {

class Camera;
class Material;
class Mesh;
class Texture;

class GlRenderer {
public:
    // Needs a current GL context; check ok().
    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    bool ok() const { return ok_; }
    int samples() const { return samples_; }
    bool hardwareSrgb() const { return hardwareSrgb_; }

    // `hideScene`: an opaque screen covers everything; only the bars beside the game's screen
    // are cleared.
    void Render(RenderStats& stats, bool hideScene = false);

private:
    struct Instance {
        float model[16];
        float normal[9];
    };
    struct Item {
        Mesh* mesh;
        const Material* material;
        uint32_t flags;     // kCast, kReceive, kMirrored
        float depth;        // view distance, for blended items
        uint32_t instance;  // into instances_
    };
    struct Batch {
        Mesh* mesh;
        const Material* material;
        uint32_t flags;
        uint32_t first;  // into upload_
        uint32_t count;
    };
    // The lit program comes in variants (kLitUnlit | kLitShadowed | kLitTextured | kLitPatterned),
    // each made the first time a material needs it; the frame's own values reach a variant when it
    // is first used in that frame.
    static constexpr unsigned kLitUnlit = 1, kLitShadowed = 2, kLitTextured = 4, kLitPatterned = 8, kLitVariants = 16;
    struct LitProgram {
        unsigned id = 0;
        bool failed = false;     // did not link: its materials are not drawn
        uint64_t framesSet = 0;  // the frame whose values it holds
        int viewProj, shadowMatrix, normalBias, color, emission, specular, shininess, shadowStrength, shadowTexel,
            shadowSoftness, lightDir, lightColor, skyColor, groundColor, cameraPos, fogColor, fog, detail, patternScale;
    };
    // What every variant takes from the frame (already linear, already scaled).
    struct LitFrame {
        Mat4 viewProj, shadowMatrix;
        float normalBias = 0, shadowStrength = 0, shadowTexel = 0, shadowSoftness = 0;
        Vec3 lightDir, lightColor, skyColor, groundColor, cameraPos, fogColor;
        float fogStart = 0, fogInverseDepth = 0;
    };
    struct DepthProgram {
        unsigned id = 0;
        int viewProj;
    };
    struct SpriteProgram {
        unsigned id = 0;
        int viewProj, right, up;
    };

    void RenderCamera(Camera& cam, RenderStats& stats);
    void Collect(Camera& cam, const Mat4& viewProj, Vec3 camPos, RenderStats& stats);
    void BuildBatches(const std::vector<Item>& items, std::vector<Batch>& out, bool merge);
    void Upload();
    bool ShadowPass(Vec3 lightDir, RenderStats& stats);
    LitProgram* Lit(unsigned variant);  // made on first use; null when it cannot be
    LitProgram* UseLit(unsigned variant);
    void DrawBatches(const std::vector<Batch>& batches, RenderStats& stats);
    void GatherParticles(const Camera& cam);
    void DrawParticles(const Camera& cam, const Mat4& viewProj, RenderStats& stats);
    // A scene at rest (a screen that pauses the game over it): the frame's inputs are the last
    // frame's, byte for byte; that picture is kept and put back instead of drawn again.
    bool SceneUnchanged(const Camera& cam, const Mat4& viewProj);
    void BindInstances(uint32_t first, bool withNormals);
    bool EnsureMesh(Mesh& mesh);
    unsigned TextureFor(const Material& m);

    bool ok_ = false;
    bool es_ = false;
    int samples_ = 0;
    bool hardwareSrgb_ = false;
    uint32_t generation_ = 0;

    LitProgram lit_[kLitVariants];
    std::string litDefines_;  // what every variant's fragment program starts with
    LitFrame litFrame_;
    uint64_t litFrames_ = 0;
    bool shadowsThisFrame_ = false;
    DepthProgram depth_;
    SpriteProgram sprite_;
    unsigned instanceBuffer_ = 0;
    size_t instanceCapacity_ = 0;  // bytes
    unsigned white_ = 0;           // 1x1 texture for materials without one
    unsigned shadowFbo_ = 0, shadowMap_ = 0;
    int shadowSize_ = 1024;
    Mat4 shadowMatrix_;
    float shadowTexelWorld_ = 0;
    unsigned spriteVao_ = 0, spriteCorners_ = 0, spriteBuffer_ = 0;
    std::vector<uint8_t> signature_, lastSignature_;
    KeptPicture rest_;
    size_t spriteCapacity_ = 0;

    std::vector<Camera*> cameras_;
    std::vector<Instance> instances_;
    std::vector<Item> opaque_, blended_, casters_;
    std::vector<Batch> opaqueBatches_, blendedBatches_, casterBatches_;
    std::vector<Instance> upload_;
    std::vector<float> vertexScratch_;
    std::vector<uint8_t> textureScratch_;
    std::vector<uint8_t> mipScratch_;  // a texture's smaller levels while they are uploaded
    std::vector<float> spriteData_;
    struct SpriteSource {
        const void* system;
        float depth;
    };
    std::vector<SpriteSource> spriteSources_;
};

}  // namespace eng
