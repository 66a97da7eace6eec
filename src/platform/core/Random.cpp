/*
 * Advances a 64-bit state and scrambles its old value into 32 bits, from which the ranges are
 * drawn.
 */
#include "platform/core/Random.h"

namespace gw {

void Random::Seed(std::uint64_t seed)
{
    state = 0;
    // The increment must be odd for the state to run through its full period.
    increment = (seed << 1u) | 1u;
    NextUInt();
    state += seed;
    NextUInt();
}

std::uint32_t Random::NextUInt()
{
    const std::uint64_t old = state;
    state = old * 6364136223846793005ULL + increment;
    const auto xorShifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rotation = static_cast<std::uint32_t>(old >> 59u);
    // The mask turns a shift by 32, undefined for this type, into 0 when rotation is 0.
    return (xorShifted >> rotation) | (xorShifted << ((32u - rotation) & 31u));
}

int Random::Range(int lo, int hi)
{
    if (hi <= lo) return lo;
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo);
    // Rejection sampling keeps every value equally likely.
    const std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % span);
    std::uint64_t draw;
    do {
        // With a span of 6 the limit is 4294967292, so the top four values are drawn again.
        draw = NextUInt();
    } while (draw >= limit);
    return static_cast<int>(lo + static_cast<std::int64_t>(draw % span));
}

float Random::Value()
{
    // 24 bits fill a float's mantissa; dividing by 2^24 - 1 makes 1 reachable.
    return static_cast<float>(NextUInt() >> 8) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float lo, float hi)
{
    return lo + (hi - lo) * Value();
}

} // namespace gw
