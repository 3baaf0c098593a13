#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "UiFixture.h"
#include "engine/core/Log.h"
#include "engine/text/Localization.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/MessageScreen.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiMesh.h"
#include "support/TempDir.h"

using namespace eng;
using uitest::UiTest;

namespace {

TextSettings Box(float w, float h, float size = 40) {
    TextSettings s;
    s.rect = {0, 0, w, h};
    s.fontSize = size;
    return s;
}

TEST(TextLayout, CjkComesFromTheFallbackFaceAndWraps) {
    const FontFace* cjk = FontLibrary::Get().Face(FontLibrary::kFallback);
    ASSERT_NE(cjk, nullptr) << "DroidSansFallbackFull must be found (fonts-droid-fallback)";
    // 26 ideographs with a full-width comma: far wider than the box at 40 units per em.
    const char* sentence = "你好世界，这是一个很长的中文句子用于测试自动换行的功能";
    TextLayout l;
    LayoutText(sentence, Box(300, 1000), l);
    EXPECT_EQ(l.missing, 0);
    ASSERT_GE(l.glyphs.size(), 26u);
    for (const LaidGlyph& g : l.glyphs) {
        EXPECT_TRUE(g.ref.found);
        EXPECT_EQ(g.ref.face, cjk) << "U+" << std::hex << g.codepoint;
    }
    EXPECT_GT(l.width, 0);
    ASSERT_GE(l.lines.size(), 3u);
    for (const TextLine& line : l.lines) {
        EXPECT_GT(line.width, 0);
        EXPECT_LE(line.width, 300.5f);
        // Closing punctuation never starts a line.
        EXPECT_NE(l.glyphs[line.first].codepoint, 0xFF0Cu);
    }
    // Lines go down the box.
    for (size_t i = 1; i < l.lines.size(); ++i) EXPECT_LT(l.lines[i].baseline, l.lines[i - 1].baseline);
    // Unwrapped it is one line, as wide as the lines put together.
    TextSettings wide = Box(300, 1000);
    wide.horizontalOverflow = HorizontalWrapMode::Overflow;
    TextLayout one;
    LayoutText(sentence, wide, one);
    EXPECT_EQ(one.lines.size(), 1u);
    EXPECT_GT(one.width, 900);
}

TEST(TextLayout, EveryLanguageFindsItsGlyphs) {
    const FontFace* regular = FontLibrary::Get().Face(FontLibrary::kRegular);
    const FontFace* cjk = FontLibrary::Get().Face(FontLibrary::kFallback);
    ASSERT_NE(regular, nullptr);
    struct Case {
        const char* text;
        const FontFace* face;
    };
    const Case cases[] = {
        {"Level Complete!", regular},
        {"Уровень пройден", regular},                  // Russian
        {"Bölüm tamamlandı: İĞŞÇÖÜ ığşçöü", regular},  // Turkish dotted and dotless i
        {"Nível concluído — ¡Genial!", regular},
        {"レベルクリア", cjk},      // Japanese
        {"关卡完成", cjk},          // Chinese, simplified
        {"關卡完成，繼續！", cjk},  // and traditional, with full-width punctuation
    };
    for (const Case& c : cases) {
        TextLayout l;
        LayoutText(c.text, Box(2000, 200), l);
        EXPECT_EQ(l.missing, 0) << c.text;
        EXPECT_EQ(l.lines.size(), 1u) << c.text;
        for (const LaidGlyph& g : l.glyphs) EXPECT_EQ(g.ref.face, c.face) << c.text << " U+" << std::hex << g.codepoint;
    }
    // A mix takes each glyph from where it is.
    TextLayout mix;
    LayoutText("Coins 金币", Box(2000, 200), mix);
    ASSERT_EQ(mix.glyphs.size(), 7u);
    EXPECT_EQ(mix.glyphs.front().ref.face, regular);
    EXPECT_EQ(mix.glyphs.back().ref.face, cjk);
    // No face has a private-use code point: it is counted, and a box stands in.
    TextLayout none;
    LayoutText("\xEE\x80\x80", Box(200, 200), none);
    EXPECT_EQ(none.missing, 1);
    EXPECT_EQ(none.glyphs.size(), 1u);
}

TEST(TextLayout, MalformedUtf8BecomesReplacementCharacters) {
    std::vector<uint32_t> cps;
    DecodeUtf8("a\xC3(b\xE2\x82\xAC\xF0\x9F\x98\x80\xC0\xAF", cps);
    std::vector<uint32_t> want = {'a', 0xFFFD, '(', 'b', 0x20AC, 0x1F600, 0xFFFD, 0xFFFD};
    EXPECT_EQ(cps, want);
}

TEST(TextLayout, AlignsWrapsAtSpacesAndTruncates) {
    TextSettings s = Box(400, 300);
    s.alignment = TextAnchor::UpperRight;
    TextLayout l;
    LayoutText("Tap to start", s, l);
    ASSERT_EQ(l.lines.size(), 1u);
    EXPECT_NEAR(l.lines[0].x + l.lines[0].width, 400, 0.01f);
    s.alignment = TextAnchor::MiddleCenter;
    LayoutText("Tap to start", s, l);
    EXPECT_NEAR(l.lines[0].x + l.lines[0].width * 0.5f, 200, 0.01f);

    // Wrapping breaks between words, never inside one that fits a line.
    s = Box(260, 1000);
    LayoutText("Watch a video to unlock this knife", s, l);
    ASSERT_GE(l.lines.size(), 2u);
    // Lines start at word starts only (indices among the drawn, non-space glyphs).
    const std::vector<int> wordStarts = {0, 5, 6, 11, 13, 19, 23};
    for (const TextLine& line : l.lines) {
        EXPECT_LE(line.width, 260.5f);
        EXPECT_NE(std::find(wordStarts.begin(), wordStarts.end(), line.first), wordStarts.end()) << line.first;
    }
    // A word longer than the line is broken where it must be.
    LayoutText("Supercalifragilistic", Box(150, 1000), l);
    EXPECT_GE(l.lines.size(), 2u);

    // Lines that do not fit the height are dropped, the first always stays.
    s = Box(260, 60);
    LayoutText("Watch a video to unlock this knife", s, l);
    EXPECT_EQ(l.lines.size(), 1u);
    EXPECT_TRUE(l.truncated);
    s.verticalOverflow = VerticalWrapMode::Overflow;
    LayoutText("Watch a video to unlock this knife", s, l);
    EXPECT_GE(l.lines.size(), 2u);
    EXPECT_FALSE(l.truncated);
}

TEST(TextLayout, BestFitPicksTheLargestSizeThatFits) {
    TextSettings s = Box(300, 80);
    s.bestFit = true;
    s.minSize = 10;
    s.maxSize = 120;
    TextLayout l;
    LayoutText("NOT ENOUGH COINS", s, l);
    EXPECT_GT(l.fontSize, 10);
    EXPECT_LT(l.fontSize, 120);
    EXPECT_LE(l.height, 80.5f);
    for (const TextLine& line : l.lines) EXPECT_LE(line.width, 300.5f);
    // One size larger would not fit.
    TextSettings bigger = s;
    bigger.bestFit = false;
    bigger.fontSize = l.fontSize + 1;
    TextLayout b;
    LayoutText("NOT ENOUGH COINS", bigger, b);
    bool fits = b.height <= 80.5f;
    for (const TextLine& line : b.lines) fits = fits && line.width <= 300.5f;
    EXPECT_FALSE(fits && !b.truncated);
}

// Best fit in a tall box may wrap, but never by splitting a word: a single long word shrinks to
// one line instead, and words go to their own lines at the largest size where each one fits.
struct FitCase {
    const char* name;
    const char* text;
    float w, h;
    size_t lines;
};

class BestFit : public ::testing::TestWithParam<FitCase> {};

TEST_P(BestFit, ShrinksAndWrapsWithoutSplittingAWord) {
    const FitCase& c = GetParam();
    TextSettings s = Box(c.w, c.h);
    s.bestFit = true;
    s.minSize = 10;
    s.maxSize = 150;
    TextLayout l;
    LayoutText(c.text, s, l);
    EXPECT_TRUE(l.fits);
    EXPECT_FALSE(l.brokeWord);
    EXPECT_FALSE(l.truncated);
    EXPECT_EQ(l.lines.size(), c.lines);
    for (const TextLine& line : l.lines) EXPECT_LE(line.width, c.w + 0.5f);
    EXPECT_LE(l.height, c.h + 0.5f);
    // One size up does not fit whole words (or the box).
    TextSettings up = s;
    up.bestFit = false;
    up.fontSize = l.fontSize + 1;
    TextLayout b;
    LayoutText(c.text, up, b);
    EXPECT_FALSE(b.fits) << "size " << up.fontSize;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BestFit,
    ::testing::Values(FitCase{"OneLongWordInATallBox", "UNGLAUBLICH!", 300, 600, 1},
                      FitCase{"TwoWordsWrapInATallBox", "TOLLER SCHNITT!", 500, 400, 2},
                      FitCase{"TwoWordsShrinkOnOneLine", "MYSTERY LEVEL", 600, 110, 1},
                      FitCase{"CyrillicCheer", "ОТЛИЧНЫЙ РАЗРЕЗ!", 700, 130, 1},
                      FitCase{"CjkBreaksBetweenCharacters", "ひみつのレベルがきみを待っている", 300, 300, 4},
                      // Katakana runs are words: no break inside one.
                      FitCase{"KatakanaWordsShrinkOnOneLine", "テストグループ", 216, 110, 1},
                      FitCase{"KatakanaWordsWrapBetweenThemselves", "ミステリーのレベル", 200, 300, 2}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(TextLayout, ASplitWordOrAWideLineDoesNotFit) {
    TextLayout l;
    LayoutText("UNGLAUBLICH!", Box(150, 600), l);
    EXPECT_TRUE(l.brokeWord);
    EXPECT_FALSE(l.fits);
    TextSettings one = Box(150, 600);
    one.horizontalOverflow = HorizontalWrapMode::Overflow;
    LayoutText("UNGLAUBLICH!", one, l);
    EXPECT_FALSE(l.brokeWord);
    EXPECT_FALSE(l.fits) << "one line wider than the box";
    LayoutText("SO CLOSE!\nGIVE IT ANOTHER GO", Box(1000, 40), l);
    EXPECT_TRUE(l.truncated);
    EXPECT_FALSE(l.fits) << "a dropped line";
}

// Capitals for the unlock lines: accents, Cyrillic and Greek follow their letters, other scripts
// stay, and Turkish makes its dotted capital I.
TEST(UpperCase, FollowsEachScriptAndTheTurkishI) {
    struct Case {
        const char* in;
        bool turkish;
        const char* out;
    };
    const Case cases[] = {
        {"pizza cutter unlocked!", false, "PIZZA CUTTER UNLOCKED!"},
        {"couteau débloqué", false, "COUTEAU DÉBLOQUÉ"},
        {"нож открыт", false, "НОЖ ОТКРЫТ"},
        {"ピザカッター 3", false, "ピザカッター 3"},
        {"pizza kesici açıldı", false, "PIZZA KESICI AÇILDI"},
        {"pizza kesici açıldı", true, "PİZZA KESİCİ AÇILDI"},
    };
    for (const Case& c : cases) EXPECT_EQ(UpperCase(c.in, c.turkish), c.out) << c.in;
}

TEST_F(UiTest, LocalizedLabelShowsItsPhraseInTheCurrentLanguage) {
    assets.Write("locale/English.json", R"({"PLAY": "PLAY", "NEXT": "NEXT"})");
    assets.Write("locale/German.json", R"({"PLAY": "SPIELEN", "NEXT": "WEITER"})");
    Boot();
    Localization& loc = Localization::Get();
    ASSERT_TRUE(loc.SetLanguage("German"));
    SceneObject* canvas = MakeCanvas();
    auto* text =
        MakeRect(canvas, "Label", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {800, 200})->AddComponent<Text>();
    text->localized = true;
    text->text = "PLAY";
    text->layout();
    EXPECT_EQ(text->text, "SPIELEN");
    EXPECT_EQ(text->phraseKey(), "PLAY");
    ASSERT_TRUE(loc.SetLanguage("english")) << "language names match without regard to case";
    EXPECT_EQ(loc.language(), "English");
    text->layout();
    EXPECT_EQ(text->text, "PLAY");
    text->text = "NEXT";  // a new key written by code
    ASSERT_TRUE(loc.SetLanguage("GERMAN"));
    text->layout();
    EXPECT_EQ(text->text, "WEITER");
    unsigned layouts = text->layoutCount();
    text->layout();
    EXPECT_EQ(text->layoutCount(), layouts) << "a steady localized label lays out once";
    // A label that is not localized shows its text as written.
    auto* plain =
        MakeRect(canvas, "Plain", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 300}, {800, 200})->AddComponent<Text>();
    plain->text = "PLAY";
    plain->layout();
    EXPECT_EQ(plain->text, "PLAY");
}

TEST_F(UiTest, WarmTextDrawsWithoutRasterisingAndInOneBatch) {
    Boot();
    SceneObject* canvas = MakeCanvas();
    SceneObject* a = MakeRect(canvas, "A", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {800, 200});
    auto* text = a->AddComponent<Text>();
    text->text = "Пинята 宝箱 Ödül";
    text->outlineWidth = 3;
    text->shadowColor = {0, 0, 0, 0.4f};
    SceneObject* b = MakeRect(canvas, "B", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 300}, {400, 120});
    b->AddComponent<Image>()->sprite = Sprite::Builtin(Sprite::Kind::RoundedRect);
    UiSystem* ui = engine->GetSystem<UiSystem>();
    ui->BuildMesh();
    size_t rasterised = GlyphAtlas::Get().rasterised();
    size_t glyphs = text->layout().glyphs.size();
    ASSERT_EQ(glyphs, 12u);
    for (int i = 0; i < 3; ++i) ui->BuildMesh();
    EXPECT_EQ(GlyphAtlas::Get().rasterised(), rasterised) << "a warm screen rasterises nothing";
    // Shadow, outline and fill: three quads per glyph, then the shape's two triangles.
    const UiMesh& m = ui->mesh();
    EXPECT_EQ(m.vertices.size(), glyphs * 3 * 4 + 6);
    // Text from one atlas page is one batch, however many faces and passes; the shape after it
    // is the next, drawn by its own program.
    ASSERT_EQ(m.drawCalls(), 2u);
    EXPECT_EQ(m.batches[0].program, UiProgram::Text);
    EXPECT_EQ(m.batches[0].indexCount, glyphs * 3 * 6);
    EXPECT_EQ(m.batches[1].program, UiProgram::Shape);
}

}  // namespace

