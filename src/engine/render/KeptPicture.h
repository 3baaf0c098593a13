#pragma once
// A copy of the game's part of the default framebuffer, taken by a blit and put back by one: a
// picture whose inputs did not change is shown again instead of drawn again (on a software
// renderer every pixel of a frame costs the CPU). Only a single-sampled framebuffer can take a
// picture back by a blit, so Keep refuses with multisampling. Needs a current GL context.
namespace eng {

class KeptPicture {
public:
    KeptPicture() = default;
    ~KeptPicture();
    KeptPicture(const KeptPicture&) = delete;
    KeptPicture& operator=(const KeptPicture&) = delete;

    // Copies the window's game area now; false when it could not (then there is no picture).
    // `srgb`: the framebuffer encodes sRGB itself; the copy takes its encoding, so the bytes
    // move unchanged both ways.
    bool Keep(int samples, bool srgb);
    // Puts the kept picture back over the game area; false when there is none of this size.
    bool PutBack();
    void Forget() { valid_ = false; }
    // Lets the GL names go while the context is still current (a renderer going down).
    void Release();

private:
    unsigned fbo_ = 0, texture_ = 0;
    int width_ = 0, height_ = 0;
    bool valid_ = false;
};

}  // namespace eng
