/*
 * Draws shapes into a float canvas by evaluating their distance functions at pixel centres. Shape
 * builders pair a distance closure with a bounding box, and the combinators wrap those closures,
 * copying their operands so the results stand alone. Fill, Stroke and Shadow each turn distance
 * into coverage and hand it to Cover, which blends the paint over the premultiplied pixels in call
 * order. At undoes the premultiplication, and Rgba8 and Png build on it.
 */
#include "contentgen/Raster.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>

namespace gw::gen {

namespace {

glm::vec4 Bounds(const std::vector<glm::vec2>& pts, float pad)
{
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (glm::vec2 p : pts) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {lo.x - pad, lo.y - pad, hi.x + pad, hi.y + pad};
}

glm::vec4 Merge(glm::vec4 a, glm::vec4 b) { return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.z, b.z), std::max(a.w, b.w)}; }

}  // namespace

Shape Circle(glm::vec2 c, float r)
{
    // The extra pixel around the box leaves room for the edge fringe, which reaches half a pixel
    // beyond the radius.
    return {[c, r](glm::vec2 p) { return glm::length(p - c) - r; }, {c.x - r - 1, c.y - r - 1, c.x + r + 1, c.y + r + 1}};
}

Shape Ellipse(glm::vec2 c, glm::vec2 r)
{
    return {[c, r](glm::vec2 p) {
                glm::vec2 q = (p - c) / r;
                float k = glm::length(q);
                // First-order distance: the implicit value over its gradient.
                glm::vec2 grad = q / (r * std::max(k, 1e-6f));
                // With radii (10, 5) and a point 12 right of the centre, k is 1.2 and the gradient
                // 0.1, giving a distance of 2. At the centre the gradient is zero and the floor
                // turns the result into a large negative number, still inside.
                return (k - 1.0f) / std::max(glm::length(grad), 1e-6f);
            },
            {c.x - r.x - 1, c.y - r.y - 1, c.x + r.x + 1, c.y + r.y + 1}};
}

Shape RoundRect(glm::vec2 lo, glm::vec2 hi, float radius)
{
    glm::vec2 c = (lo + hi) * 0.5f, half = (hi - lo) * 0.5f;
    // A radius beyond half the shorter side would make the inner box negative. A 40 by 10
    // rectangle asked for radius 8 gets 5, which makes its short ends half circles.
    float r = std::min(radius, std::min(half.x, half.y));
    return {[c, half, r](glm::vec2 p) {
                glm::vec2 q = glm::abs(p - c) - (half - glm::vec2(r));
                return glm::length(glm::max(q, glm::vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - r;
            },
            {lo.x - 1, lo.y - 1, hi.x + 1, hi.y + 1}};
}

Shape Polygon(std::vector<glm::vec2> v)
{
    glm::vec4 box = Bounds(v, 1);
    return {[v](glm::vec2 p) {
                float d = glm::dot(p - v[0], p - v[0]);
                float s = 1;
                // Walks the edges from v[j] to v[i], starting with the closing edge, so the list
                // needs at least one point. d keeps the smallest squared distance, and the single
                // root is taken at the end.
                for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
                    glm::vec2 e = v[j] - v[i], w = p - v[i];
                    glm::vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
                    d = std::min(d, glm::dot(b, b));
                    bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
                    // Flips the sign for each edge that crosses the point's horizontal line on one
                    // particular side. An odd number of flips means inside, and testing both edge
                    // directions makes the winding irrelevant.
                    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
                }
                return s * std::sqrt(d);
            },
            box};
}

Shape Capsule(glm::vec2 a, glm::vec2 b, float r)
{
    glm::vec4 box = Bounds({a, b}, r + 1);
    return {[a, b, r](glm::vec2 p) {
                glm::vec2 pa = p - a, ba = b - a;
                // The floor on the squared length lets a and b coincide, which gives a circle.
                float hpos = std::clamp(glm::dot(pa, ba) / std::max(glm::dot(ba, ba), 1e-9f), 0.0f, 1.0f);
                return glm::length(pa - ba * hpos) - r;
            },
            box};
}

Shape Star(glm::vec2 c, float outer, float inner, int n, float turn)
{
    std::vector<glm::vec2> pts;
    for (int i = 0; i < 2 * n; ++i) {
        // The quarter turn back puts the first outer point straight up, since y grows downwards.
        // Five points give ten vertices, 36 degrees apart.
        float a = glm::radians(turn) + 3.14159265f * float(i) / float(n) - 3.14159265f / 2;
        float r = i % 2 == 0 ? outer : inner;
        pts.push_back(c + glm::vec2(std::cos(a), std::sin(a)) * r);
    }
    return Polygon(pts);
}

Shape Union(const Shape& a, const Shape& b)
{
    return {[a, b](glm::vec2 p) { return std::min(a.distance(p), b.distance(p)); }, Merge(a.box, b.box)};
}

Shape Subtract(const Shape& a, const Shape& b)
{
    // Cutting b away can only shrink a, so a's box still holds the result.
    return {[a, b](glm::vec2 p) { return std::max(a.distance(p), -b.distance(p)); }, a.box};
}

Shape Intersect(const Shape& a, const Shape& b)
{
    return {[a, b](glm::vec2 p) { return std::max(a.distance(p), b.distance(p)); }, a.box};
}

Shape Grow(const Shape& s, float px)
{
    // An inset keeps the old box, which is larger than needed but still encloses the shape.
    glm::vec4 box = s.box + glm::vec4(-std::max(px, 0.0f), -std::max(px, 0.0f), std::max(px, 0.0f), std::max(px, 0.0f));
    return {[s, px](glm::vec2 p) { return s.distance(p) - px; }, box};
}

Shape Move(const Shape& s, glm::vec2 o)
{
    return {[s, o](glm::vec2 p) { return s.distance(p - o); }, s.box + glm::vec4(o, o)};
}

glm::vec4 Hex(std::uint32_t rgb, float alpha)
{
    return {float((rgb >> 16) & 0xff) / 255.0f, float((rgb >> 8) & 0xff) / 255.0f, float(rgb & 0xff) / 255.0f, alpha};
}

Paint Solid(std::uint32_t rgb, float alpha) { return Solid(Hex(rgb, alpha)); }
Paint Solid(glm::vec4 c) { return [c](glm::vec2) { return c; }; }

Paint Linear(glm::vec2 from, glm::vec2 to, glm::vec4 a, glm::vec4 b)
{
    glm::vec2 d = to - from;
    // If both ends coincide the projection is 0 and the paint is colour a everywhere.
    float len2 = std::max(glm::dot(d, d), 1e-6f);
    return [=](glm::vec2 p) { return glm::mix(a, b, std::clamp(glm::dot(p - from, d) / len2, 0.0f, 1.0f)); };
}

Paint Radial(glm::vec2 c, float r, glm::vec4 inner, glm::vec4 outer)
{
    return [=](glm::vec2 p) { return glm::mix(inner, outer, std::clamp(glm::length(p - c) / r, 0.0f, 1.0f)); };
}

Canvas::Canvas(int width, int height) : w(width), h(height), px(std::size_t(width) * std::size_t(height), glm::vec4(0)) {}

void Canvas::Cover(const Shape& s, const std::function<float(float)>& coverage, const Paint& paint)
{
    // Clips the box to the canvas, so shapes may lie partly or wholly outside it. Anything a
    // distance function covers beyond its box is not drawn.
    int x0 = std::max(0, int(std::floor(s.box.x))), y0 = std::max(0, int(std::floor(s.box.y)));
    int x1 = std::min(w, int(std::ceil(s.box.z)) + 1), y1 = std::min(h, int(std::ceil(s.box.w)) + 1);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            glm::vec2 p(float(x) + 0.5f, float(y) + 0.5f);
            float cov = coverage(s.distance(p));
            if (cov <= 0) continue;
            glm::vec4 c = paint(p);
            float a = c.a * cov;
            glm::vec4& dst = px[std::size_t(y) * std::size_t(w) + std::size_t(x)];
            // Source-over in premultiplied form: half-opaque white over opaque black gives 0.5 in
            // each colour and alpha 1.
            dst = glm::vec4(glm::vec3(c) * a, a) + dst * (1 - a);
        }
}

