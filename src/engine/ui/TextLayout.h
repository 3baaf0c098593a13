#pragma once
// Lays UTF-8 text out in a rectangle: glyph lookup through the font fallback chain, kerning,
// word wrap (at spaces, and between CJK characters, keeping closing punctuation off the start of
// a line), alignment, line spacing, vertical truncation and best fit. CPU only.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Enum.h"
#include "engine/ui/Font.h"
#include "engine/ui/Rect.h"

namespace eng {

ENG_ENUM(TextAnchor, UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter,
         LowerRight)
ENG_ENUM(HorizontalWrapMode, Wrap, Overflow)
ENG_ENUM(VerticalWrapMode, Truncate, Overflow)

struct TextSettings {
    const FontFace* font = nullptr;  // the primary face; null: the regular face
    float fontSize = 40;             // canvas units per em
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    float lineSpacing = 1;
    // The largest whole size in [minSize, maxSize] at which the text fits the rect without a word
    // split across lines; the smallest size when none does.
    bool bestFit = false;
    float minSize = 10, maxSize = 60;
    Rect rect{0, 0, 1e6f, 1e6f};
};

struct LaidGlyph {
    GlyphRef ref;
    uint32_t codepoint = 0;
    float x = 0, y = 0;  // the pen on the baseline, in the rect's space
    int line = 0;
    const AtlasGlyph* atlas = nullptr;  // filled when first drawn, for the atlas generation below
};

struct TextLine {
    int first = 0, count = 0;  // range of `glyphs`
    float width = 0;           // without trailing spaces
    float x = 0, baseline = 0;
};

struct TextLayout {
    std::vector<LaidGlyph> glyphs;  // drawn glyphs only: spaces and line breaks take none
    std::vector<TextLine> lines;
    float fontSize = 0;            // the size used (after best fit)
    float width = 0, height = 0;   // extent of the laid-out lines
    int missing = 0;               // code points no face has
    bool truncated = false;        // lines were dropped to fit the rect's height
    bool brokeWord = false;        // a word longer than the line was split
    bool fits = true;              // every line, whole words, inside the rect
    uint32_t atlasGeneration = 0;  // of the glyphs' atlas pointers
    void Clear();
};

// Decodes UTF-8; malformed bytes become U+FFFD.
void DecodeUtf8(std::string_view s, std::vector<uint32_t>& out);
void LayoutText(std::string_view utf8, const TextSettings& settings, TextLayout& out);

}  // namespace eng
