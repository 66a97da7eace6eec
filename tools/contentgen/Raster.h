#pragma once
// A small anti-aliased 2D rasteriser for the interface sprites. Shapes are signed distance
// functions in pixels (negative inside); coverage comes from the distance, so edges are smooth at
// any size. Pixel centres sit at (x + 0.5, y + 0.5), y grows downwards. Colours are sRGB with
// straight alpha at the interface and premultiplied inside.

#include <glm/glm.hpp>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

namespace gw::gen {

struct Shape {
    std::function<float(glm::vec2)> distance;
    glm::vec4 box;   // x0, y0, x1, y1: nothing of the shape lies outside it
};

Shape Circle(glm::vec2 centre, float radius);
Shape Ellipse(glm::vec2 centre, glm::vec2 radii);   // approximate distance, fine for fills
Shape RoundRect(glm::vec2 min, glm::vec2 max, float radius);
Shape Polygon(std::vector<glm::vec2> points);       // any simple polygon, either winding
Shape Capsule(glm::vec2 a, glm::vec2 b, float radius);   // a thick line with round ends
Shape Star(glm::vec2 centre, float outer, float inner, int points, float turnDegrees = 0);
Shape Union(const Shape& a, const Shape& b);
Shape Subtract(const Shape& a, const Shape& b);
Shape Intersect(const Shape& a, const Shape& b);
Shape Grow(const Shape& s, float pixels);           // outset (positive) or inset (negative)
Shape Move(const Shape& s, glm::vec2 offset);

using Paint = std::function<glm::vec4(glm::vec2)>;   // straight-alpha sRGB colour at a point

glm::vec4 Hex(std::uint32_t rgb, float alpha = 1.0f);
Paint Solid(std::uint32_t rgb, float alpha = 1.0f);
Paint Solid(glm::vec4 colour);
Paint Linear(glm::vec2 from, glm::vec2 to, glm::vec4 a, glm::vec4 b);
Paint Radial(glm::vec2 centre, float radius, glm::vec4 inner, glm::vec4 outer);

class Canvas {
public:
    Canvas(int width, int height);
    int Width() const { return w; }
    int Height() const { return h; }

    void Fill(const Shape& s, const Paint& paint, float opacity = 1.0f);
    void Fill(const Shape& s, std::uint32_t rgb, float alpha = 1.0f) { Fill(s, Solid(rgb, alpha)); }
    // A band of `width` pixels centred on the shape's edge.
    void Stroke(const Shape& s, float width, const Paint& paint);
    void Stroke(const Shape& s, float width, std::uint32_t rgb, float alpha = 1.0f) { Stroke(s, width, Solid(rgb, alpha)); }
    // A soft drop shadow: the shape moved by `offset`, its edge blurred over `blur` pixels.
    void Shadow(const Shape& s, glm::vec2 offset, float blur, float alpha);

    glm::vec4 At(int x, int y) const;   // straight alpha
    std::vector<std::uint8_t> Rgba8() const;
    std::vector<std::uint8_t> Png() const;

private:
    void Cover(const Shape& s, const std::function<float(float)>& coverage, const Paint& paint);
    int w, h;
    std::vector<glm::vec4> px;   // premultiplied
};

}  // namespace gw::gen
