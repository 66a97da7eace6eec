/*
 * Appends coloured triangles for each bar to the caller's list in painting order: the border
 * rectangle, its pointed ends if asked for, then the filled part, which covers the frame because
 * it comes later.
 */
#include "render/BarGeometry.h"

#include <algorithm>

namespace gw {

namespace {

void Quad(std::vector<ColouredPoint>& out, Vector2 lo, Vector2 hi, Color c)
{
    const Vector2 a = lo, b{lo.x, hi.y}, d{hi.x, lo.y};
    out.insert(out.end(), {{a, c}, {b, c}, {hi, c}, {a, c}, {hi, c}, {d, c}});
}

void Triangle(std::vector<ColouredPoint>& out, Vector2 a, Vector2 b, Vector2 c, Color colour)
{
    out.insert(out.end(), {{a, colour}, {b, colour}, {c, colour}});
}

} // namespace

void AppendBarTriangles(const BarBatch& batch, Color tint, std::vector<ColouredPoint>& out)
{
    const Color back = batch.backColor * tint;
    const float border = batch.borderPixels;
    out.reserve(out.size() + batch.bars.size() * 36);
    for (const Bar& bar : batch.bars) {
        const Vector2 half = bar.size * 0.5f;
        const Vector2 lo = bar.centre - half, hi = bar.centre + half;
        const Vector2 frameLo{lo.x - border, lo.y - border}, frameHi{hi.x + border, hi.y + border};
        Quad(out, frameLo, frameHi, back);
        if (bar.end == BarEnd::Pointed) {
            // Points as long as the frame is high, so the shape reads even at a few pixels.
            const float reach = (frameHi.y - frameLo.y) * 0.9f;
            const float midY = bar.centre.y;
            // With a border of 1 and a bar 8 high, the frame is 10 high and each tip lies 9 beyond
            // its side.
            Triangle(out, {frameLo.x, frameLo.y}, {frameLo.x - reach, midY}, {frameLo.x, frameHi.y}, back);
            Triangle(out, {frameHi.x, frameLo.y}, {frameHi.x, frameHi.y}, {frameHi.x + reach, midY}, back);
        }
        // Clamping keeps the filled part inside the frame: at 0.25 a bar 40 wide is filled for 10
        // from its left edge, and at 0 nothing is appended.
        const float fill = std::clamp(bar.fill, 0.0f, 1.0f);
        if (fill > 0) Quad(out, lo, {lo.x + bar.size.x * fill, hi.y}, bar.fillColor * tint);
    }
}

} // namespace gw
