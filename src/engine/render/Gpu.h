#pragma once
// Which GL context GPU objects belong to. A renderer with a live context sets the generation;
// meshes and textures remember the generation they were uploaded under and only touch GL when it
// is still the live one, so objects that outlive the context (a cache, a test's teardown order)
// are simply forgotten instead of being deleted through a dead context.
#include <cstdint>

namespace eng::gpu {

// 0 while no renderer holds a context.
uint32_t LiveGeneration();
// A renderer took a new context: returns its generation.
uint32_t BeginGeneration();
// The renderer's context is going away.
void EndGeneration(uint32_t generation);
// True when `generation` is the live one and its context is current on this thread.
bool Usable(uint32_t generation);

}  // namespace eng::gpu
