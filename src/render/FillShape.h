#pragma once
// The visible part of a filled Image (Image.h), as triangles in the image's own unit square:
// (0, 0) its bottom-left and (1, 1) its top-right corner. The canvas renderer maps these points
// onto the element's screen corners and its sprite region alike, so a fill cuts the picture rather
// than squeezing it.

#include <vector>

#include "platform/canvas/Image.h"
#include "platform/core/Math.h"

namespace gw {

// Three points per triangle. `amount` is clamped to 0..1; nothing at 0, the whole square at 1.
// Radial360 starts at twelve o'clock and sweeps by angle (not by area), as dials do.
std::vector<Vector2> FillShape(ImageFill fill, float amount, bool clockwise);

} // namespace gw
