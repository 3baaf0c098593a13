/*
 * Uploads the full picture, then walks the level sizes twice: once to size a single scratch
 * buffer, once to filter each level from the one before and upload it.
 */
#include "engine/render/MipChain.h"

#include <stb_image_resize.h>

#include <algorithm>

#include "engine/platform/Gl.h"

namespace eng {

void UploadMipChain(int internalFormat, int width, int height, const uint8_t* rgba, const MipChainSettings& settings,
                    std::vector<uint8_t>& scratch) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // Each level is a box average of the one above, as glGenerateMipmap makes it; straight alpha
    // is weighted by alpha, so a transparent border never darkens an edge.
    size_t total = 0;
    // A 2x128 picture gives 1x64, 1x32 and on to 1x1: 127 pixels, 508 bytes. A 1x1 picture skips
    // both loops.
    for (int w = width, h = height; w > 1 || h > 1;) {
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
        total += static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
    }
    // Sized once for all levels: from and to point into it, so growing it later could leave them
    // dangling.
    scratch.resize(total);
    const uint8_t* from = rgba;
    uint8_t* to = scratch.data();
    const stbir_edge edge = settings.repeat ? STBIR_EDGE_WRAP : STBIR_EDGE_CLAMP;
    const stbir_colorspace space = settings.srgb ? STBIR_COLORSPACE_SRGB : STBIR_COLORSPACE_LINEAR;
    const int flags = settings.premultiplied ? STBIR_FLAG_ALPHA_PREMULTIPLIED : 0;
    int level = 0;
    for (int w = width, h = height; w > 1 || h > 1;) {
        int nw = std::max(1, w / 2), nh = std::max(1, h / 2);
        // Four channels, with alpha at index 3 as the weight unless flags marks the colours as
        // premultiplied.
        stbir_resize_uint8_generic(from, w, h, w * 4, to, nw, nh, nw * 4, 4, 3, flags, edge, STBIR_FILTER_BOX, space,
                                   nullptr);
        glTexImage2D(GL_TEXTURE_2D, ++level, internalFormat, nw, nh, 0, GL_RGBA, GL_UNSIGNED_BYTE, to);
        from = to;
        to += static_cast<size_t>(nw) * static_cast<size_t>(nh) * 4;
        w = nw;
        h = nh;
    }
}

}  // namespace eng
