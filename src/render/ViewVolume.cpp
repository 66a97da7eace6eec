#include "render/ViewVolume.h"

#include <cmath>

namespace gw {

ViewVolume::ViewVolume(const Matrix4x4& m, float marginMeters) : everything(false)
{
    // Each clip-space bound (-w <= x, y, z <= w) is a plane in world space: row 3 plus or minus
    // row 0, 1 or 2 of the matrix.
    const auto row = [&m](int r) { return std::array<float, 4>{m.At(r, 0), m.At(r, 1), m.At(r, 2), m.At(r, 3)}; };
    const auto w = row(3);
    int n = 0;
    for (int axis = 0; axis < 3; ++axis) {
        const auto a = row(axis);
        for (const float sign : {1.0f, -1.0f}) {
            const Vector3 normal{w[0] + sign * a[0], w[1] + sign * a[1], w[2] + sign * a[2]};
            const float length = normal.Magnitude();
            Plane& plane = planes[static_cast<std::size_t>(n++)];
            if (length <= 0) {
                plane = {{0, 0, 0}, 1};   // degenerate: keeps everything
                continue;
            }
            plane.normal = normal / length;
            plane.offset = (w[3] + sign * a[3]) / length + marginMeters;
        }
    }
}

bool ViewVolume::MayContain(const Bounds& box) const
{
    if (everything || box.IsEmpty()) return true;
    const Vector3 centre = box.Center(), half = box.Extents();
    for (const Plane& p : planes) {
        // The box's corner furthest along the plane's normal.
        const float reach = std::fabs(p.normal.x) * half.x + std::fabs(p.normal.y) * half.y + std::fabs(p.normal.z) * half.z;
        if (Vector3::Dot(p.normal, centre) + p.offset + reach < 0) return false;
    }
    return true;
}

} // namespace gw
