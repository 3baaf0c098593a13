/*
 * Feeds both kinds of draw from one shared engine, so the order of calls decides the results.
 */
#include "game/cutting/CutRandom.h"

#include <random>

namespace twang {

namespace {
std::mt19937_64& Generator() {
    static std::mt19937_64 g(0x7a11e5u);
    return g;
}
}  // namespace

int RandomRange(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Both ends are inclusive here, hence the minus one: (0, 3) yields 0, 1 or 2.
    std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
    return d(Generator());
}

float RandomValue() {
    std::uniform_real_distribution<float> d(0.0f, 1.0f);
    return d(Generator());
}

void SeedRandom(uint64_t seed) { Generator().seed(seed); }

}  // namespace twang
