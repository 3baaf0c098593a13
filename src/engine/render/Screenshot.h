#pragma once
// Pictures of the frame: the default framebuffer read back into memory and written as PNG.
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

struct Screenshot {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // rows top to bottom, as a picture is stored

    // Reads the default framebuffer of the current GL context (after drawing, before it is
    // shown); reuses this object's storage. False without a context.
    bool Read();
    // The size of what Read takes: the current context's drawable, bars beside the game's
    // screen included. False without a context.
    static bool FramebufferSize(int& width, int& height);
    // Writes a PNG; false with the reason in `error`.
    bool SavePng(const std::string& path, std::string& error) const;
    // True when some pixel differs from the first one.
    bool HasDetail() const;
};

}  // namespace eng
