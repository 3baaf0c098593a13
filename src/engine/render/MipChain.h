#pragma once
// A texture's picture and its whole chain of smaller levels, made here rather than by the
// driver's glGenerateMipmap. A software renderer makes mipmaps by drawing each level, and its
// first such draw for a format builds the drawing programs: 45 ms of a cold start for one 2x128
// sky. Halving a few small pictures on the CPU costs a fraction of a millisecond.
#include <cstdint>
#include <vector>

namespace eng {

struct MipChainSettings {
    bool srgb = false;           // the picture holds sRGB colours: levels are averaged in linear light
    bool repeat = false;         // the texture wraps (its edges average with the opposite side)
    bool premultiplied = false;  // colours already times alpha: averaged as they are
};

// Uploads `rgba` (rows as the texture wants them, 4 bytes a pixel) to the bound
// GL_TEXTURE_2D as level 0 with `internalFormat`, then every smaller level down to 1x1. `scratch`
// keeps its storage between calls.
void UploadMipChain(int internalFormat, int width, int height, const uint8_t* rgba, const MipChainSettings& settings,
                    std::vector<uint8_t>& scratch);

}  // namespace eng
