#pragma once
// One hash for a key of several fields, folded in one after another. The mixing holds at every
// width of the word: std::size_t has 32 bits on WebAssembly, where a field shifted by a fixed 40
// or 48 bits is undefined behaviour. The compiler may then give one key a different hash at each
// place it is looked up, so a map finds an entry in one call and misses it in the next. Keep
// fixed shifts out of key hashes and fold every field through HashMix.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <type_traits>

namespace gw {

// `seed` with `value` folded in; changes with every bit of either, and with their order.
template <class Word>
constexpr Word MixHashWord(Word seed, Word value)
{
    static_assert(std::is_unsigned_v<Word>, "unsigned words wrap instead of overflowing");
    return seed ^ (value + static_cast<Word>(0x9e3779b97f4a7c15ULL) + (seed << 6) + (seed >> 2));
}

class HashMix {
public:
    template <class T>
    HashMix& Add(const T& field)
    {
        value = MixHashWord<std::size_t>(value, std::hash<T>{}(field));
        return *this;
    }
    std::size_t Value() const { return value; }

private:
    std::size_t value = 0;
};

} // namespace gw
