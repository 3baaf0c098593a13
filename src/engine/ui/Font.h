#pragma once
// Fonts for interface text: TrueType faces read with stb_truetype, a fallback chain so any
// string finds its glyphs (the Latin face, then the regular face, then a CJK face), and a glyph
// atlas of signed distance fields filled on demand.
//
// Font files are looked up by name ("DejaVuSans" -> DejaVuSans.ttf) in, in order: the fonts/
// folder next to the program (the build copies them there), the build's font folder, the asset
// folder's fonts/, and the system's DejaVu and Droid folders. Names are plain file stems; a name
// with a path in it is refused.
//
// Every glyph is rasterised once, as a distance field at one base size, and drawn at any size,
// with an outline or a soft shadow, from that one entry. Measuring and laying out text needs no
// atlas and no GL.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/platform/MappedFile.h"

struct stbtt_fontinfo;

namespace eng {

class GlyphFields;

class FontFace {
public:
    // `data` is the font file, held for the face's life (stb_truetype reads it in place).
    FontFace(std::string name, std::filesystem::path file, std::unique_ptr<MappedFile> data, int index);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;
    bool ok() const { return ok_; }

    const std::string& name() const { return name_; }
    const std::filesystem::path& file() const { return file_; }
    int index() const { return index_; }
    bool bold() const { return bold_; }

    // Metrics in ems (1 = the font size); descent is negative.
    float ascent() const { return ascent_; }
    float descent() const { return descent_; }
    float lineGap() const { return lineGap_; }
    // 0 when the face has no glyph for the code point.
    int Glyph(uint32_t codepoint) const;
    float Advance(int glyph) const;
    float Kern(int left, int right) const;
    const stbtt_fontinfo* info() const { return info_.get(); }
    float emScale() const { return emScale_; }  // font units to ems
    // The distance fields made for this face ahead of time (GlyphFields.h), looked for beside the
    // font file on first use; null when there are none for this font.
    const GlyphFields* madeFields() const;

private:
    std::string name_;
    std::filesystem::path file_;
    std::unique_ptr<MappedFile> data_;
    std::unique_ptr<stbtt_fontinfo> info_;
    int index_;
    bool ok_ = false;
    bool bold_ = false;
    float ascent_ = 0.8f, descent_ = -0.2f, lineGap_ = 0;
    float emScale_ = 0;
    mutable std::unique_ptr<GlyphFields> fields_;
    mutable bool fieldsLooked_ = false;
};

struct GlyphRef {
    const FontFace* face = nullptr;
    int glyph = 0;
    bool found = false;  // false: no face has it and the primary face's missing-glyph box stands in
};

class FontLibrary {
public:
    static constexpr const char* kRegular = "DejaVuSans";
    static constexpr const char* kBold = "DejaVuSans-Bold";
    static constexpr const char* kFallback = "DroidSansFallbackFull";

    static FontLibrary& Get();
    // Folders searched for font files, in order.
    std::vector<std::filesystem::path> SearchDirs() const;
    // Searches only `dirs` from now on (a library of its own in a test).
    void SetSearchDirs(std::vector<std::filesystem::path> dirs) { dirs_ = std::move(dirs); }
    // Whether text can be drawn at all: the regular face or the fallback face is there. False,
    // with "no font found in ..." naming the folders, when neither is.
    bool Usable(std::string& error);
    // Loaded on first use; null (with one log line per name) when no folder has it.
    const FontFace* Face(std::string_view name);
    // The bold sibling of a face ("X" -> "X-Bold"), or null.
    const FontFace* BoldOf(const FontFace* face);
    // Where a code point's glyph comes from: `primary`, then the regular face, then the CJK face.
    GlyphRef Resolve(const FontFace* primary, uint32_t codepoint);
    // True when the file name is a plain stem that may be looked up.
    static bool ValidName(std::string_view name);

private:
    std::vector<std::filesystem::path> dirs_;  // empty: the usual folders
    std::vector<std::unique_ptr<FontFace>> faces_;
    std::unordered_map<std::string, const FontFace*> byName_;  // null: looked for, not found
    std::unordered_map<uint64_t, GlyphRef> resolved_;
};

// One glyph in the atlas. Quad corners are relative to the pen on the baseline, in ems, y up.
struct AtlasGlyph {
    int page = -1;  // -1: nothing to draw (a space)
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

class GlyphAtlas {
public:
    static constexpr int kPageSize = 1024;  // about 250 glyphs at the base size; more pages open as needed
    static constexpr int kBaseSize = 48;    // pixels per em of the stored fields
    static constexpr int kSpread = 8;       // pixels of distance either side of the edge
    // Distance-field value units per em of distance (the field is 0.5 at the edge).
    static constexpr float kFieldPerEm = (128.0f / kSpread) * kBaseSize / 255.0f;

    struct Page {
        std::vector<uint8_t> pixels;                             // R8, kPageSize^2
        int dirtyX0 = 0, dirtyY0 = 0, dirtyX1 = 0, dirtyY1 = 0;  // empty when x1 <= x0
        uint32_t texture = 0;                                    // the renderer's copy
        std::shared_ptr<void> packer;
    };

    static GlyphAtlas& Get();
    // Rasterises the glyph into the atlas on first use (or copies its field made ahead of time);
    // nothing to draw without a face.
    const AtlasGlyph& Glyph(const FontFace* face, int glyph);
    // A glyph's distance field as the atlas makes it: pixels (free them with FreeField; null for
    // a glyph with no outline, a space), size and bitmap offset.
    static unsigned char* Rasterise(const FontFace* face, int glyph, int& w, int& h, int& xoff, int& yoff);
    static void FreeField(unsigned char* pixels);
    std::vector<Page>& pages() { return pages_; }
    // Glyphs rasterised so far (a warm screen adds none), and those copied from fields made
    // ahead of time instead.
    size_t rasterised() const { return rasterised_; }
    size_t copied() const { return copied_; }
    size_t size() const { return glyphs_.size(); }
    // Forgets every glyph and page (the system is short of memory); what is drawn next is
    // rasterised again. Texts notice by the generation; the pages' GPU copies are handed to
    // whoever made them through retiredTextures().
    void Drop();
    uint32_t generation() const { return generation_; }
    std::vector<uint32_t>& retiredTextures() { return retired_; }

private:
    bool Place(int w, int h, int& page, int& x, int& y);
    std::unordered_map<uint64_t, AtlasGlyph> glyphs_;
    std::vector<Page> pages_;
    size_t rasterised_ = 0, copied_ = 0;
    uint32_t generation_ = 0;
    std::vector<uint32_t> retired_;
};

}  // namespace eng
