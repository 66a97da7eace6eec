#pragma once
// Shared by the sprite painters: a design grid scaled to the sprite's size, polygons on it, and the
// steel gradient the icons and emblems have in common.

#include <initializer_list>
#include <vector>

#include "contentgen/Sprites.h"

namespace gw::gen {

struct Grid {
    float k;
    glm::vec2 operator()(float x, float y) const { return glm::vec2(x, y) * k; }
    float operator()(float v) const { return v * k; }
};

inline Shape Poly(const Grid& g, std::initializer_list<glm::vec2> pts)
{
    std::vector<glm::vec2> v;
    for (glm::vec2 p : pts) v.push_back(g(p.x, p.y));
    return Polygon(v);
}

inline Paint Steel(const Grid& g) { return Linear(g(0, 20), g(0, 110), Hex(0xf4f6fa), Hex(0x8a92a0)); }

} // namespace gw::gen
