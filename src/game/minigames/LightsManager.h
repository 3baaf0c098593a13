#pragma once
// Lights: wires run from a battery to bulbs, and faulty (frayed) bands lie among them. Every wire
// band cut lights its bulb; cutting them all wins. Cutting a faulty band throws a spark and
// loses, however many bulbs are already lit.
#include <vector>

#include "game/minigames/BandPuzzle.h"

namespace twang {

class LightsManager : public BandPuzzle {
public:
    static inline LightsManager* instance = nullptr;

    std::vector<eng::SceneObject*> bulbs;
    std::vector<eng::SceneObject*> wireBands;
    std::vector<eng::SceneObject*> faultBands;
    int totalBands = 0;
    int totalFaultBands = 0;
    eng::SceneObject* faultParticle = nullptr;

    void Describe(eng::Describer& d);
    void Awake() override;
    void OnDestroy() override;
    void GetTotalNumberBands() override;

protected:
    Verdict Recount() override;
};

}  // namespace twang
