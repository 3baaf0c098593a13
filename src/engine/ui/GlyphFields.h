#pragma once
// Glyph distance fields made ahead of time, so a start draws its first screens without
// rasterising a glyph (rasterising the first screens' glyphs was about 20 ms of the first
// interactive frame on a phone-class CPU). The build makes one file per face beside the font
// file, `<font stem>.fields` (tools/glyph_fields: every character of the phrase files and the
// content's texts), and the atlas copies a glyph's field from it in place of rasterising it.
//
// Layout, little-endian: a 32-byte header ("TWGF", version, base size, spread, the font file's
// size and the checksum its 'head' table holds, the glyph count), then one 16-byte entry per glyph
// sorted by glyph index (glyph, width, height, x and y offset of the bitmap, offset of its pixels
// from the start of the file), then the pixels, rows of `width` bytes. A file made with other
// field settings or from another version of the font is not used.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class MappedFile;

// Which font file a set of fields was made from: its size and the checksum of its 'head'
// table (0 when the file has none).
struct FontIdentity {
    uint64_t size = 0;
    uint32_t checksum = 0;
    bool operator==(const FontIdentity&) const = default;
    static FontIdentity Of(const unsigned char* font, size_t size);
};

struct GlyphField {
    int glyph = 0;
    int width = 0, height = 0, xoff = 0, yoff = 0;
    const uint8_t* pixels = nullptr;  // width x height, top row first
};

class GlyphFields {
public:
    // The fields beside `fontFile`, if there are any for this font at these settings; null
    // otherwise (a broken file is refused with one log line).
    static std::unique_ptr<GlyphFields> OpenBeside(const std::filesystem::path& fontFile, FontIdentity font,
                                                   int baseSize, int spread);
    // A file's name beside its font.
    static std::filesystem::path FileFor(const std::filesystem::path& fontFile);
    ~GlyphFields();

    // False when the file holds no field for the glyph.
    bool Find(int glyph, GlyphField& out) const;
    size_t size() const { return count_; }

    // The bytes of a file holding `fields` (any order; the bitmaps are copied).
    static std::vector<uint8_t> Encode(FontIdentity font, int baseSize, int spread, std::vector<GlyphField> fields);
    // Empty when the bytes make a usable file for this font at these settings, else why not.
    static std::string Check(const unsigned char* bytes, size_t size, FontIdentity font, int baseSize, int spread);

private:
    GlyphFields() = default;
    std::unique_ptr<MappedFile> file_;
    size_t count_ = 0;
};

}  // namespace eng
