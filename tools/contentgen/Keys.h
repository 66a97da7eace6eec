#pragma once
// Key poses in time, eased (smoothstep) from one to the next and held outside the first and last.
// Works for anything with a Lerp(a, b, u).

#include "contentgen/BodyPoser.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <stdexcept>
#include <utility>

namespace gw::gen {

inline float Lerp(float a, float b, float u) { return a + (b - a) * u; }
inline glm::vec3 Lerp(glm::vec3 a, glm::vec3 b, float u) { return a + (b - a) * u; }
inline Arm Lerp(const Arm& a, const Arm& b, float u)
{
    return {Lerp(a.raise, b.raise, u), Lerp(a.out, b.out, u), Lerp(a.in, b.in, u), Lerp(a.elbow, b.elbow, u),
            Lerp(a.weapon, b.weapon, u)};
}

// Up to eight keys, held in place: clips build these for every frame they sample.
template <class T>
class Keys {
public:
    Keys(std::initializer_list<std::pair<float, T>> k)
    {
        if (k.size() == 0 || k.size() > keys.size()) throw std::logic_error("Keys holds one to eight keys");
        std::copy(k.begin(), k.end(), keys.begin());
        count = k.size();
    }
    T operator()(float t) const
    {
        if (t <= keys[0].first) return keys[0].second;
        for (std::size_t i = 1; i < count; ++i) {
            if (t <= keys[i].first) {
                float span = keys[i].first - keys[i - 1].first;
                float u = span > 0 ? (t - keys[i - 1].first) / span : 1.0f;
                return Lerp(keys[i - 1].second, keys[i].second, u * u * (3 - 2 * u));
            }
        }
        return keys[count - 1].second;
    }

private:
    std::array<std::pair<float, T>, 8> keys{};
    std::size_t count = 0;
};

}  // namespace gw::gen
