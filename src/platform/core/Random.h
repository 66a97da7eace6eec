#pragma once
// Seedable random source. The generator (PCG32) and the mapping to ranges are our own, so a seed
// replays a battle exactly on every machine and standard library.

#include <cstdint>

namespace gw {

class Random {
public:
    explicit Random(std::uint64_t seed = 0x853c49e6748fea9bULL) { Seed(seed); }
    void Seed(std::uint64_t seed);

    // Uniform in [lo, hi): the upper bound is never drawn. Returns lo when hi <= lo.
    int Range(int lo, int hi);
    // Uniform in [lo, hi]: both bounds can be drawn.
    float Range(float lo, float hi);
    // Uniform in [0, 1].
    float Value();
    std::uint32_t NextUInt();

private:
    std::uint64_t state = 0;
    std::uint64_t increment = 0;
};

} // namespace gw
