/*
 * Copies the default framebuffer into RGBA bytes with the top row first, writes such bytes out as
 * a PNG, and tells a flat picture from one with content. Reading needs a current GL context;
 * saving and checking work on the bytes already held.
 */
#include "engine/render/Screenshot.h"

#include <SDL.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstring>

#include "engine/platform/Gl.h"

namespace eng {

bool Screenshot::FramebufferSize(int& w, int& h) {
    w = h = 0;
    if (!SDL_GL_GetCurrentContext()) return false;
    if (SDL_Window* win = SDL_GL_GetCurrentWindow()) SDL_GL_GetDrawableSize(win, &w, &h);
    // With no window, or one that reports no size, the viewport stands in: its last two values are
    // width and height.
    if (w <= 0 || h <= 0) {
        GLint viewport[4] = {0, 0, 0, 0};
        glGetIntegerv(GL_VIEWPORT, viewport);
        w = viewport[2];
        h = viewport[3];
    }
    return w > 0 && h > 0;
}

bool Screenshot::Read() {
    int w = 0, h = 0;
    if (!FramebufferSize(w, h)) return false;
    width = w;
    height = h;
    size_t row = static_cast<size_t>(w) * 4;
    rgba.resize(row * static_cast<size_t>(h));
    GLint readFbo = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFbo);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // Rows must be packed tightly. An alignment of 8 set elsewhere would pad rows of odd width and
    // run past the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(readFbo));
    // GL reads bottom row first; pictures store the top row first.
    for (int y = 0; y < h / 2; ++y) {
        // With h = 5 this swaps rows 0 and 4, then 1 and 3; row 2 already sits in place.
        uint8_t* a = rgba.data() + static_cast<size_t>(y) * row;
        uint8_t* b = rgba.data() + static_cast<size_t>(h - 1 - y) * row;
        std::swap_ranges(a, a + row, b);
    }
    // The window's alpha is meaningless in a picture.
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return glGetError() == GL_NO_ERROR;
}

bool Screenshot::SavePng(const std::string& path, std::string& error) const {
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        error = "no picture to save";
        return false;
    }
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

// Compares colour only, not alpha; an empty or one-pixel picture gives false.
bool Screenshot::HasDetail() const {
    for (size_t i = 4; i + 3 < rgba.size(); i += 4)
        if (std::memcmp(&rgba[i], &rgba[0], 3) != 0) return true;
    return false;
}

}  // namespace eng