void Canvas::Fill(const Shape& s, const Paint& paint, float opacity)
{
    // Coverage falls from 1 to 0 across the one pixel centred on the edge: distance -0.5 is full,
    // 0 is half, 0.5 is nothing.
    Cover(s, [opacity](float d) { return std::clamp(0.5f - d, 0.0f, 1.0f) * opacity; }, paint);
}

void Canvas::Stroke(const Shape& s, float width, const Paint& paint)
{
    // Grow is used here for its enlarged box; the distance is replaced by that of a band, negative
    // within half the width on either side of the edge.
    Shape band = Grow(s, width * 0.5f);
    band.distance = [s, width](glm::vec2 p) { return std::abs(s.distance(p)) - width * 0.5f; };
    Cover(band, [](float d) { return std::clamp(0.5f - d, 0.0f, 1.0f); }, paint);
}

void Canvas::Shadow(const Shape& s, glm::vec2 offset, float blur, float alpha)
{
    Shape moved = Grow(Move(s, offset), blur);
    moved.distance = [s, offset](glm::vec2 p) { return s.distance(p - offset); };
    // With blur 8 the shadow is full 4 pixels inside the edge, half on it and gone 4 pixels
    // outside, well within the box grown by 8. Blur must be positive.
    Cover(moved, [blur, alpha](float d) { return std::clamp(0.5f - d / blur, 0.0f, 1.0f) * alpha; }, Solid(0x000000));
}

glm::vec4 Canvas::At(int x, int y) const
{
    glm::vec4 c = px[std::size_t(y) * std::size_t(w) + std::size_t(x)];
    // Fully transparent pixels return zero, which avoids dividing by their alpha. The coordinates
    // are not range checked.
    return c.a > 0 ? glm::vec4(glm::vec3(c) / c.a, c.a) : glm::vec4(0);
}

std::vector<std::uint8_t> Canvas::Rgba8() const
{
    std::vector<std::uint8_t> out;
    out.reserve(px.size() * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            glm::vec4 c = glm::clamp(At(x, y), 0.0f, 1.0f);
            // The clamp above keeps the rounded value within a byte.
            for (int k = 0; k < 4; ++k) out.push_back(std::uint8_t(std::lround(c[k] * 255.0f)));
        }
    return out;
}

std::vector<std::uint8_t> Canvas::Png() const
{
    std::vector<std::uint8_t> rgba = Rgba8(), out;
    // The encoder hands its bytes to the callback, which appends them to out. Rows are tightly
    // packed, hence the stride of w * 4.
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            auto* o = static_cast<std::vector<std::uint8_t>*>(context);
            const auto* p = static_cast<const std::uint8_t*>(data);
            o->insert(o->end(), p, p + size);
        },
        &out, w, h, 4, rgba.data(), w * 4);
    return out;
}

}  // namespace gw::gen
