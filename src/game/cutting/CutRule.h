#pragma once
// Which knife cuts which band on which stroke. The knife's drag pass and the level bot both ask
// this, so a player and the bot can never disagree about what a stroke does.
#include <string_view>

#include "game/shared/CutRotation.h"
#include "game/shared/KnifeTypes.h"

namespace twang {

// What the blade does to a tagged object it sweeps over.
enum class CutAction {
    None,             // the stroke passes over it
    VerticalPiece,    // a "Vertical" band: swapped for its vertical flying piece
    HorizontalPiece,  // a "Horizontal" band: swapped for its horizontal flying piece
    RandomPiece,      // a "Diagonal" band: a piece of either kind
    Balloon,          // a "Balloon": a piece of either kind and a burst
};

// `stroke` is the axis the drag moved along last. A light blade cuts only across a band (a
// sideways stroke through a vertical band, an up-or-down one through a horizontal band), a
// heavy one cuts either way, and a gun's blade cuts nothing: its shots do. Diagonal bands and
// balloons give way to any blade on any stroke. Untagged objects are never cut.
CutAction CutFor(KnifeType knife, std::string_view tag, CutRotation stroke);

inline bool Cuts(KnifeType knife, std::string_view tag, CutRotation stroke) {
    return CutFor(knife, tag, stroke) != CutAction::None;
}

// What a gun's shot cuts when it is the first thing the shot meets: every band and balloon.
inline bool ShotCuts(std::string_view tag) {
    return tag == "Horizontal" || tag == "Vertical" || tag == "Diagonal" || tag == "Balloon";
}

}  // namespace twang
