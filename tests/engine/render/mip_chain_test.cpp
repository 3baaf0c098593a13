// A texture's smaller levels, made on the CPU: every level down to 1x1 is there (or the texture
// samples black once it is minified), and each averages in the picture's own colours: linear
// light for sRGB pictures, the stored values for premultiplied ones. Read back through a
// framebuffer, which both GL dialects allow.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "RenderFixture.h"
#include "engine/platform/Gl.h"
#include "engine/render/MipChain.h"
#include "support/RequireGl.h"

using namespace eng;

namespace {

class MipChainTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        TWANG_REQUIRE_GL_CONTEXT(BootWithWindow(64, 64));
    }
    // Level `level` of `texture`, `w` x `h` pixels, RGBA8 as stored.
    static std::vector<uint8_t> Level(GLuint texture, int level, int w, int h) {
        GLuint fbo = 0;
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, level);
        std::vector<uint8_t> px(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
            glPixelStorei(GL_PACK_ALIGNMENT, 1);
            glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        } else {
            px.clear();
        }
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &fbo);
        return px;
    }
};

struct Case {
    const char* name;
    GLenum format;
    MipChainSettings settings;
    std::array<uint8_t, 4> left, right;  // a 2x1 picture
    std::array<int, 4> average;          // its 1x1 level
};

}  // namespace

TEST_F(MipChainTest, EveryLevelIsMadeAndAveragesInThePicturesOwnColours) {
    const Case cases[] = {
        // Black and white average to half the light, which sRGB stores as 188, not 128.
        {"srgb", GL_SRGB8_ALPHA8, {.srgb = true}, {255, 255, 255, 255}, {0, 0, 0, 255}, {188, 188, 188, 255}},
        // Premultiplied white beside nothing: half of each, as stored.
        {"premultiplied", GL_RGBA8, {.premultiplied = true}, {255, 255, 255, 255}, {0, 0, 0, 0}, {128, 128, 128, 128}},
        // Straight alpha: a transparent neighbour's colour does not darken the visible one.
        {"straight", GL_RGBA8, {}, {200, 40, 40, 255}, {0, 0, 0, 0}, {200, 40, 40, 128}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // 4x2 of the two halves: levels 4x2, 2x1, 1x1.
        std::vector<uint8_t> picture;
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 4; ++x) {
                const auto& p = x < 2 ? c.left : c.right;
                picture.insert(picture.end(), p.begin(), p.end());
            }
        GLuint t = 0;
        glGenTextures(1, &t);
        glBindTexture(GL_TEXTURE_2D, t);
        std::vector<uint8_t> scratch;
        UploadMipChain(static_cast<int>(c.format), 4, 2, picture.data(), c.settings, scratch);
        std::vector<uint8_t> half = Level(t, 1, 2, 1), last = Level(t, 2, 1, 1);
        ASSERT_EQ(half.size(), 8u);
        ASSERT_EQ(last.size(), 4u);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(half[i], c.left[i]) << "channel " << i;  // a 2:1 box keeps each half apart
            EXPECT_NEAR(last[i], c.average[i], 2) << "channel " << i;
        }
        glDeleteTextures(1, &t);
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
