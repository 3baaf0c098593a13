#pragma once
// A cut piece of band: it arcs from the cut to the ground, settles with a curl, and goes back to
// the pool. Its flight also counts the cut towards the missions.
#include "engine/core/Component.h"
#include "engine/time/Sequence.h"
#include "game/cutting/BandFlight.h"
#include "game/shared/CutRotation.h"

namespace eng {
class Describer;
class Material;
class MeshRenderer;
}  // namespace eng

namespace twang {

class BandTail;

class Band : public eng::Component {
public:
    float groundLevel = 0;
    float distance = 0;
    float height = 1;
    float waveLength = 1;
    float time = 0.1f;
    CutRotation currentAxis = CutRotation::Horizontal;

    void Describe(eng::Describer& d);
    void Update() override;
    // A new piece (Awake) and a pooled one handed out again (OnSpawn) are both made at the cut.
    void Awake() override;
    void OnSpawn() override;
    // Waiting in the pool, the piece is made ready for its landing's squash tween.
    void OnDespawn() override;

    // The piece's band takes `mat` (the cut band's material).
    void ChangeMaterial(eng::Material* mat);
    eng::Sequence Parabola(float height, float duration);

    // The second child's renderer, which carries the band's colour.
    eng::MeshRenderer* bandRenderer() const;
    // The first child's bend (the piece's tail).
    BandTail* tail() const;
    bool flying() const { return started_; }

private:
    bool started_ = false;
    // LEVELCOUNT when the band was cut (the piece's spawn): the win that last cut decides has
    // counted the level before the piece's first frame.
    int cutLevelCount_ = 0;
};

}  // namespace twang
