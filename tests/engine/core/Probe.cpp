/*
 * Applies ENG_COMPONENT to Probe in one source file, outside the header.
 */
#include "Probe.h"

namespace probe {
ENG_COMPONENT(Probe);
}
