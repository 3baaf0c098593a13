#include "engine/render/MeshFilter.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <unordered_map>

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/render/MeshRenderer.h"

namespace eng {

ENG_COMPONENT(MeshFilter);

void MeshFilter::Describe(Describer& d) {
    shape.Describe(d);
    d.field("bendRange", bendRange);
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

void MeshFilter::Awake() {
    // A strip finds its resting mesh when it is made (a pool's spare among them), not the first
    // time it is handed out and straightened.
    if (shape.primitive == PrimitiveType::BandStrip) RestStrip();
}

void MeshFilter::OnDestroy() {
    // Renderers keep a pointer to their filter; it must not outlive this one.
    std::vector<MeshRenderer*> renderers;
    gameObject->GetComponents(renderers);
    for (MeshRenderer* r : renderers) r->ForgetFilter(this);
}

namespace {

// Bends are drawn in steps of this many degrees: finer than the eye tells on a strip a few
// centimetres long, coarse enough that a run needs a few hundred strips at most.
constexpr float kBendStep = 1.0f;
// Strips nobody draws are let go once more than this many steps have been built.
constexpr size_t kKeepUnusedSteps = 512;
// Steps of a strip's range built ahead each time a strip of that shape bends.
constexpr int kStepsAheadPerBend = 4;

struct StepKey {
    float length, width, thickness, arc;
    int segments;
    int step;
    bool operator==(const StepKey&) const = default;
};
struct StepHash {
    size_t operator()(const StepKey& k) const {
        size_t h = std::hash<int>()(k.step) ^ (std::hash<int>()(k.segments) << 1);
        for (float f : {k.length, k.width, k.thickness, k.arc}) h = h * 31 + std::hash<float>()(f);
        return h;
    }
};

StepKey KeyOf(const PrimitiveShape& shape, int step) {
    BandStripShape s = shape.Strip();
    return {s.length, s.width, s.thickness, s.arc, s.segments, step};
}

// Every bent strip of the run, by shape and step, shared by all the pieces bent alike.
std::unordered_map<StepKey, std::shared_ptr<Mesh>, StepHash>& Steps() {
    static std::unordered_map<StepKey, std::shared_ptr<Mesh>, StepHash> steps;
    return steps;
}

std::shared_ptr<Mesh> BentStrip(const PrimitiveShape& shape, int step) {
    auto& steps = Steps();
    StepKey key = KeyOf(shape, step);
    if (auto it = steps.find(key); it != steps.end()) return it->second;
    if (steps.size() >= kKeepUnusedSteps)
        std::erase_if(steps, [](const auto& kv) { return kv.second.use_count() == 1; });
    PrimitiveShape bent = shape;
    bent.bend = static_cast<float>(step) * kBendStep;
    auto mesh = std::make_shared<Mesh>(bent.Build(), "BandStrip (bent)");
    steps.emplace(key, mesh);
    return mesh;
}

// The steps of a shape's range built so far, in order from -range to +range, held here so they
// are never let go as unused.
struct Ahead {
    int next = 0;
    bool started = false;
    std::vector<std::shared_ptr<Mesh>> held;
};

void BuildAhead(const PrimitiveShape& shape, float rangeDegrees) {
    static std::unordered_map<StepKey, Ahead, StepHash> ahead;
    const int last = static_cast<int>(std::clamp(std::floor(rangeDegrees / kBendStep), 0.0f, 100000.0f));
    Ahead& a = ahead[KeyOf(shape, last)];
    if (!a.started) {
        a.started = true;
        a.next = -last;
        a.held.reserve(static_cast<size_t>(2 * last));
    }
    for (int built = 0; built < kStepsAheadPerBend && a.next <= last; ++a.next) {
        if (a.next == 0) continue;  // the resting strip is the shape's own
        bool had = Steps().count(KeyOf(shape, a.next)) != 0;
        a.held.push_back(BentStrip(shape, a.next));
        built += had ? 0 : 1;
    }
}

}  // namespace

const std::shared_ptr<Mesh>& MeshFilter::RestStrip() {
    // Kept by the filter, so a piece settling back to rest neither names the shape again nor
    // rebuilds a strip the last unbent piece let go.
    const PrimitiveShape& r = restShape_;
    bool same = rest_ && r.length == shape.length && r.width == shape.width && r.thickness == shape.thickness &&
                r.arc == shape.arc && r.segments == shape.segments;
    if (!same) {
        restShape_ = shape;
        restShape_.bend = 0;
        rest_ = Mesh::Primitive(restShape_);
    }
    return rest_;
}

void MeshFilter::SetBend(float degrees) {
    if (shape.primitive != PrimitiveType::BandStrip) return;
    if (degrees == shape.bend && mesh_) return;
    shape.bend = degrees;
    float steps = std::isfinite(degrees) ? std::round(degrees / kBendStep) : 0.0f;
    int step = static_cast<int>(std::clamp(steps, -100000.0f, 100000.0f));
    if (mesh_ && own_ && step == step_) return;
    // A piece curling every frame swaps between pre-built strips; nothing is rebuilt once its
    // steps exist, and the strip at rest stays the one every unbent piece shares.
    std::shared_ptr<Mesh> next = step == 0 ? RestStrip() : BentStrip(shape, step);
    if (bendRange > 0 && step != 0) BuildAhead(shape, bendRange);
    step_ = step;
    own_ = true;
    if (next == mesh_) return;
    mesh_ = std::move(next);
    ++replaced_;
}

}  // namespace eng
