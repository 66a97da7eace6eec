#pragma once
// Axis-aligned box in world or local units. Starts empty (min above max) so that the first point
// encapsulated becomes the whole box.

#include <limits>

#include "platform/core/Math.h"

namespace gw {

struct Bounds {
    Vector3 min{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                std::numeric_limits<float>::max()};
    Vector3 max{std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest(),
                std::numeric_limits<float>::lowest()};

    static Bounds FromMinMax(Vector3 lo, Vector3 hi) { return {lo, hi}; }
    static Bounds AtPoint(Vector3 p) { return {p, p}; }

    bool IsEmpty() const { return min.x > max.x || min.y > max.y || min.z > max.z; }
    // Meaningless for an empty box; test IsEmpty() first where that can happen.
    Vector3 Center() const { return (min + max) * 0.5f; }
    Vector3 Size() const { return max - min; }
    Vector3 Extents() const { return Size() * 0.5f; }

    void Encapsulate(Vector3 p)
    {
        min = {std::fmin(min.x, p.x), std::fmin(min.y, p.y), std::fmin(min.z, p.z)};
        max = {std::fmax(max.x, p.x), std::fmax(max.y, p.y), std::fmax(max.z, p.z)};
    }
    bool Contains(Vector3 p) const
    {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z && p.z <= max.z;
    }
    // The box around this one's eight corners after `m`: exact for translation and scale, a loose
    // fit under rotation, as renderers and culling expect.
    Bounds Transformed(const Matrix4x4& m) const
    {
        if (IsEmpty()) return {};
        Bounds out;
        for (int corner = 0; corner < 8; ++corner) {
            const Vector3 p{(corner & 1) ? max.x : min.x, (corner & 2) ? max.y : min.y,
                            (corner & 4) ? max.z : min.z};
            out.Encapsulate(m.MultiplyPoint3x4(p));
        }
        return out;
    }
};

} // namespace gw
