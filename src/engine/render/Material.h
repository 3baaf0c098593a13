#pragma once
// How a surface looks: a name, a colour, an optional texture and a few shading numbers.
//
// Named materials live in assets/materials/<Name>.json and are shared: every reference to
// "BandRed" in content is the same Material. Content may also write a material inline:
//   "material": "BandRed"
//   "material": {"name": "Fruit", "color": "#FF9A3C", "shininess": 40}
// Colours are sRGB as written; the renderer converts them to linear light once per draw.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Enum.h"
#include "engine/core/Math.h"
#include "engine/core/Registry.h"
#include "engine/render/Texture.h"

namespace eng {

// A faint pattern in the surface's own colour, laid out in its texture coordinates.
ENG_ENUM(SurfacePattern, None, Dots, Stripes, Diamonds)

class Material : public std::enable_shared_from_this<Material> {
public:
    std::string name = "Material";
    Color color{1, 1, 1, 1};
    std::shared_ptr<Texture> mainTexture;  // multiplied with `color`
    Color emission{0, 0, 0, 1};            // added light, sRGB
    float shininess = 32.0f;               // specular exponent
    float specular = 0.25f;                // specular strength, 0 for matte
    bool transparent = false;              // blended, drawn back to front (also when color.a < 1)
    bool doubleSided = false;              // no back-face culling (quads, leaves)
    bool unlit = false;                    // colour as is, no light or shadow
    // A rim of the sun's light along the outline, so an object stands off a busy backdrop.
    float rim = 0.0f;
    SurfacePattern pattern = SurfacePattern::None;
    float patternStrength = 0.06f;  // how much darker the marks are
    Vec2 patternScale{8, 8};        // marks across and along the texture

    Material() = default;
    explicit Material(std::string n, Color c = {1, 1, 1, 1}) : name(std::move(n)), color(c) {}
    // Copies carry every setting; the copy is a new, separately owned material (a copied
    // enable_shared_from_this starts unowned).
    Material(const Material&) = default;
    Material& operator=(const Material&) = default;

    void Describe(Describer& d);
    bool blended() const { return transparent || color.a < 0.999f; }
    // Marks to draw: a pattern at some strength.
    bool patterned() const { return pattern != SurfacePattern::None && patternStrength > 0; }

    // The shared material of assets/materials/<name>.json; null with the reason in `error`.
    static std::shared_ptr<Material> Load(std::string_view name, std::string& error);
    // The material of renderers that have none: a light neutral grey.
    static const std::shared_ptr<Material>& Default();
    // Shared ownership of `m`: the same object when something already shares it, else a copy.
    static std::shared_ptr<Material> Share(Material* m);
};

template <>
struct FieldCodec<std::shared_ptr<Material>> {
    static void Read(const Json& j, std::shared_ptr<Material>& out, LoadContext& ctx, const std::string& path);
};

// sRGB encoded channel to linear light, and back.
float SrgbToLinear(float c);
float LinearToSrgb(float c);
Color SrgbToLinear(Color c);

}  // namespace eng
