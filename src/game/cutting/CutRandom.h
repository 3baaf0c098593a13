#pragma once
// The random draws of the cut: piece choice, landing spot, bend. One generator for the whole
// game side of cutting, seeded once, so a headless run with the same input plays the same way.
#include <cstdint>

namespace twang {

// A whole number in [minInclusive, maxExclusive); minInclusive when the range is empty.
int RandomRange(int minInclusive, int maxExclusive);
// A number in [0, 1].
float RandomValue();
// Restarts the sequence (tests and the level bot use a fixed seed).
void SeedRandom(uint64_t seed);

}  // namespace twang
