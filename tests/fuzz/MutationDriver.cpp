// Stands in for libFuzzer where the compiler has none: feeds the fuzz target a fixed number of
// random mutations of the seed files, from a fixed seed, so a run is short and repeatable.
// Usage: <program> <iterations> <seed file>...

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

using Bytes = std::vector<std::uint8_t>;

void Mutate(Bytes& bytes, std::mt19937& random)
{
    auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
    static const std::uint8_t interesting[] = {0x00, 0x01, 0x02, 0x05, 0x07, 0x08, 0x0B, 0x0C,
                                               0x7F, 0x80, 0xFE, 0xFF};
    switch (pick(6)) {
    case 0:   // flip one bit
        if (!bytes.empty()) bytes[pick(bytes.size())] ^= static_cast<std::uint8_t>(1u << pick(8));
        break;
    case 1:   // an edge value
        if (!bytes.empty()) bytes[pick(bytes.size())] = interesting[pick(std::size(interesting))];
        break;
    case 2:   // insert a byte
        bytes.insert(bytes.begin() + static_cast<long>(pick(bytes.size() + 1)),
                     static_cast<std::uint8_t>(pick(256)));
        break;
    case 3:   // erase a byte
        if (!bytes.empty()) bytes.erase(bytes.begin() + static_cast<long>(pick(bytes.size())));
        break;
    case 4:   // cut the tail
        bytes.resize(pick(bytes.size() + 1));
        break;
    default:   // repeat a slice
        if (!bytes.empty()) {
            const std::size_t from = pick(bytes.size());
            const std::size_t length = 1 + pick(bytes.size() - from);
            const Bytes slice(bytes.begin() + static_cast<long>(from),
                              bytes.begin() + static_cast<long>(from + length));
            bytes.insert(bytes.begin() + static_cast<long>(pick(bytes.size() + 1)), slice.begin(), slice.end());
        }
        break;
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <iterations> <seed file>...\n", argv[0]);
        return 2;
    }
    const long iterations = std::strtol(argv[1], nullptr, 10);
    std::vector<Bytes> seeds;
    for (int i = 2; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "cannot read %s\n", argv[i]);
            return 2;
        }
        seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::mt19937 random(20240601);
    for (const Bytes& seed : seeds) LLVMFuzzerTestOneInput(seed.data(), seed.size());
    for (long i = 0; i < iterations; ++i) {
        Bytes input = seeds[i % static_cast<long>(seeds.size())];
        const int mutations = 1 + static_cast<int>(random() % 4);
        for (int m = 0; m < mutations; ++m) Mutate(input, random);
        LLVMFuzzerTestOneInput(input.data(), input.size());
    }
    std::printf("%ld mutated inputs, no fault\n", iterations);
    return 0;
}
