/*
 * Finds TrueType faces, picks a face and glyph for each character, and keeps glyph distance fields
 * in atlas pages. FontLibrary loads a face by name on first use; Resolve walks from the wanted
 * face to the regular and fallback ones and yields a GlyphRef. GlyphAtlas::Glyph takes a face and
 * glyph, copies a ready-made field or rasterises one, packs it into a page and returns its texture
 * and em coordinates. The library and the atlas are single shared objects, and both remember
 * failures as well as results, so a missing font is not searched for again.
 */
#include "engine/ui/Font.h"

#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/scene/Resources.h"
#include "engine/ui/GlyphFields.h"

namespace eng {

// ---- FontFace ---------------------------------------------------------------------------------

FontFace::FontFace(std::string name, std::filesystem::path file, std::unique_ptr<MappedFile> data, int index)
    : name_(std::move(name)),
      file_(std::move(file)),
      data_(std::move(data)),
      info_(std::make_unique<stbtt_fontinfo>()),
      index_(index) {
    // stb_truetype trusts the offsets it reads: anything shorter than a table directory is refused.
    if (!data_ || data_->size() < 12) return;
    int offset = stbtt_GetFontOffsetForIndex(data_->data(), 0);
    if (offset < 0 || !stbtt_InitFont(info_.get(), data_->data(), offset)) return;
    ok_ = true;
    // Turns font units into ems: in a face of 2048 units per em, an advance of 1024 becomes 0.5.
    emScale_ = stbtt_ScaleForMappingEmToPixels(info_.get(), 1.0f);
    int a = 0, d = 0, g = 0;
    stbtt_GetFontVMetrics(info_.get(), &a, &d, &g);
    ascent_ = static_cast<float>(a) * emScale_;
    descent_ = static_cast<float>(d) * emScale_;
    lineGap_ = static_cast<float>(g) * emScale_;
    std::string lower = name_;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    bold_ = lower.find("bold") != std::string::npos;
}

FontFace::~FontFace() = default;

// The search runs once per face and a null result is kept too, so a face without ready-made fields
// is not looked up again for every new glyph. Base size and spread are passed along because the
// fields stand in for what Rasterise would produce with them.
const GlyphFields* FontFace::madeFields() const {
    if (!fieldsLooked_ && ok_) {
        fieldsLooked_ = true;
        fields_ = GlyphFields::OpenBeside(file_, FontIdentity::Of(data_->data(), data_->size()), GlyphAtlas::kBaseSize,
                                          GlyphAtlas::kSpread);
    }
    return fields_.get();
}

int FontFace::Glyph(uint32_t cp) const { return ok_ ? stbtt_FindGlyphIndex(info_.get(), static_cast<int>(cp)) : 0; }

float FontFace::Advance(int glyph) const {
    int adv = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(info_.get(), glyph, &adv, &lsb);
    return static_cast<float>(adv) * emScale_;
}

float FontFace::Kern(int left, int right) const {
    return static_cast<float>(stbtt_GetGlyphKernAdvance(info_.get(), left, right)) * emScale_;
}

// ---- FontLibrary ------------------------------------------------------------------------------

FontLibrary& FontLibrary::Get() {
    static FontLibrary lib;
    return lib;
}

// The name becomes part of a path, so separators are refused by the character list and ".." by the
// last test: "DejaVuSans-Bold" passes, "a/b" and "a..b" do not.
bool FontLibrary::ValidName(std::string_view name) {
    if (name.empty() || name.size() > 64) return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.')) return false;
    return name.find("..") == std::string_view::npos;
}

std::vector<std::filesystem::path> FontLibrary::SearchDirs() const {
    if (!dirs_.empty()) return dirs_;
    std::vector<std::filesystem::path> dirs;
    // Once each: the program's own folder is the build's font folder when it runs from the build.
    auto add = [&](std::filesystem::path dir) {
        if (std::find(dirs.begin(), dirs.end(), dir) == dirs.end()) dirs.push_back(std::move(dir));
    };
    if (auto program = platform::ProgramFolder(); !program.empty()) add(program / "fonts");
#ifdef TWANG_FONT_DIR
    add(TWANG_FONT_DIR);
#endif
    if (!Resources::Root().empty()) add(Resources::Root() / "fonts");
    add("/usr/share/fonts/truetype/dejavu");
    add("/usr/share/fonts/truetype/droid");
    return dirs;
}

const FontFace* FontLibrary::Face(std::string_view name) {
    std::string key(name);
    if (auto it = byName_.find(key); it != byName_.end()) return it->second;
    const FontFace* found = nullptr;
    if (ValidName(name)) {
        for (const auto& dir : SearchDirs()) {
            std::filesystem::path file = dir / (key + ".ttf");
            if (!platform::FileExists(file)) continue;
            // Mapped, not read: the CJK face is megabytes, of which a screen touches a few pages.
            auto face = std::make_unique<FontFace>(key, file, MappedFile::Open(file), static_cast<int>(faces_.size()));
            if (!face->ok()) {
                log::Error("font {} is not a readable TrueType file", file.string());
                // An unreadable file in one folder does not end the search; a later folder may
                // hold a good one. The face was not stored, so its index goes to the next one and
                // indices keep matching positions in faces_.
                continue;
            }
            found = face.get();
            faces_.push_back(std::move(face));
            break;
        }
        if (!found) log::Error("font \"{}\" was not found (looked in the fonts folders and the system fonts)", key);
    } else {
        log::Error("font name \"{}\" is not a plain file name", key);
    }
    byName_[key] = found;
    return found;
}

bool FontLibrary::Usable(std::string& error) {
    if (Face(kRegular) || Face(kFallback)) return true;
    std::string where;
    for (const auto& dir : SearchDirs()) where += (where.empty() ? "" : ", ") + dir.string();
    error = fmt::format("no font found in {} (the interface needs {}.ttf or {}.ttf)", where, kRegular, kFallback);
    return false;
}

const FontFace* FontLibrary::BoldOf(const FontFace* face) {
    if (!face) return nullptr;
    if (face->bold()) return face;
    std::string boldName = face->name() + "-Bold";
    if (auto it = byName_.find(boldName); it != byName_.end()) return it->second;
    // Quietly: a face without a bold sibling is drawn emboldened instead.
    const FontFace* found = nullptr;
    for (const auto& dir : SearchDirs()) {
        // Checked first because Face logs an error for a name it cannot find.
        if (platform::FileExists(dir / (boldName + ".ttf"))) {
            found = Face(boldName);
            break;
        }
    }
    byName_[boldName] = found;
    return found;
}

GlyphRef FontLibrary::Resolve(const FontFace* primary, uint32_t cp) {
    // The upper half holds the face index plus one, leaving 0 for no primary face. Index 2 and
    // U+0041 give 3 in the upper 32 bits and 0x41 in the lower.
    uint64_t key = (static_cast<uint64_t>(primary ? primary->index() + 1 : 0) << 32) | cp;
    if (auto it = resolved_.find(key); it != resolved_.end()) return it->second;
    GlyphRef r;
    // Faces further down the chain are read only when a glyph needs them (the CJK face is large).
    for (int step = 0; step < 3 && !r.found; ++step) {
        const FontFace* f = step == 0 ? primary : step == 1 ? Face(kRegular) : Face(kFallback);
        // A fallback that is the primary itself has already been tried.
        if (!f || (step > 0 && f == primary)) continue;
        if (int g = f->Glyph(cp)) r = {f, g, true};
    }
    if (!r.found) {
        // The missing-glyph box of whichever face there is; with none, nothing is drawn.
        r.face = primary ? primary : Face(kRegular);
        if (!r.face) r.face = Face(kFallback);
        r.glyph = 0;
    }
    resolved_[key] = r;
    return r;
}

// ---- GlyphAtlas -------------------------------------------------------------------------------

GlyphAtlas& GlyphAtlas::Get() {
    static GlyphAtlas atlas;
    return atlas;
}

namespace {
struct Packer {
    stbrp_context ctx;
    std::vector<stbrp_node> nodes;
};
}  // namespace

// Only the newest page is tried before a new one is opened; gaps left in earlier pages stay
// unused. The outputs are written only on success.
bool GlyphAtlas::Place(int w, int h, int& page, int& x, int& y) {
    if (w > kPageSize || h > kPageSize) return false;
    auto tryPage = [&](int p) {
        auto* pk = static_cast<Packer*>(pages_[p].packer.get());
        stbrp_rect r{};
        r.w = w + 1;  // a pixel of gap keeps filtering from bleeding between neighbours
        r.h = h + 1;
        if (!stbrp_pack_rects(&pk->ctx, &r, 1) || !r.was_packed) return false;
        page = p;
        x = r.x;
        y = r.y;
        return true;
    };
    if (!pages_.empty() && tryPage(static_cast<int>(pages_.size()) - 1)) return true;
    Page pg;
    pg.pixels.assign(static_cast<size_t>(kPageSize) * kPageSize, 0);
    // The packer lives on the heap because stb_rect_pack keeps pointers into its context and
    // nodes, which would dangle if the context moved when pages_ grows.
    auto pk = std::make_shared<Packer>();
    pk->nodes.resize(kPageSize);
    stbrp_init_target(&pk->ctx, kPageSize, kPageSize, pk->nodes.data(), kPageSize);
    pg.packer = pk;
    pages_.push_back(std::move(pg));
    return tryPage(static_cast<int>(pages_.size()) - 1);
}

// Textures are only queued in retired_ here, not deleted. Page numbers and coordinates handed out
// before no longer hold, and the raised generation_ lets a holder notice.
void GlyphAtlas::Drop() {
    for (Page& p : pages_)
        if (p.texture) retired_.push_back(p.texture);
    pages_.clear();
    glyphs_.clear();
    ++generation_;
}

const AtlasGlyph& GlyphAtlas::Glyph(const FontFace* face, int glyph) {
    static const AtlasGlyph kNothing;
    if (!face || !face->ok()) return kNothing;
    uint64_t key = (static_cast<uint64_t>(face->index()) << 32) | static_cast<uint32_t>(glyph);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
    // Stays at its defaults when there is no field, as for a space, or no room, and is stored all
    // the same.
    AtlasGlyph g;
    int w = 0, h = 0, xoff = 0, yoff = 0;
    unsigned char* sdf = nullptr;
    const unsigned char* field = nullptr;
    GlyphField made;
    // A ready-made field is borrowed, not owned: sdf stays null, so FreeField at the end does
    // nothing.
    if (const GlyphFields* fields = face->madeFields(); fields && fields->Find(glyph, made)) {
        field = made.pixels;
        w = made.width, h = made.height, xoff = made.xoff, yoff = made.yoff;
        ++copied_;
    } else {
        sdf = Rasterise(face, glyph, w, h, xoff, yoff);
        field = sdf;
        ++rasterised_;
    }
    int page = 0, px = 0, py = 0;
    if (field && w > 0 && h > 0 && Place(w, h, page, px, py)) {
        Page& pg = pages_[page];
        for (int row = 0; row < h; ++row)
            std::memcpy(&pg.pixels[static_cast<size_t>(py + row) * kPageSize + px],
                        field + static_cast<size_t>(row) * w, w);
        // An empty dirty rectangle is replaced and any other grows to cover both: columns 10 to 30
        // and then 40 to 60 leave 10 to 60.
        if (pg.dirtyX1 <= pg.dirtyX0) {
            pg.dirtyX0 = px;
            pg.dirtyY0 = py;
            pg.dirtyX1 = px + w;
            pg.dirtyY1 = py + h;
        } else {
            pg.dirtyX0 = std::min(pg.dirtyX0, px);
            pg.dirtyY0 = std::min(pg.dirtyY0, py);
            pg.dirtyX1 = std::max(pg.dirtyX1, px + w);
            pg.dirtyY1 = std::max(pg.dirtyY1, py + h);
        }
        // The quad is in ems relative to the pen point on the baseline, y up. A yoff of -30 with h
        // 40 puts the top at 30 and the bottom at -10, each divided by kBaseSize.
        const float inv = 1.0f / kPageSize, em = 1.0f / kBaseSize;
        g.page = page;
        g.u0 = px * inv;
        g.v0 = py * inv;
        g.u1 = (px + w) * inv;
        g.v1 = (py + h) * inv;
        g.x0 = xoff * em;
        g.x1 = (xoff + w) * em;
        g.y0 = -(yoff + h) * em;  // bottom (the bitmap's y grows downwards)
        g.y1 = -yoff * em;        // top
    }
    FreeField(sdf);
    return glyphs_.emplace(key, g).first->second;
}

unsigned char* GlyphAtlas::Rasterise(const FontFace* face, int glyph, int& w, int& h, int& xoff, int& yoff) {
    // stb_truetype returns null for a glyph without an outline before it writes these, so they
    // start at 0.
    w = h = xoff = yoff = 0;
    float scale = stbtt_ScaleForMappingEmToPixels(face->info(), static_cast<float>(kBaseSize));
    // The outline lies at value 128 and the field drops by 128 / kSpread per pixel outwards,
    // reaching 0 at kSpread pixels; halfway there it is 64. Inside it rises to at most 255.
    // kSpread is also the padding, so the whole fade fits in the bitmap.
    return stbtt_GetGlyphSDF(face->info(), scale, glyph, kSpread, 128, 128.0f / kSpread, &w, &h, &xoff, &yoff);
}

void GlyphAtlas::FreeField(unsigned char* pixels) {
    if (pixels) stbtt_FreeSDF(pixels, nullptr);
}

}  // namespace eng
