#pragma once
// The OpenGL API the renderer draws with. A desktop loads its entry points through libepoxy,
// which serves a GL 3.3 core context and a GL ES 3.0 one alike; the web (WebGL 2) and phones
// link GL ES 3.0 directly. The renderer keeps to what both dialects share and asks GlIsEs()
// where they differ (shader headers, the default framebuffer's name).
#if defined(__EMSCRIPTEN__) || defined(__ANDROID__)
#include <GLES3/gl3.h>
#define TWANG_GL_ES_ONLY 1
#else
#include <epoxy/gl.h>
#endif

namespace eng::platform {

// Whether the current context speaks GL ES (and so GLSL ES 3.00).
inline bool GlIsEs() {
#if defined(TWANG_GL_ES_ONLY)
    return true;
#else
    return !epoxy_is_desktop_gl();
#endif
}

// The default framebuffer's colour buffer, as glGetFramebufferAttachmentParameteriv names it.
inline GLenum DefaultColorBuffer() {
#if defined(TWANG_GL_ES_ONLY)
    return GL_BACK;
#else
    return GlIsEs() ? GL_BACK : GL_BACK_LEFT;
#endif
}

// sRGB encoding on writes to the framebuffer. Core GL has the switch; GL ES has it only with
// EXT_sRGB_write_control (Mesa's, where it starts on), WebGL 2 never. The renderer encodes in
// its shaders on GL ES, so there the switch is kept off wherever it exists.
inline bool HasSrgbSwitch() {
#if !defined(TWANG_GL_ES_ONLY)
    if (!GlIsEs()) return true;
    // Asked once: a process opens its GL ES contexts on one driver.
    static const bool has = epoxy_has_gl_extension("GL_EXT_sRGB_write_control");
    return has;
#else
    return false;
#endif
}
inline void SetFramebufferSrgb(bool on) {
#if !defined(TWANG_GL_ES_ONLY)
    if (!HasSrgbSwitch()) return;
    if (on && !GlIsEs())
        glEnable(GL_FRAMEBUFFER_SRGB);
    else
        glDisable(GL_FRAMEBUFFER_SRGB);
#else
    (void)on;
#endif
}
inline bool FramebufferSrgb() {
#if !defined(TWANG_GL_ES_ONLY)
    return HasSrgbSwitch() && glIsEnabled(GL_FRAMEBUFFER_SRGB);
#else
    return false;
#endif
}

}  // namespace eng::platform
