#pragma once
// What cutting asks of parts of the play scene that are built after the knife, in the manner of
// game/shared/Roles.h: the part's component derives from the role and the cut reaches it through
// FindRole; a scene without it skips the call.
#include "engine/time/Sequence.h"
#include "game/shared/KnifeTypes.h"
#include "game/shared/MissionType.h"

namespace eng {
class Text;
}

namespace twang {

// Mission counting: every cut piece counts a band (or a balloon) and its colour.
class MissionCountRole {
public:
    virtual ~MissionCountRole() = default;
    // Callers pass the same kind twice (the daily and the normal set count the same events).
    virtual void UpdateMissionCount(MissionType daily, MissionType normal) = 0;
};

// The cut buzz and the bonus knife's announcement.
class KnifeHapticsRole {
public:
    virtual ~KnifeHapticsRole() = default;
    // The current knife's cut style, set whenever the knife changes.
    HapticPreset currentHaptics = HapticPreset::LightImpact;
    virtual void PlayKnifeHaptic() {}
    virtual eng::Sequence ContinusHaptics();
};

// The caption of a mini-game level ("POP THE BALLOONS"), shown by the HUD.
class MiniGameCaptionRole {
public:
    virtual ~MiniGameCaptionRole() = default;
    eng::Text* miniGameText = nullptr;
};

// The manager of a mini-game level. The band bookkeeper hands it the level start and every cut;
// each manager maps these onto its own rules (a pull-the-pin level counts its balls at the
// start, a balloon-cut level checks its balloons on every cut).
class MiniGameRole {
public:
    virtual ~MiniGameRole() = default;
    virtual void GetTotalNumberBands() {}
    virtual void CheckNumberBands() {}
};

}  // namespace twang

namespace twang {

// The tap games of the knife-less levels: the pinata takes a tap as a hit, the shooting level as
// a shot. The knife forwards the taps while it is off.
class TapGameRole {
public:
    virtual ~TapGameRole() = default;
    virtual void BreakPinata() {}
    virtual void Shoot() {}
};

}  // namespace twang
