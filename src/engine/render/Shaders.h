#pragma once
// GLSL sources of the renderer. They are written for the OpenGL ES 3.0 subset and get their
// version line from ShaderSource(): "#version 330 core" on desktops, "#version 300 es" where the
// context is ES, so the same bodies run on phones.
#include <string>

namespace eng::shaders {

// Vertex attribute slots shared by the C++ side and the sources.
enum Slot : unsigned {
    kPosition = 0,
    kNormal = 1,
    kUv = 2,
    kColor = 3,
    kModel0 = 4,   // 4 .. 7: per-instance model matrix columns
    kNormal0 = 8,  // 8 .. 10: per-instance normal matrix columns
};
// Particle sprites.
enum SpriteSlot : unsigned {
    kCorner = 0,
    kCenter = 1,
    kSize = 2,
    kTint = 3,
};

extern const char* const kLitVertex;
extern const char* const kLitFragment;
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
extern const char* const kSpriteVertex;
extern const char* const kSpriteFragment;

// The version line and precision statements for this context, then `body`.
std::string ShaderSource(const char* body, bool es);

}  // namespace eng::shaders
