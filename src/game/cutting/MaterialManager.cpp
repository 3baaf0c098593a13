/*
 * Sorts the material of a cut piece into colours by comparing its name with the materials in four
 * lists. Those lists are filled from content through Describe, and both the mission count and the
 * gold test walk them with the same name match, IsPieceOf. Nothing is changed here by a lookup;
 * the counts live in MissionManager.
 */
#include "game/cutting/MaterialManager.h"

#include <string_view>

#include "engine/core/Instance.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "game/missions/MissionManager.h"

namespace twang {

ENG_COMPONENT(MaterialManager);

void MaterialManager::Describe(eng::Describer& d) {
    d.field("Red", Red);
    d.field("Green", Green);
    d.field("Blue", Blue);
    d.field("Gold", Gold);
    d.field("goldCoins", goldCoins);
}

void MaterialManager::Awake() {
    // Only the first one is kept across loads; a later one takes over for its own scene.
    bool first = instance == nullptr;
    // `first` has to be read before this claim, because the claim fills `instance` and the test
    // would then fail even for the first manager.
    eng::ClaimInstance(instance, this);
    if (first) gameObject->world()->DontDestroyOnLoad(gameObject);
}

void MaterialManager::OnDestroy() { eng::ReleaseInstance(instance, this); }

bool MaterialManager::IsGold(const eng::Material* mat) const {
    if (!mat) return false;
    for (const auto& m : Gold)
        if (m && IsPieceOf(*m, *mat)) return true;
    return false;
}

bool MaterialManager::IsPieceOf(const eng::Material& listed, const eng::Material& piece) {
    static constexpr std::string_view kSuffix = " (Instance) (Instance)";
    const std::string& n = piece.name;
    // The length test comes first, so the substr below cannot start past the end. A listed "Red"
    // needs 3 + 22 = 25 characters: "Red (Instance)" has 14 and fails.
    return n.size() == listed.name.size() + kSuffix.size() && n.compare(0, listed.name.size(), listed.name) == 0 &&
           std::string_view(n).substr(listed.name.size()) == kSuffix;
}

void MaterialManager::CheckBandColor(const eng::Material* mat) {
    MissionManager* missions = MissionManager::instance;
    if (!mat || !missions) return;
    struct List {
        const std::vector<std::shared_ptr<eng::Material>>* materials;
        MissionType mission;
    };
    // Holds pointers to the lists, so a cut copies no vectors.
    const List lists[] = {{&Red, MissionType::RedBand},
                          {&Green, MissionType::GreenBand},
                          {&Blue, MissionType::BlueBand},
                          {&Gold, MissionType::Gold}};
    // Every entry counts: a material listed twice counts twice.
    for (const List& l : lists)
        for (const auto& m : *l.materials)
            if (m && IsPieceOf(*m, *mat)) missions->UpdateMissionCount(l.mission, l.mission);
}

}  // namespace twang
