// Glyph fields made at build time (tools/glyph_fields): every glyph a phrase file can show is in
// them, byte for byte what rasterising gives; a screen drawn from them rasterises nothing; and a
// file that does not fit its font or is damaged is refused, the glyphs then made as before.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/JsonReader.h"
#include "engine/platform/Files.h"
#include "engine/ui/Font.h"
#include "engine/ui/GlyphFields.h"
#include "engine/ui/TextLayout.h"
#include "support/TempDir.h"

using namespace eng;

namespace {

// Gathers the code points used by the JSON files in the locale folder, from object keys as well as
// string values, however deeply the objects nest. The set drops duplicates, so a letter used in
// many phrases is checked once.
std::set<uint32_t> PhraseCharacters() {
    std::set<uint32_t> out;
    std::vector<uint32_t> cps;
    // A std::function and not auto, because the lambda has to call itself by name.
    std::function<void(const Json&)> walk = [&](const Json& j) {
        if (j.is_string()) {
            DecodeUtf8(j.get<std::string>(), cps);
            out.insert(cps.begin(), cps.end());
        } else if (j.is_object()) {
            for (auto it = j.begin(); it != j.end(); ++it) {
                // The whole walk shares cps, so the key's characters go into out before the
                // recursion decodes into it again.
                DecodeUtf8(it.key(), cps);
                out.insert(cps.begin(), cps.end());
                walk(it.value());
            }
        }
    };
    for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(TWANG_SOURCE_ASSETS) / "locale")) {
        std::string text, error;
        Json j;
        // A file that cannot be read or parsed is passed over without failing here; the caller's
        // demand for more than 500 characters catches an empty result.
        if (platform::ReadFile(e.path(), text, &error) && ReadJson(text, j, error)) walk(j);
    }
    return out;
}

TEST(GlyphFields, EveryPhraseGlyphIsMadeAheadAsTheAtlasWouldMakeIt) {
    FontLibrary& fonts = FontLibrary::Get();
    const FontFace* regular = fonts.Face(FontLibrary::kRegular);
    ASSERT_NE(regular, nullptr);
    ASSERT_NE(regular->madeFields(), nullptr) << "the build makes fields beside " << regular->file();
    std::set<uint32_t> chars = PhraseCharacters();
    ASSERT_GT(chars.size(), 500u);
    size_t checked = 0;
    for (const FontFace* primary : {regular, fonts.BoldOf(regular)}) {
        ASSERT_NE(primary, nullptr);
        for (uint32_t cp : chars) {
            // The face that has the glyph need not be primary, so the fields and the rasteriser
            // below are both asked through r.face.
            GlyphRef r = fonts.Resolve(primary, cp);
            if (!r.found) continue;
            const GlyphFields* made = r.face->madeFields();
            ASSERT_NE(made, nullptr) << r.face->name();
            GlyphField f;
            ASSERT_TRUE(made->Find(r.glyph, f)) << "U+" << std::hex << cp << " in " << r.face->name();
            // A sample of them against the rasteriser, every pixel.
            if (cp % 7 != 0) continue;
            // Every resolved character has passed Find by now, but only code points divisible by 7
            // get this far: 'F' (70) is compared, 'A' (65) is not.
            int w, h, x, y;
            unsigned char* fresh = GlyphAtlas::Rasterise(r.face, r.glyph, w, h, x, y);
            EXPECT_EQ(f.width, w);
            EXPECT_EQ(f.height, h);
            EXPECT_EQ(f.xoff, x);
            EXPECT_EQ(f.yoff, y);
            // One byte per pixel, so w * h bytes are compared. The sizes are tested again because
            // EXPECT_EQ does not stop the test, and memcmp would read past the smaller field if
            // they differed.
            if (fresh && f.width == w && f.height == h) {
                EXPECT_EQ(std::memcmp(fresh, f.pixels, static_cast<size_t>(w) * h), 0) << "U+" << std::hex << cp;
            }
            // The caller owns the rasterised field. The checks since Rasterise are all EXPECT,
            // never ASSERT, so a failure still reaches this line.
            GlyphAtlas::FreeField(fresh);
            ++checked;
        }
    }
    // Keeps the test from passing on an empty sample.
    EXPECT_GT(checked, 100u);
}

