/*
 * Default for roles without their own sequence: it finishes at once.
 */
#include "game/shared/CutRoles.h"

namespace twang {

eng::Sequence KnifeHapticsRole::ContinusHaptics() { co_return; }

}  // namespace twang
