#include "engine/render/MeshFilter.h"

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/render/MeshRenderer.h"

namespace eng {

ENG_COMPONENT(MeshFilter);

void MeshFilter::Describe(Describer& d) {
    shape.Describe(d);
    if (d.mode() == Describer::Mode::Read) {
        mesh_.reset();
        own_ = false;
    }
}

const std::shared_ptr<Mesh>& MeshFilter::sharedMesh() {
    if (!mesh_) mesh_ = Mesh::Primitive(shape);
    return mesh_;
}

void MeshFilter::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
    mesh_ = mesh ? std::move(mesh) : std::make_shared<Mesh>();
    own_ = false;
    ++replaced_;
}

void MeshFilter::SetShape(const PrimitiveShape& s) {
    shape = s;
    mesh_.reset();
    own_ = false;
    ++replaced_;
}

void MeshFilter::OnDestroy() {
    // Renderers keep a pointer to their filter; it must not outlive this one.
    std::vector<MeshRenderer*> renderers;
    gameObject->GetComponents(renderers);
    for (MeshRenderer* r : renderers) r->ForgetFilter(this);
}

void MeshFilter::SetBend(float degrees) {
    if (shape.primitive != PrimitiveType::BandStrip) return;
    if (degrees == shape.bend && mesh_) return;
    shape.bend = degrees;
    if (!own_) {
        // The shared strip stays as it is for everyone else.
        mesh_ = std::make_shared<Mesh>(shape.Build(), "BandStrip (bent)");
        own_ = true;
        ++replaced_;
        return;
    }
    Primitives::BandStrip(shape.Strip(), mesh_->EditData());
    mesh_->MarkChanged();
}

}  // namespace eng
