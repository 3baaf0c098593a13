/*
 * Keeps one live generation number, issued from a counter that starts at 1, so 0 can stand for no
 * live context.
 */
#include "engine/render/Gpu.h"

#include <SDL.h>

namespace eng::gpu {

namespace {
uint32_t gLive = 0;
uint32_t gNext = 1;
}  // namespace

uint32_t LiveGeneration() { return gLive; }

uint32_t BeginGeneration() {
    gLive = gNext++;
    return gLive;
}

void EndGeneration(uint32_t generation) {
    // Ending an older generation leaves a newer live one in place.
    if (gLive == generation) gLive = 0;
}

bool Usable(uint32_t generation) {
    return generation != 0 && generation == gLive && SDL_GL_GetCurrentContext() != nullptr;
}

}  // namespace eng::gpu