TEST(GlyphFields, AScreenOfPhrasesRasterisesNothing) {
    GlyphAtlas& atlas = GlyphAtlas::Get();
    // The atlas is shared by the whole process; glyphs left by an earlier test would be found
    // ready and neither counter would move.
    atlas.Drop();
    const FontFace* regular = FontLibrary::Get().Face(FontLibrary::kRegular);
    ASSERT_NE(regular, nullptr);
    size_t rasterised = atlas.rasterised(), copied = atlas.copied();
    std::vector<uint32_t> cps;
    DecodeUtf8("NOT ENOUGH COINS Ödül Пинята 宝箱", cps);
    for (uint32_t cp : cps) {
        GlyphRef r = FontLibrary::Get().Resolve(regular, cp);
        const AtlasGlyph& g = atlas.Glyph(r.face, r.glyph);
        if (cp != ' ') {
            EXPECT_GE(g.page, 0);
        }
    }
    EXPECT_EQ(atlas.rasterised(), rasterised);
    // Without this, the equality above would also hold if no glyph had been made at all.
    EXPECT_GT(atlas.copied(), copied);
}

TEST(GlyphFields, AFileThatDoesNotFitItsFontIsRefused) {
    const FontIdentity font{1000, 0xABCD};
    // 12 pixels for the 4 x 3 glyph 5 below. Glyph 2 is empty and has none. They are handed over
    // in descending order, and Encode has to sort them, since Check refuses glyphs out of order.
    std::vector<uint8_t> pixels(12, 7);
    std::vector<GlyphField> fields = {{5, 4, 3, 1, -2, pixels.data()}, {2, 0, 0, 0, 0, nullptr}};
    const std::vector<uint8_t> good = GlyphFields::Encode(font, 48, 8, fields);
    EXPECT_EQ(GlyphFields::Check(good.data(), good.size(), font, 48, 8), "");

    // Either the bytes are damaged, or they stay good and Check is told to expect another font or
    // base size.
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
        FontIdentity font;
        int base;
    };
    // Writes v at byte i, lowest byte first: 1000 becomes E8 03 00 00.
    auto at32 = [](std::vector<uint8_t>& b, size_t i, uint32_t v) {
        for (int k = 0; k < 4; ++k) b[i + k] = static_cast<uint8_t>(v >> (8 * k));
    };
    // The offsets follow the encoded layout: a 32-byte header with the version at 4 and the glyph
    // count at 28, then 16 bytes per glyph. Byte 60 is thus the last word of the second record,
    // glyph 5's, and writing 9 at byte 32 puts glyph 9 ahead of glyph 5.
    const Case cases[] = {
        {"another font", [](std::vector<uint8_t>&) {}, {1000, 0xABCE}, 48},
        {"another size of field", [](std::vector<uint8_t>&) {}, font, 64},
        {"cut short", [](std::vector<uint8_t>& b) { b.resize(40); }, font, 48},
        {"not a field file", [](std::vector<uint8_t>& b) { b[0] = 'X'; }, font, 48},
        {"another version", [&](std::vector<uint8_t>& b) { at32(b, 4, 9); }, font, 48},
        {"more glyphs than it holds", [&](std::vector<uint8_t>& b) { at32(b, 28, 1000); }, font, 48},
        {"pixels past its end", [&](std::vector<uint8_t>& b) { at32(b, 32 + 16 + 12, 1u << 30); }, font, 48},
        {"glyphs out of order", [&](std::vector<uint8_t>& b) { at32(b, 32, 9); }, font, 48},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new copy for each case, so that one damage cannot hide behind another.
        std::vector<uint8_t> b = good;
        c.damage(b);
        // Check returns the reason for refusing; an empty string means accepted.
        EXPECT_NE(GlyphFields::Check(b.data(), b.size(), c.font, c.base, 8), "");
    }

    // Beside a font it does not fit, the file is passed over: the glyph is rasterised.
    testing_support::TempDir dir;
    const FontFace* regular = FontLibrary::Get().Face(FontLibrary::kRegular);
    ASSERT_NE(regular, nullptr);
    std::filesystem::path copy = dir.path() / "Copy.ttf";
    // The font is copied so that the misfit file lies beside the copy and leaves the real font's
    // fields alone. It is written before the face is opened, to be there whenever the face looks
    // for it.
    std::filesystem::copy_file(regular->file(), copy);
    ASSERT_TRUE(platform::WriteFileAtomically(GlyphFields::FileFor(copy), good.data(), good.size()));
    FontFace face("Copy", copy, MappedFile::Open(copy), 77);
    ASSERT_TRUE(face.ok());
    EXPECT_EQ(face.madeFields(), nullptr);
    size_t rasterised = GlyphAtlas::Get().rasterised();
    EXPECT_GE(GlyphAtlas::Get().Glyph(&face, face.Glyph('A')).page, 0);
    EXPECT_EQ(GlyphAtlas::Get().rasterised(), rasterised + 1);
}

}  // namespace
