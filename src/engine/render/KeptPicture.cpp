/*
 * Copies the game area of the window into an offscreen texture with one blit and shows it again
 * with another. Keep fills the copy; PutBack works only while that copy is valid and the game area
 * keeps its size. Both leave framebuffer 0 bound after their blit. Release has to run while the
 * context is current, since the destructor frees no GL names.
 */
#include "engine/render/KeptPicture.h"

#include <algorithm>

#include "engine/app/Application.h"
#include "engine/platform/Gl.h"

namespace eng {

namespace {
// A blit is clipped by the scissor test: the whole picture moves with it off.
struct ScissorOff {
    // Read before the constructor body runs, so it holds the state from before the test is
    // switched off.
    bool was = glIsEnabled(GL_SCISSOR_TEST);
    ScissorOff() {
        if (was) glDisable(GL_SCISSOR_TEST);
    }
    ~ScissorOff() {
        if (was) glEnable(GL_SCISSOR_TEST);
    }
};
}  // namespace

KeptPicture::~KeptPicture() = default;

void KeptPicture::Release() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (texture_) glDeleteTextures(1, &texture_);
    fbo_ = texture_ = 0;
    width_ = height_ = 0;
    valid_ = false;
}

bool KeptPicture::Keep(int samples, bool srgb) {
    valid_ = false;
    if (samples > 0) return false;
    int w = std::max(1, Screen::width), h = std::max(1, Screen::height);
    if (!fbo_ || width_ != w || height_ != h) {
        if (!fbo_) {
            glGenFramebuffers(1, &fbo_);
            glGenTextures(1, &texture_);
        }
        glBindTexture(GL_TEXTURE_2D, texture_);
        glTexImage2D(GL_TEXTURE_2D, 0, srgb ? GL_SRGB8_ALPHA8 : GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glBindTexture(GL_TEXTURE_2D, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
        bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        // A failed attempt records size 0, which the clamped w (at least 1) cannot match, so the
        // next call allocates again.
        width_ = complete ? w : 0;
        height_ = complete ? h : 0;
        if (!complete) return false;
    }
    platform::SetFramebufferSrgb(false);
    ScissorOff scissor;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo_);
    // With Screen::x = 100 and w = 800, window columns 100 to 900 land on texture columns 0 to
    // 800.
    glBlitFramebuffer(Screen::x, Screen::y, Screen::x + w, Screen::y + h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    valid_ = true;
    return true;
}

bool KeptPicture::PutBack() {
    int w = std::max(1, Screen::width), h = std::max(1, Screen::height);
    // Position is not compared: a game area that only moved gets the picture at its new place.
    if (!valid_ || !fbo_ || width_ != w || height_ != h) return false;
    platform::SetFramebufferSrgb(false);
    ScissorOff scissor;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, w, h, Screen::x, Screen::y, Screen::x + w, Screen::y + h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return true;
}

}  // namespace eng
