#pragma once
// Draws its object's MeshFilter with a material.
//
// `sharedMaterial` is the material as assigned (often shared by many renderers). Reading
// `material()` gives this renderer its own copy, named "<name> (Instance)", made on the first
// read and returned again afterwards, so changing its colour touches only this object. A copy
// handed to another renderer is, for that renderer, just a shared material: reading its
// material() copies again, "<name> (Instance) (Instance)". The game compares materials by these
// names.
#include <memory>
#include <span>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/MeshData.h"

namespace eng {

class Describer;

class MeshFilter;

class MeshRenderer : public Component {
public:
    std::shared_ptr<Material> sharedMaterial;
    bool castShadows = true;
    bool receiveShadows = true;

    ~MeshRenderer() override;
    void Describe(Describer& d);

    // This renderer's own copy of its material (see above). Never null: a renderer without a
    // material gets a copy of the default one.
    Material* material();
    // Assigns `m` as the material; the next material() read copies it unless `m` already is
    // this renderer's own copy.
    void SetMaterial(Material* m);
    void SetMaterial(std::shared_ptr<Material> m);
    void SetSharedMaterial(std::shared_ptr<Material> m) { SetMaterial(std::move(m)); }
    // True once material() made this renderer's own copy, and it is still the one assigned.
    bool hasInstance() const { return instance_ && instance_ == sharedMaterial; }

    // The sibling filter (looked up once, then kept until that filter goes).
    MeshFilter* filter();
    void ForgetFilter(const MeshFilter* f) {
        if (filter_ == f) filter_ = nullptr;
    }
    // World-space box around the drawn mesh.
    BoundingBox worldBounds();

    // Renderers that are enabled on active objects, in the order they became so.
    static std::span<MeshRenderer* const> All();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    // A pooled piece waits with its own copy already made (not yet assigned), so its first
    // material() read in play writes over it instead of allocating.
    void OnDespawn() override;

private:
    void Unlist();
    std::shared_ptr<Material> instance_;
    MeshFilter* filter_ = nullptr;
    int listIndex_ = -1;
};

}  // namespace eng
