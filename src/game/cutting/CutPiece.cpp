/*
 * Registers the component and describes its one template field.
 */
#include "game/cutting/CutPiece.h"

#include "engine/core/Registry.h"

namespace twang {

ENG_COMPONENT(CutPiece);

void CutPiece::Describe(eng::Describer& d) { d.field("piece", piece); }

}  // namespace twang
