// glyph_fields ASSETS FONT_DIR: the distance field of every glyph the game's texts can show, made
// once at build time and written beside each font in FONT_DIR as <face>.fields (GlyphFields.h),
// so the atlas copies a field instead of rasterising it when a screen first shows the glyph.
//
// The characters: every phrase and key of the phrase files (assets/locale), every "text" the
// content writes, and printable ASCII (counters and the numbers code formats). Each is looked up
// the way a label looks it up (FontLibrary::Resolve), from the regular face and from its bold
// sibling, so the fallback faces get the glyphs they stand in for.
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/scene/Resources.h"
#include "engine/ui/Font.h"
#include "engine/ui/GlyphFields.h"
#include "engine/ui/TextLayout.h"

namespace fs = std::filesystem;

namespace {

void Collect(const std::string& text, std::set<uint32_t>& out) {
    std::vector<uint32_t> cps;
    eng::DecodeUtf8(text, cps);
    out.insert(cps.begin(), cps.end());
}

// Phrases: every key and every string. Content: the strings under "text".
void Walk(const eng::Json& j, bool everyString, bool underText, std::set<uint32_t>& out) {
    if (j.is_string()) {
        if (everyString || underText) Collect(j.get<std::string>(), out);
    } else if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (everyString) Collect(it.key(), out);
            Walk(it.value(), everyString, it.key() == "text", out);
        }
    } else if (j.is_array()) {
        for (const eng::Json& e : j) Walk(e, everyString, underText, out);
    }
}

bool ReadJsonFile(const fs::path& file, eng::Json& out) {
    std::string text, error;
    if (!eng::platform::ReadFile(file, text, &error)) {
        std::fprintf(stderr, "glyph_fields: %s\n", error.c_str());
        return false;
    }
    if (!eng::ReadJson(text, out, error)) {
        std::fprintf(stderr, "glyph_fields: %s: %s\n", file.string().c_str(), error.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: glyph_fields ASSETS FONT_DIR\n");
        return 2;
    }
    eng::log::SetLevel("warn");
    const fs::path assets = argv[1], fontDir = argv[2];
    eng::Resources::SetRoot(assets);
    std::set<uint32_t> codepoints;
    for (uint32_t c = 32; c < 127; ++c) codepoints.insert(c);
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(assets, ec)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        eng::Json j;
        if (!ReadJsonFile(entry.path(), j)) return 1;
        bool phrases = entry.path().parent_path().filename() == "locale";
        Walk(j, phrases, false, codepoints);
    }

    eng::FontLibrary& fonts = eng::FontLibrary::Get();
    const eng::FontFace* regular = fonts.Face(eng::FontLibrary::kRegular);
    if (!regular) {
        std::fprintf(stderr, "glyph_fields: no %s font\n", eng::FontLibrary::kRegular);
        return 1;
    }
    std::map<const eng::FontFace*, std::set<int>> glyphs;
    for (const eng::FontFace* primary : {regular, fonts.BoldOf(regular)}) {
        if (!primary) continue;
        for (uint32_t cp : codepoints) {
            eng::GlyphRef r = fonts.Resolve(primary, cp);
            if (r.face) glyphs[r.face].insert(r.glyph);
        }
    }

    int written = 0;
    for (const auto& [face, ids] : glyphs) {
        // Only beside the fonts the build copied: a field belongs to the very file it came from.
        if (fs::weakly_canonical(face->file().parent_path(), ec) != fs::weakly_canonical(fontDir, ec)) {
            std::fprintf(stderr, "glyph_fields: %s is not in %s; its glyphs stay to be made at run time\n",
                         face->file().string().c_str(), fontDir.string().c_str());
            continue;
        }
        std::vector<eng::GlyphField> fields;
        std::vector<unsigned char*> owned;
        for (int id : ids) {
            eng::GlyphField f;
            f.glyph = id;
            unsigned char* pixels = eng::GlyphAtlas::Rasterise(face, id, f.width, f.height, f.xoff, f.yoff);
            if (!pixels) f.width = f.height = 0;
            f.pixels = pixels;
            owned.push_back(pixels);
            fields.push_back(f);
        }
        auto mapped = eng::MappedFile::Open(face->file());
        eng::FontIdentity identity =
            eng::FontIdentity::Of(mapped ? mapped->data() : nullptr, mapped ? mapped->size() : 0);
        std::vector<uint8_t> bytes =
            eng::GlyphFields::Encode(identity, eng::GlyphAtlas::kBaseSize, eng::GlyphAtlas::kSpread, fields);
        for (unsigned char* p : owned) eng::GlyphAtlas::FreeField(p);
        fs::path out = eng::GlyphFields::FileFor(face->file());
        std::string error;
        if (!eng::platform::WriteFileAtomically(out, bytes.data(), bytes.size(), &error)) {
            std::fprintf(stderr, "glyph_fields: %s\n", error.c_str());
            return 1;
        }
        std::printf("glyph_fields: %zu glyphs of %s in %s (%zu KB)\n", fields.size(), face->name().c_str(),
                    out.filename().string().c_str(), bytes.size() / 1024);
        ++written;
    }
    return written > 0 ? 0 : 1;
}