// Faces are read in place from a mapping of their file; an empty file, or one too short to hold
// a table directory, is refused rather than read past its end.
TEST(FontFaceFile, MappedFaceReadsGlyphsAndBrokenFilesAreRefused) {
    const FontFace* regular = FontLibrary::Get().Face(FontLibrary::kRegular);
    ASSERT_NE(regular, nullptr);
    auto mapped = MappedFile::Open(regular->file());
    ASSERT_NE(mapped, nullptr);
    EXPECT_TRUE(mapped->mapped());
    FontFace again("copy", regular->file(), std::move(mapped), 99);
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(again.Glyph('A'), regular->Glyph('A'));
    EXPECT_GT(again.Advance(again.Glyph('W')), 0.0f);

    std::filesystem::path dir = std::filesystem::temp_directory_path() / "twang-font-file-test";
    std::filesystem::create_directories(dir);
    auto write = [&](const char* name, const std::string& bytes) {
        std::filesystem::path p = dir / name;
        std::FILE* f = std::fopen(p.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        return p;
    };
    EXPECT_EQ(MappedFile::Open(write("empty.ttf", "")), nullptr);
    EXPECT_EQ(MappedFile::Open(dir / "missing.ttf"), nullptr);
    EXPECT_FALSE(FontFace("short", dir, MappedFile::Open(write("short.ttf", std::string("\0\1\0\0", 4))), 100).ok());
    EXPECT_FALSE(FontFace("none", dir, nullptr, 101).ok());
    std::filesystem::remove_all(dir);
}

// Without a single usable font the library says where it looked, and text still lays out and
// draws (as nothing) instead of reaching for a face that is not there.
TEST(FontLibraryWithoutFonts, SaysWhereItLookedAndDrawsNothing) {
    testing_support::TempDir empty;
    empty.Write("DejaVuSans.ttf", "not a font");
    FontLibrary lib;
    lib.SetSearchDirs({empty.path()});
    std::string error;
    log::SetCapture(true);
    EXPECT_FALSE(lib.Usable(error));
    log::SetCapture(false);
    EXPECT_EQ(error, "no font found in " + empty.path().string() +
                         " (the interface needs DejaVuSans.ttf or DroidSansFallbackFull.ttf)");
    GlyphRef g = lib.Resolve(nullptr, 'A');
    EXPECT_EQ(g.face, nullptr);
    EXPECT_FALSE(g.found);
    EXPECT_EQ(GlyphAtlas::Get().Glyph(nullptr, 0).page, -1) << "nothing to draw, and no face read";
    EXPECT_TRUE(FontLibrary::Get().Usable(error)) << "the build's fonts: " << error;
}

// The screen the game falls back to when it cannot go on: it takes the place of everything,
// objects kept across loads too, and shows its text on its own canvas.
TEST_F(UiTest, AMessageScreenTakesThePlaceOfEverything) {
    Boot();
    ASSERT_TRUE(engine->scenes().LoadScene("Empty"));
    MakeCanvas("Menu");
    eng::SceneObject* kept = world().Create("Kept");
    world().DontDestroyOnLoad(kept);
    Frames(1);
    eng::SceneObject* screen = ShowMessageScreen(world(), "THE GAME COULD NOT BE LOADED\nИГРА");
    Frames(2);
    std::vector<eng::SceneObject*> roots = world().AllRoots();
    ASSERT_EQ(roots.size(), 1u);
    EXPECT_EQ(roots[0], screen);
    EXPECT_EQ(world().Find("Menu"), nullptr);
    EXPECT_EQ(world().Find("Kept"), nullptr);
    eng::SceneObject* line = world().Find("MessageScreen/Text");
    ASSERT_NE(line, nullptr);
    Text* label = line->GetComponent<Text>();
    EXPECT_EQ(label->text, "THE GAME COULD NOT BE LOADED\nИГРА");
    const TextLayout& lay = label->layout();
    EXPECT_GE(lay.lines.size(), 2u);
    EXPECT_LE(lay.height, label->rectTransform()->rect().height) << "all of it shows";
    EXPECT_FALSE(lay.glyphs.empty());
}
