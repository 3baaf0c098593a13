#include "engine/render/MeshRenderer.h"

#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/render/MeshFilter.h"

namespace eng {

ENG_COMPONENT(MeshRenderer);

namespace {
std::vector<MeshRenderer*>& List() {
    static std::vector<MeshRenderer*> list;
    return list;
}
}  // namespace

MeshRenderer::~MeshRenderer() { Unlist(); }

void MeshRenderer::Describe(Describer& d) {
    d.field("material", sharedMaterial);
    d.field("castShadows", castShadows);
    d.field("receiveShadows", receiveShadows);
}

namespace {
// Copies a renderer let go of while something else still held them (a piece cut from a band
// that has not made its own copy yet): the next renderer that needs a copy writes over one that
// nobody holds any more instead of allocating another. Game thread only, like material().
constexpr size_t kSpareCopies = 64;
std::vector<std::shared_ptr<Material>>& SpareCopies() {
    static auto* spares = [] {
        auto* v = new std::vector<std::shared_ptr<Material>>;
        v->reserve(kSpareCopies);
        return v;
    }();
    return *spares;
}
}  // namespace

Material* MeshRenderer::material() {
    if (hasInstance()) return instance_.get();
    const std::shared_ptr<Material>& source = sharedMaterial ? sharedMaterial : Material::Default();
    static constexpr std::string_view kSuffix = " (Instance)";
    // A pooled piece takes a new band's material on every cut: the copy it made last time is
    // written over when nobody else took it, instead of allocating another.
    if (instance_ && instance_.use_count() > 1) {
        std::vector<std::shared_ptr<Material>>& spares = SpareCopies();
        std::shared_ptr<Material> held = std::move(instance_);
        for (std::shared_ptr<Material>& spare : spares)
            if (spare.use_count() == 1) {
                instance_ = std::move(spare);
                spare = std::move(held);
                break;
            }
        if (held && spares.size() < kSpareCopies) spares.push_back(std::move(held));
    }
    if (instance_ && instance_.use_count() == 1) {
        // Room for the longer names a later band may bring, so the copy fits where it is.
        if (size_t need = source->name.size() + kSuffix.size(); instance_->name.capacity() < need)
            instance_->name.reserve(need + 16);
        *instance_ = *source;
    } else {
        instance_ = std::make_shared<Material>(*source);
        instance_->name.reserve(instance_->name.size() + kSuffix.size() + 16);
    }
    instance_->name += kSuffix;
    sharedMaterial = instance_;
    return instance_.get();
}

void MeshRenderer::SetMaterial(Material* m) { SetMaterial(Material::Share(m)); }

void MeshRenderer::SetMaterial(std::shared_ptr<Material> m) {
    // The old copy stays with this renderer (hasInstance() is false now) for material() to reuse.
    sharedMaterial = std::move(m);
}

MeshFilter* MeshRenderer::filter() {
    if (!filter_) filter_ = gameObject ? gameObject->GetComponent<MeshFilter>() : nullptr;
    return filter_;
}

BoundingBox MeshRenderer::worldBounds() {
    MeshFilter* f = filter();
    if (!f) return {transform->position(), {}};
    const BoundingBox& b = f->sharedMesh()->bounds();
    const Mat4& m = transform->localToWorldMatrix();
    Vec3 c = m.MultiplyPoint3x4(b.center);
    // Extents of a rotated box: each world axis takes the absolute rows of the matrix.
    Vec3 e{
        std::fabs(m.at(0, 0)) * b.extents.x + std::fabs(m.at(0, 1)) * b.extents.y + std::fabs(m.at(0, 2)) * b.extents.z,
        std::fabs(m.at(1, 0)) * b.extents.x + std::fabs(m.at(1, 1)) * b.extents.y + std::fabs(m.at(1, 2)) * b.extents.z,
        std::fabs(m.at(2, 0)) * b.extents.x + std::fabs(m.at(2, 1)) * b.extents.y +
            std::fabs(m.at(2, 2)) * b.extents.z};
    return {c, e};
}

std::span<MeshRenderer* const> MeshRenderer::All() { return List(); }

void MeshRenderer::OnEnable() {
    if (listIndex_ >= 0) return;
    listIndex_ = static_cast<int>(List().size());
    List().push_back(this);
}

void MeshRenderer::OnDisable() { Unlist(); }
void MeshRenderer::OnDestroy() { Unlist(); }

void MeshRenderer::Unlist() {
    if (listIndex_ < 0) return;
    auto& list = List();
    // Keep the order (draw order of equal keys follows it): erase, then renumber the tail.
    list.erase(list.begin() + listIndex_);
    for (size_t i = static_cast<size_t>(listIndex_); i < list.size(); ++i) list[i]->listIndex_ = static_cast<int>(i);
    listIndex_ = -1;
}

}  // namespace eng
