#pragma once
// The triangles of a BarBatch, apart from GL so that they can be tested and timed: per bar a frame
// (a rectangle, or a hexagon for a pointed end) and the filled part inside it, six or twelve
// triangles in all, appended to one list.

#include <vector>

#include "platform/canvas/BarBatch.h"
#include "platform/core/Color.h"
#include "platform/core/Math.h"

namespace gw {

struct ColouredPoint {
    Vector2 at;
    Color color;
};

// Three points per triangle, `tint` multiplied into every colour (the batch's draw colour).
void AppendBarTriangles(const BarBatch& batch, Color tint, std::vector<ColouredPoint>& out);

} // namespace gw
