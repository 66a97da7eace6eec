#pragma once
// Many small bars drawn by the canvas in one go, each at its own screen point: the health bars over
// units, filled again by their owner every frame. The graphic's own rectangle only decides whether
// the batch is drawn (its object active, its canvas groups' alpha); it never takes presses.
//
// Bars are in screen pixels (bottom-left origin), which is the canvas's world space (Canvas.h).

#include <vector>

#include "platform/canvas/Graphic.h"
#include "platform/core/Math.h"

namespace gw {

// A shape players tell apart without colour: a square end, or a point at both ends.
enum class BarEnd { Square, Pointed };

struct Bar {
    Vector2 centre;            // screen pixels
    Vector2 size;              // of the filled part at full, pixels
    float fill = 1;            // 0 to 1, from the left
    Color fillColor = Color::White();
    BarEnd end = BarEnd::Square;
};

class BarBatch final : public Graphic {
public:
    BarBatch() { raycastTarget = false; }
    BarBatch(const BarBatch& other) : Graphic(other), backColor(other.backColor) {}

    Color backColor{0.05f, 0.05f, 0.05f, 0.75f};   // the frame and the empty part
    float borderPixels = 1;
    std::vector<Bar> bars;                         // not content: a copy starts empty
};

} // namespace gw
