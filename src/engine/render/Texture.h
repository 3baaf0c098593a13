#pragma once
// An RGBA image for materials, decoded from a PNG under the asset root. Pixels stay in memory
// (rows top to bottom, sRGB like every content colour); the renderer uploads them on first use.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Registry.h"

namespace eng {

class Texture {
public:
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width * height * 4

    Texture() = default;
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // "textures/Fruit.png": the name is checked like every resource name and must stay under
    // the asset root. Cached by file; null with the reason in `error`.
    static std::shared_ptr<Texture> Load(std::string_view name, std::string& error);
    static std::shared_ptr<Texture> FromPixels(std::string name, int width, int height, std::vector<uint8_t> rgba);

    // Call after changing `pixels`.
    void MarkChanged() { ++version_; }
    uint64_t version() const { return version_; }

    struct Gpu {
        uint32_t generation = 0;
        uint64_t version = 0;
        unsigned id = 0;
    };
    Gpu gpu;
    void ReleaseGpu();

private:
    uint64_t version_ = 1;
};

// A texture named in content by its resource path ("textures/Fruit.png"); null for none.
template <>
struct FieldCodec<std::shared_ptr<Texture>> {
    static void Read(const Json& j, std::shared_ptr<Texture>& out, LoadContext& ctx, const std::string& path);
};

}  // namespace eng
