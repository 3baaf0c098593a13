#pragma once
// Pictures for images: a PNG from the asset folder, or one of the built-in shapes that draw
// crisp at any size without art ("@RoundedRect", "@Circle", "@White").
//
// In content a sprite is written by resource name: "sprite": "Icons/Coin" loads
// assets/Icons/Coin.png (the name is checked like every resource name). A name that does not
// load stops the load with the file and JSON path.
//
// A loaded picture keeps its file's bytes and is decoded when first drawn: a screen holds many
// pictures it may never show (the shop's knives), and a scene load should not pay for them. The
// load checks the file's header (a file that is no picture, or has no size, still stops the
// load); a body that turns out damaged when drawn is said once in the log and drawn white. Once
// the interface renderer has its copy the decoded pixels go again; a new context decodes anew.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Registry.h"

namespace eng {

class Sprite {
public:
    enum class Kind { Texture, White, RoundedRect, Circle };

    Kind kind = Kind::White;
    std::string name;
    int width = 0, height = 0;  // pixels (textures only)

    // RGBA8, premultiplied alpha, top row first; decoded now if it is not at hand (empty when the
    // file no longer decodes).
    const std::vector<uint8_t>& pixels() const;
    // Lets the decoded pixels go when they can be decoded again (a picture made by code keeps them).
    void DropPixels() const;
    bool decoded() const { return !pixels_.empty(); }

    ~Sprite();

    // Cached per file; null with a reason in `error` (or a log line) when it does not load.
    static std::shared_ptr<const Sprite> Load(std::string_view name, std::string* error = nullptr);
    // A picture made by code (icons drawn at start-up, tests). `rgba` is straight alpha.
    static std::shared_ptr<const Sprite> FromPixels(std::string name, int width, int height,
                                                    const std::vector<uint8_t>& rgba);
    static std::shared_ptr<const Sprite> Builtin(Kind kind);
    // Drops cached pictures nobody holds (hooked into Resources::UnloadUnused).
    static void UnloadUnused();
    static size_t CachedCount();

    bool isShape() const { return kind == Kind::RoundedRect || kind == Kind::Circle; }
    float aspect() const { return (width > 0 && height > 0) ? static_cast<float>(width) / height : 1.0f; }

    // The GPU copy, made and owned by the interface renderer.
    mutable uint32_t texture = 0;
    // The renderer registers how a sprite's texture is released when the sprite goes.
    static void SetTextureReleaser(void (*release)(const Sprite*));

private:
    mutable std::vector<uint8_t> pixels_;
    mutable std::vector<uint8_t> encoded_;  // the file, for pictures loaded from one
};

using SpritePtr = std::shared_ptr<const Sprite>;

template <>
struct FieldCodec<SpritePtr> {
    static void Read(const Json& j, SpritePtr& out, LoadContext& ctx, const std::string& path);
};

}  // namespace eng
