/*
 * Decides a cut from its three arguments alone, keeping no state. The gun test comes first and so
 * overrides the tag.
 */
#include "game/cutting/CutRule.h"

namespace twang {

CutAction CutFor(KnifeType knife, std::string_view tag, CutRotation stroke) {
    if (knife == KnifeType::Gun) return CutAction::None;
    bool heavy = knife == KnifeType::Heavy;
    if (tag == "Vertical")
        return heavy || stroke == CutRotation::Horizontal ? CutAction::VerticalPiece : CutAction::None;
    if (tag == "Horizontal")
        return heavy || stroke == CutRotation::Vertical ? CutAction::HorizontalPiece : CutAction::None;
    // The stroke plays no part from here on, for light and heavy blades alike.
    if (tag == "Diagonal") return CutAction::RandomPiece;
    if (tag == "Balloon") return CutAction::Balloon;
    return CutAction::None;
}

}  // namespace twang
