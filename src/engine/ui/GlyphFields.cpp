/*
 * Builds, checks and reads a file of ready-made glyph bitmaps that is tied to one particular font
 * file. Encode writes the bytes, and Check and Find read them back at the same fixed offsets, so a
 * layout change has to be made in all three together with kVersion. OpenBeside maps the file and
 * keeps it only once Check has passed. Find does no bounds checks of its own and relies on that,
 * and the pixels it hands out point straight into the mapping.
 */
#include "engine/ui/GlyphFields.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/platform/MappedFile.h"

namespace eng {

namespace {

constexpr char kMagic[4] = {'T', 'W', 'G', 'F'};
constexpr uint32_t kVersion = 1;
// The header is 4 magic bytes and seven 32-bit words (the font size takes two): 4 + 28 = 32. An
// entry is 4 for the glyph, four 16-bit values and 4 for the offset: 16.
constexpr size_t kHeader = 32, kEntry = 16;

// Big-endian, as TrueType files store their numbers; the Le readers below are for the field file
// itself.
uint32_t Be32(const unsigned char* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}
uint16_t Be16(const unsigned char* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }

// Put together byte by byte, so neither the host's byte order nor the alignment of `p` matters.
uint32_t Le32(const unsigned char* p) {
    return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}
uint64_t Le64(const unsigned char* p) { return uint64_t{Le32(p)} | (uint64_t{Le32(p + 4)} << 32); }
int16_t Le16s(const unsigned char* p) { return static_cast<int16_t>(p[0] | (p[1] << 8)); }
uint16_t Le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

}  // namespace

// With no data, or too little for a table directory, the identity is the size alone with checksum
// 0.
FontIdentity FontIdentity::Of(const unsigned char* font, size_t size) {
    FontIdentity id;
    id.size = size;
    if (!font || size < 12) return id;
    size_t base = 0;
    // A collection: the first font's table directory.
    if (std::memcmp(font, "ttcf", 4) == 0) {
        if (size < 16) return id;
        // The first font's offset follows the 12-byte start of the collection header. Other fonts
        // in the collection play no part in the identity.
        base = Be32(font + 12);
        if (base + 12 > size) return id;
    }
    uint16_t tables = Be16(font + base + 4);
    for (uint16_t i = 0; i < tables; ++i) {
        size_t rec = base + 12 + static_cast<size_t>(i) * 16;
        if (rec + 16 > size) break;
        if (std::memcmp(font + rec, "head", 4) != 0) continue;
        // Table offsets count from the start of the file, also inside a collection, so `base` is
        // not added here.
        size_t at = Be32(font + rec + 8);
        if (at + 12 <= size) id.checksum = Be32(font + at + 8);  // checkSumAdjustment
        break;
    }
    return id;
}

std::filesystem::path GlyphFields::FileFor(const std::filesystem::path& fontFile) {
    std::filesystem::path p = fontFile;
    p.replace_extension(".fields");
    return p;
}

// Defined here because the header only forward-declares MappedFile, and destroying the unique_ptr
// needs the full type.
GlyphFields::~GlyphFields() = default;

// The size test comes first, so the header reads after it stay inside the data. The answer is
// worded to complete the warning in OpenBeside ("glyph fields ... are cut short").
std::string GlyphFields::Check(const unsigned char* b, size_t size, FontIdentity font, int baseSize, int spread) {
    if (size < kHeader || std::memcmp(b, kMagic, 4) != 0) return "not a glyph field file";
    if (Le32(b + 4) != kVersion) return "of another version";
    if (Le32(b + 8) != static_cast<uint32_t>(baseSize) || Le32(b + 12) != static_cast<uint32_t>(spread))
        return "made at other field settings";
    if (Le64(b + 16) != font.size || Le32(b + 24) != font.checksum) return "made from another version of the font";
    // 64 bits wide, so a huge count from a damaged file cannot wrap the size sum below and pass.
    uint64_t count = Le32(b + 28);
    if (kHeader + count * kEntry > size) return "cut short";
    uint32_t last = 0;
    for (uint64_t i = 0; i < count; ++i) {
        const unsigned char* e = b + kHeader + i * kEntry;
        uint32_t glyph = Le32(e);
        // Find's binary search needs strictly rising glyphs, so duplicates are refused too. The
        // first entry is exempt because glyph 0 is valid and `last` starts at 0.
        if (i > 0 && glyph <= last) return "its glyphs are out of order";
        last = glyph;
        uint64_t pixels = uint64_t{Le16(e + 4)} * Le16(e + 6), offset = Le32(e + 12);
        if (offset < kHeader + count * kEntry || offset + pixels > size) return "a glyph's pixels lie outside the file";
    }
    return {};
}

std::unique_ptr<GlyphFields> GlyphFields::OpenBeside(const std::filesystem::path& fontFile, FontIdentity font,
                                                     int baseSize, int spread) {
    std::filesystem::path file = FileFor(fontFile);
    // Missing is null too; a package's file is read through the platform.
    std::unique_ptr<MappedFile> data = MappedFile::Open(file);
    if (!data) return nullptr;
    std::string why = Check(data->data(), data->size(), font, baseSize, spread);
    if (!why.empty()) {
        // Glyphs are then rasterised as they are first drawn, as without the file.
        log::Warn("glyph fields {} are {}; glyphs are made as they are drawn", file.string(), why);
        return nullptr;
    }
    // The constructor is private, so make_unique cannot reach it.
    auto f = std::unique_ptr<GlyphFields>(new GlyphFields());
    f->count_ = Le32(data->data() + 28);
    f->file_ = std::move(data);
    return f;
}

// Binary search over the entries in the half-open range [lo, hi). With glyphs 3, 7, 9 and 9
// wanted, mid is 1 (7, too small), then lo = 2 finds it. On a miss `out` is left as it was.
bool GlyphFields::Find(int glyph, GlyphField& out) const {
    const unsigned char* b = file_->data();
    size_t lo = 0, hi = count_;
    while (lo < hi) {
        size_t mid = (lo + hi) / 2;
        const unsigned char* e = b + kHeader + mid * kEntry;
        uint32_t g = Le32(e);
        if (g == static_cast<uint32_t>(glyph)) {
            out.glyph = glyph;
            out.width = Le16(e + 4);
            out.height = Le16(e + 6);
            out.xoff = Le16s(e + 8);
            out.yoff = Le16s(e + 10);
            // Points into the mapped file, so it is valid only as long as this object lives.
            out.pixels = b + Le32(e + 12);
            return true;
        }
        if (g < static_cast<uint32_t>(glyph))
            lo = mid + 1;
        else
            hi = mid;
    }
    return false;
}

std::vector<uint8_t> GlyphFields::Encode(FontIdentity font, int baseSize, int spread, std::vector<GlyphField> fields) {
    std::sort(fields.begin(), fields.end(), [](const GlyphField& a, const GlyphField& b) { return a.glyph < b.glyph; });
    // Unique drops only neighbours, hence the sort first. The sort is not stable, so which of two
    // fields for the same glyph stays is not defined.
    fields.erase(std::unique(fields.begin(), fields.end(),
                             [](const GlyphField& a, const GlyphField& b) { return a.glyph == b.glyph; }),
                 fields.end());
    std::vector<uint8_t> out(kMagic, kMagic + 4);
    Put32(out, kVersion);
    Put32(out, static_cast<uint32_t>(baseSize));
    Put32(out, static_cast<uint32_t>(spread));
    Put32(out, static_cast<uint32_t>(font.size));
    Put32(out, static_cast<uint32_t>(font.size >> 32));
    Put32(out, font.checksum);
    Put32(out, static_cast<uint32_t>(fields.size()));
    // Pixels start right after the entries. For two glyphs of 10x12 and 8x8 the first offset is 32
    // + 2 * 16 = 64 and the second 64 + 120 = 184.
    size_t offset = kHeader + fields.size() * kEntry;
    for (const GlyphField& f : fields) {
        Put32(out, static_cast<uint32_t>(f.glyph));
        Put16(out, static_cast<uint16_t>(f.width));
        Put16(out, static_cast<uint16_t>(f.height));
        // Offsets may be negative: -3 is stored as the bytes FD FF, and Le16s turns it back into
        // -3.
        Put16(out, static_cast<uint16_t>(static_cast<int16_t>(f.xoff)));
        Put16(out, static_cast<uint16_t>(static_cast<int16_t>(f.yoff)));
        Put32(out, static_cast<uint32_t>(offset));
        offset += static_cast<size_t>(f.width) * static_cast<size_t>(f.height);
    }
    // Must run in the same order as the entry loop, since the offsets written there assume it.
    for (const GlyphField& f : fields)
        out.insert(out.end(), f.pixels, f.pixels + static_cast<size_t>(f.width) * static_cast<size_t>(f.height));
    return out;
}

}  // namespace eng
