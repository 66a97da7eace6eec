#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/HashMix.h"

namespace gw {
namespace {

// A constant expression refuses undefined behaviour, so these fail to compile if the mixing ever
// shifts past a 32-bit word, the width std::size_t has on WebAssembly.
template <class Word>
constexpr Word MixThree(Word a, Word b, Word c)
{
    return MixHashWord<Word>(MixHashWord<Word>(MixHashWord<Word>(0, a), b), c);
}
static_assert(MixThree<std::uint32_t>(1, 2, 3) != MixThree<std::uint32_t>(1, 2, 4));
static_assert(MixThree<std::uint32_t>(1, 2, 3) != MixThree<std::uint32_t>(3, 2, 1));
static_assert(MixThree<std::uint64_t>(1, 2, 3) != MixThree<std::uint64_t>(1, 2, 4));

// A key of the renderer's kind: two addresses and a small number.
struct Fields {
    const void* first;
    const void* second;
    std::uint32_t index;
};

std::size_t HashOf(const Fields& f)
{
    return HashMix().Add(f.first).Add(f.second).Add(f.index).Value();
}

TEST(HashMixTest, EveryFieldChangesTheHash)
{
    int a = 0, b = 0, c = 0;
    const Fields base{&a, &b, 0};
    struct Case {
        std::string what;
        Fields other;
    };
    const std::vector<Case> cases = {
        {"first address", {&c, &b, 0}},
        {"second address", {&a, &c, 0}},
        {"index", {&a, &b, 1}},
        {"the addresses swapped", {&b, &a, 0}},
    };
    for (const Case& k : cases) {
        EXPECT_NE(HashOf(base), HashOf(k.other)) << k.what;
    }
    EXPECT_EQ(HashOf(base), HashOf(Fields{&a, &b, 0}));
}

// Keys that differ only in a small field (a submesh index) still differ in the low bits of a
// 32-bit word, the bits that pick a map's bucket.
TEST(HashMixTest, SmallFieldsReachTheLowBitsOfAThirtyTwoBitWord)
{
    std::vector<std::uint32_t> seen;
    for (std::uint32_t index = 0; index < 8; ++index) {
        const std::uint32_t h = MixThree<std::uint32_t>(0x1000, 0x2000, index);
        for (std::uint32_t earlier : seen) EXPECT_NE(h & 0xffu, earlier & 0xffu) << "index " << index;
        seen.push_back(h);
    }
}

} // namespace
} // namespace gw
