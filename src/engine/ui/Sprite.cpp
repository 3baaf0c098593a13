/*
 * Turns picture names into shared sprites and decodes their pixels only when asked. Load reads the
 * file but takes just the size from its header, keeping the encoded bytes; pixels() decodes them
 * later into premultiplied RGBA. DropPixels can free that copy because the bytes can be decoded
 * again. The cache holds one reference to each loaded file's sprite, which UnloadUnused gives up
 * once no one else has any.
 */
#include "engine/ui/Sprite.h"

#include <stb_image.h>

#include <limits>
#include <map>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/scene/Resources.h"

namespace eng {

namespace {
// Stays null until SetTextureReleaser is called; until then the destructor skips the call.
void (*gRelease)(const Sprite*) = nullptr;

std::map<std::string, SpritePtr>& Cache() {
    static std::map<std::string, SpritePtr> cache;
    return cache;
}

bool gHooked = false;

void Premultiply(std::vector<uint8_t>& px) {
    for (size_t i = 0; i + 3 < px.size(); i += 4) {
        unsigned a = px[i + 3];
        // Adding 127 rounds to the nearest value: 200 at alpha 128 becomes 25727 / 255 = 100, and
        // alpha 255 changes nothing. A buffer must pass through here once only, or its colours
        // darken again.
        for (int k = 0; k < 3; ++k) px[i + k] = static_cast<uint8_t>((px[i + k] * a + 127) / 255);
    }
}
}  // namespace

Sprite::~Sprite() {
    if (texture && gRelease) gRelease(this);
}

void Sprite::SetTextureReleaser(void (*release)(const Sprite*)) { gRelease = release; }

SpritePtr Sprite::Builtin(Kind kind) {
    // Held here and not in the cache, so UnloadUnused does not touch them. A request for
    // Kind::Texture falls through to white.
    static SpritePtr white, rounded, circle;
    SpritePtr* slot = kind == Kind::RoundedRect ? &rounded : kind == Kind::Circle ? &circle : &white;
    if (!*slot) {
        auto s = std::make_shared<Sprite>();
        s->kind = kind == Kind::Texture ? Kind::White : kind;
        s->name = kind == Kind::RoundedRect ? "@RoundedRect" : kind == Kind::Circle ? "@Circle" : "@White";
        *slot = s;
    }
    return *slot;
}

SpritePtr Sprite::FromPixels(std::string name, int width, int height, const std::vector<uint8_t>& rgba) {
    // The cast makes the whole product a size_t, so large sizes do not overflow int. A 2 x 2
    // picture needs exactly 16 bytes.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4) return nullptr;
    auto s = std::make_shared<Sprite>();
    s->kind = Kind::Texture;
    s->name = std::move(name);
    s->width = width;
    s->height = height;
    // No encoded bytes are set, so DropPixels leaves these pixels alone: they could not be
    // rebuilt.
    s->pixels_ = rgba;
    Premultiply(s->pixels_);
    return s;
}

SpritePtr Sprite::Load(std::string_view name, std::string* error) {
    auto fail = [&](const std::string& why) -> SpritePtr {
        if (error)
            *error = why;
        else
            log::Error("picture \"{}\": {}", std::string(name), why);
        return nullptr;
    };
    if (name == "@White") return Builtin(Kind::White);
    if (name == "@RoundedRect") return Builtin(Kind::RoundedRect);
    if (name == "@Circle") return Builtin(Kind::Circle);
    if (std::string why = Resources::ValidateName(name); !why.empty()) return fail(why);
    std::filesystem::path file = Resources::FileFor(name, ".png");
    if (file.empty()) return fail("not a valid resource name");
    // Keyed by the file, not the name: tests and tools switch asset folders.
    std::string key = file.string();
    // A hit skips the disk, so a changed file is noticed only after its sprite has been unloaded.
    // Failures are not stored, and the next call tries the file again.
    if (auto it = Cache().find(key); it != Cache().end()) return it->second;
    std::vector<uint8_t> bytes;
    if (!platform::ReadFile(file, bytes)) return fail("no file " + file.string());
    int w = 0, h = 0, n = 0;
    // stb_image takes the length as an int, so the size is checked before the cast.
    if (bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max()) ||
        !stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n) || w <= 0 || h <= 0)
        return fail(std::string("not a readable PNG (") + stbi_failure_reason() + ")");
    auto s = std::make_shared<Sprite>();
    s->kind = Kind::Texture;
    s->name = std::string(name);
    s->width = w;
    s->height = h;
    s->encoded_ = std::move(bytes);
    if (!gHooked) {
        gHooked = true;
        Resources::AddUnloadHook([] { Sprite::UnloadUnused(); });
    }
    Cache()[key] = s;
    return s;
}

const std::vector<uint8_t>& Sprite::pixels() const {
    if (!pixels_.empty() || encoded_.empty()) return pixels_;
    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load_from_memory(encoded_.data(), static_cast<int>(encoded_.size()), &w, &h, &n, 4);
    if (!data || w != width || h != height) {
        // Said once: the next draw of a damaged picture finds it marked.
        log::Error("picture \"{}\": not a readable PNG ({}); drawn white", name,
                   data ? "size changed" : stbi_failure_reason());
        if (data) stbi_image_free(data);
        // With both buffers empty, later calls return at the first test instead of decoding again.
        encoded_.clear();
        return pixels_;
    }
    pixels_.assign(data, data + static_cast<size_t>(w) * h * 4);
    stbi_image_free(data);
    Premultiply(pixels_);
    return pixels_;
}

void Sprite::DropPixels() const {
    if (encoded_.empty()) return;
    // Swapping with an empty vector frees the memory, where clear() would keep the capacity. A
    // reference obtained from pixels() sees an empty vector afterwards.
    std::vector<uint8_t>().swap(pixels_);
}

void Sprite::UnloadUnused() {
    for (auto it = Cache().begin(); it != Cache().end();) {
        // A count of one means the cache is the only owner.
        if (it->second.use_count() == 1)
            it = Cache().erase(it);
        else
            ++it;
    }
}

size_t Sprite::CachedCount() { return Cache().size(); }

void FieldCodec<SpritePtr>::Read(const Json& j, SpritePtr& out, LoadContext& ctx, const std::string& path) {
    if (j.is_null()) {
        out = nullptr;
        return;
    }
    if (!j.is_string()) ctx.Fail(path, "expected a picture name, found " + JsonKindName(j));
    std::string error;
    // Passing `error` keeps Load from logging, so the failure is reported through the context with
    // its path.
    out = Sprite::Load(j.get<std::string>(), &error);
    if (!out) ctx.Fail(path, "picture \"" + j.get<std::string>() + "\": " + error);
}

}  // namespace eng
