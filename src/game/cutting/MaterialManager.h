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
    // Coins a cut gold band adds to the coins collected in its level: the later levels, which
    // carry more gold, pay more through their content while the level reward stays 20 plus the
    // coins collected.
    int goldCoins = 0;

    void Describe(eng::Describer& d);
    void Awake() override;
    void OnDestroy() override;

    // Counts a colour mission for every list entry `mat` was copied from.
    void CheckBandColor(const eng::Material* mat);
    // True when `mat` was copied from a material of the gold list.
    bool IsGold(const eng::Material* mat) const;

    // How a cut piece's material is named after its two hand-overs (read from the band, then
    // read from the piece): "<name> (Instance) (Instance)".
    static bool IsPieceOf(const eng::Material& listed, const eng::Material& piece);
};

}  // namespace twang
