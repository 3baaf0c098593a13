/*
 * Turns a PNG in the asset folder, or pixels handed over by the caller, into a shared RGBA texture
 * in memory. Load checks the name, resolves it to a file and looks in a cache before it reads and
 * decodes; the content codec goes through the same path. No upload happens here, only the release
 * of the GL texture.
 */
#include "engine/render/Texture.h"

#include <stb_image.h>

#include <unordered_map>

#include "engine/platform/Files.h"
#include "engine/platform/Gl.h"
#include "engine/render/Gpu.h"
#include "engine/scene/Resources.h"

namespace eng {

namespace {
// Weak pointers let a texture die with its last user. Access is not locked, so loads must not run
// on several threads at once.
std::unordered_map<std::string, std::weak_ptr<Texture>>& Cache() {
    static std::unordered_map<std::string, std::weak_ptr<Texture>> cache;
    return cache;
}

bool EndsWith(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}
}  // namespace

Texture::~Texture() { ReleaseGpu(); }

void Texture::ReleaseGpu() {
    // GL ids belong to a context: after that is gone, the same number may name another texture.
    if (gpu.id && gpu::Usable(gpu.generation)) glDeleteTextures(1, &gpu.id);
    gpu = {};
}

std::shared_ptr<Texture> Texture::FromPixels(std::string name, int width, int height, std::vector<uint8_t> rgba) {
    // A 2 by 3 picture must bring exactly 24 bytes.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
        return nullptr;
    auto t = std::make_shared<Texture>();
    t->name = std::move(name);
    t->width = width;
    t->height = height;
    t->pixels = std::move(rgba);
    return t;
}

std::shared_ptr<Texture> Texture::Load(std::string_view name, std::string& error) {
    std::string why = Resources::ValidateName(name);
    if (!why.empty()) {
        error = "texture \"" + std::string(name) + "\": " + why;
        return nullptr;
    }
    if (!EndsWith(name, ".png")) {
        error = "texture \"" + std::string(name) + "\": expected a .png file";
        return nullptr;
    }
    auto file = Resources::FileFor(name, "");
    if (file.empty()) {
        error = "texture \"" + std::string(name) + "\": outside the asset folder";
        return nullptr;
    }
    std::string key = file.string();
    auto& cache = Cache();
    // While somebody holds the texture, a changed file is not read again.
    if (auto it = cache.find(key); it != cache.end())
        if (auto t = it->second.lock()) return t;
    std::vector<uint8_t> bytes;
    if (!platform::ReadFile(file, bytes)) {
        error = "texture \"" + std::string(name) + "\" not found";
        return nullptr;
    }
    int w = 0, h = 0, channels = 0;
    // The final 4 asks for RGBA whatever the file holds; `channels` receives the file's own count.
    unsigned char* px = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (!px) {
        error = "texture \"" + std::string(name) +
                "\": " + (stbi_failure_reason() ? stbi_failure_reason() : "cannot decode");
        return nullptr;
    }
    auto t = std::make_shared<Texture>();
    t->name = std::string(name);
    t->width = w;
    t->height = h;
    t->pixels.assign(px, px + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(px);
    cache[key] = t;
    // Sweeps out entries whose textures have died; `t` keeps the new one alive through it.
    std::erase_if(cache, [](const auto& e) { return e.second.expired(); });
    return t;
}

void FieldCodec<std::shared_ptr<Texture>>::Read(const Json& j, std::shared_ptr<Texture>& out, LoadContext& ctx,
                                                const std::string& path) {
    out.reset();
    if (j.is_null()) return;
    if (!j.is_string()) ctx.Fail(path, "expected a texture path, found " + JsonKindName(j));
    std::string error;
    out = Texture::Load(j.get<std::string>(), error);
    if (!out) ctx.Fail(path, error);
}

}  // namespace eng
