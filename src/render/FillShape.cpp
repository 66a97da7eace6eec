#include "render/FillShape.h"

#include <algorithm>
#include <cmath>

namespace gw {

namespace {

void Quad(std::vector<Vector2>& out, Vector2 lo, Vector2 hi)
{
    out.insert(out.end(), {lo, {lo.x, hi.y}, hi, lo, hi, {hi.x, lo.y}});
}

// Where a ray from the centre at `degrees` clockwise from twelve o'clock leaves the unit square.
Vector2 Edge(float degrees)
{
    const float a = degrees * Deg2Rad;
    const float dx = std::sin(a), dy = std::cos(a);
    const float reach = 0.5f / std::max(std::fabs(dx), std::fabs(dy));
    return {0.5f + dx * reach, 0.5f + dy * reach};
}

void Pie(std::vector<Vector2>& out, float amount, bool clockwise)
{
    const float end = amount * 360.0f;
    std::vector<Vector2> rim{Edge(0)};
    // The square's corners sit at 45, 135, 225 and 315 degrees; each is a vertex of the rim.
    for (float corner = 45; corner < end; corner += 90) rim.push_back(Edge(corner));
    rim.push_back(Edge(end));
    const Vector2 centre{0.5f, 0.5f};
    for (std::size_t i = 0; i + 1 < rim.size(); ++i) {
        Vector2 a = rim[i], b = rim[i + 1];
        if (!clockwise) {
            a.x = 1 - a.x;
            b.x = 1 - b.x;
        }
        out.insert(out.end(), {centre, a, b});
    }
}

} // namespace

std::vector<Vector2> FillShape(ImageFill fill, float amount, bool clockwise)
{
    const float f = math::Clamp01(amount);
    std::vector<Vector2> out;
    if (fill == ImageFill::None || f >= 1.0f) {
        Quad(out, {0, 0}, {1, 1});
        return out;
    }
    if (f <= 0.0f) return out;
    switch (fill) {
    case ImageFill::Horizontal: Quad(out, {0, 0}, {f, 1}); break;
    case ImageFill::Vertical: Quad(out, {0, 0}, {1, f}); break;
    case ImageFill::Radial360: Pie(out, f, clockwise); break;
    case ImageFill::None: break;
    }
    return out;
}

} // namespace gw
