/*
 * Registers the probe component with the engine, from one source file.
 */
#include "UiFixture.h"

using uitest::UiProbe;
ENG_COMPONENT(UiProbe);
