#pragma once
// Tells the colour of a cut piece for the colour missions. Survives scene loads.
#include <memory>
#include <vector>

#include "engine/core/Component.h"

namespace eng {
class Describer;
class Material;
}  // namespace eng

namespace twang {

class MaterialManager : public eng::Component {
public:
    static inline MaterialManager* instance = nullptr;

    std::vector<std::shared_ptr<eng::Material>> Red, Green, Blue, Gold;

    void Describe(eng::Describer& d);
    void Awake() override;
    void OnDestroy() override;

    // Counts a colour mission for every list entry `mat` was copied from.
    // `levelCount`: LEVELCOUNT at the moment of the cut.
    void CheckBandColor(const eng::Material* mat, int levelCount);

    // How a cut piece's material is named after its two hand-overs (read from the band, then
    // read from the piece): "<name> (Instance) (Instance)".
    static bool IsPieceOf(const eng::Material& listed, const eng::Material& piece);
};

}  // namespace twang
