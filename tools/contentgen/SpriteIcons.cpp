// Unit-kind icons (on round medallions) and power icons (on rounded tiles). Drawn on a 128-unit
// grid and scaled to the sprite's size.
#include "contentgen/SpriteGrid.h"
#include "contentgen/Sprites.h"

#include <cmath>
#include <stdexcept>

namespace gw::gen {

namespace {

// Separate from the Gold of the emblems, with other colours; the unnamed namespace lets both files
// use the name.
Paint Gold(const Grid& g) { return Linear(g(0, 20), g(0, 110), Hex(0xffe08a), Hex(0xb07a20)); }

// A thick arc (part of a ring) between two angles, in degrees clockwise from +x.
Shape Arc(glm::vec2 c, float r, float width, float from, float to)
{
    // Half the width goes to each side of r, so width / 2 has to stay below r or the inner circle
    // would have a negative radius.
    Shape ring = Subtract(Circle(c, r + width / 2), Circle(c, r - width / 2));
    // A fan from the centre through 13 points cuts the arc out of the ring. The points lie at 1.5
    // * (r + width), so the straight edges between them stay clear of the ring. For the archer's
    // bow, r 40 and width 7, the ring ends at 43.5 and the fan at 70.5.
    std::vector<glm::vec2> wedge{c};
    for (int i = 0; i <= 12; ++i) {
        float a = glm::radians(from + (to - from) * float(i) / 12.0f);
        wedge.push_back(c + glm::vec2(std::cos(a), std::sin(a)) * (r + width) * 1.5f);
    }
    return Intersect(ring, Polygon(wedge));
}

// An arrow from tail to tip: shaft, head and fletching.
void ArrowGlyph(Canvas& c, const Grid& g, glm::vec2 tail, glm::vec2 tip, float thick)
{
    // The direction is taken from unscaled grid points, which is the same as from scaled ones.
    // Tail and tip must differ, since a zero vector cannot be normalised. From here on a, b and t
    // are in pixels, and the other measures are multiples of t.
    glm::vec2 d = glm::normalize(tip - tail), n(-d.y, d.x);
    glm::vec2 a = g(tail.x, tail.y), b = g(tip.x, tip.y);
    float t = g(thick);
    // The shaft's axis stops 3t short of the tip, and its round end adds 0.5t. The head is 4t long
    // with its notch at 3.2t, so it covers that end.
    c.Fill(Grow(Capsule(a, b - d * t * 3.0f, t * 0.5f), g(1.5f)), 0x1a1410);
    c.Fill(Capsule(a, b - d * t * 3.0f, t * 0.5f), 0xa8783c);
    Shape head = Polygon({b, b - d * t * 4.0f + n * t * 1.8f, b - d * t * 3.2f, b - d * t * 4.0f - n * t * 1.8f});
    Outlined(c, head, Steel(g), g(1.5f));
    for (float side : {-1.0f, 1.0f}) {
        // The outer edge lies one t further back than the root, which sweeps the vanes. With a
        // thickness of 5 a vane is 17.5 units long and stands 10 out from the axis.
        Shape f = Polygon({a + d * t * 0.5f, a + d * t * 4.0f, a + d * t * 3.0f + n * side * t * 2.0f, a - d * t * 0.5f + n * side * t * 2.0f});
        Outlined(c, f, Solid(0xf0f0e8), g(1.2f));
    }
}

void Heavy(Canvas& c, const Grid& g)
{
    // A sword behind a kite shield.
    Shape blade = Poly(g, {{38, 96}, {33, 91}, {90, 30}, {99, 27}, {96, 36}});
    // The sword goes first, so that the shield hides the middle of the blade and leaves the tip at
    // the upper right and the hilt at the lower left.
    Outlined(c, blade, Steel(g), g(2));
    Outlined(c, Capsule(g(27, 84), g(44, 101), g(4)), Gold(g), g(2));
    Outlined(c, Capsule(g(34, 94), g(24, 104), g(3.5f)), Solid(0x5a3b22), g(2));
    Shape shield = Poly(g, {{64, 30}, {92, 38}, {90, 68}, {64, 102}, {38, 68}, {36, 38}});
    // Cast after the sword is painted, so the shadow falls on the blade too.
    c.Shadow(shield, g(2, 3), g(5), 0.4f);
    Outlined(c, shield, Linear(g(0, 30), g(0, 100), Hex(0x4a7ae0), Hex(0x1e3c8a)), g(2.5f));
    c.Stroke(Grow(shield, -g(4)), g(3), 0xe0b64a);
    c.Fill(RoundRect(g(61, 40), g(67, 88), g(1)), 0xf4e8c8);
    c.Fill(RoundRect(g(46, 54), g(82, 60), g(1)), 0xf4e8c8);
}

void Archer(Canvas& c, const Grid& g)
{
    Shape bow = Arc(g(44, 64), g(40), g(7), -68, 68);
    Outlined(c, bow, Linear(g(0, 24), g(0, 104), Hex(0xc89050), Hex(0x7a4a20)), g(2));
    // The string joins the ends of the arc: 44 + 40 cos 68 is about 59, and 64 plus or minus 40
    // sin 68 gives about 27 and 101. A change to the bow's radius or angles needs new numbers
    // here.
    c.Fill(Capsule(g(59, 27), g(59, 101), g(1.2f)), 0xf4f0e0);
    ArrowGlyph(c, g, {28, 64}, {104, 64}, 5);
}

void Cavalry(Canvas& c, const Grid& g)
{
    // A horse's head in profile, looking left, with a lance behind.
    Outlined(c, Capsule(g(30, 104), g(100, 24), g(3)), Linear(g(0, 24), g(0, 104), Hex(0xd8b070), Hex(0x7a5020)), g(2));
    Outlined(c, Poly(g, {{100, 24}, {92, 36}, {96, 38}}), Steel(g), g(1.5f));
    Shape head = Poly(g, {{74, 22}, {80, 36}, {90, 48}, {98, 74}, {96, 104}, {66, 104}, {62, 88}, {50, 84}, {34, 88},
                          {26, 80}, {30, 68}, {52, 44}, {64, 34}, {68, 22}});
    c.Shadow(head, g(2, 3), g(5), 0.35f);
    Outlined(c, head, Linear(g(30, 30), g(90, 100), Hex(0xb07040), Hex(0x6a3a1a)), g(2.5f));
    // The first five points are those of the head, so the mane follows the back of the neck
    // exactly. Change both lists together.
    Shape mane = Poly(g, {{74, 22}, {80, 36}, {90, 48}, {98, 74}, {96, 104}, {88, 104}, {88, 76}, {80, 50}, {70, 36}});
    c.Fill(mane, 0x2a1a10);
    c.Fill(Circle(g(56, 54), g(3.5f)), 0x141010);
    c.Fill(Circle(g(33, 79), g(2.5f)), 0x2a1a10);
    // Bridle.
    c.Fill(Capsule(g(40, 72), g(62, 62), g(1.8f)), 0x3a2416);
    c.Fill(RoundRect(g(64, 84), g(96, 92), g(2)), 0x2b56b0);
}

void Elf(Canvas& c, const Grid& g)
{
    // Two curved blades crossed over a leaf.
    Shape leaf = Intersect(Circle(g(44, 70), g(40)), Circle(g(84, 58), g(40)));
    // The leaf is the overlap of two equal circles. Their centres are about 42 units apart with
    // radius 40, which leaves a lens some 38 wide and 68 long.
    Outlined(c, leaf, Linear(g(40, 30), g(90, 100), Hex(0x9ae070), Hex(0x3a8a30)), g(2));
    c.Fill(Capsule(g(46, 92), g(82, 36), g(1.5f)), 0x2a6a24);
    for (float side : {-1.0f, 1.0f}) {
        // The four-unit shift goes with the sign, so the blades are mirror images about x 64. For
        // +1 one runs from (42, 100) to its tip at (94, 22), for -1 from (86, 100) to (34, 22).
        float x = 64 + side * 4;
        Shape blade = Poly(g, {{x - side * 26, 100}, {x - side * 30, 94}, {x + side * 8, 40}, {x + side * 26, 22}, {x + side * 16, 44}});
        Outlined(c, blade, Steel(g), g(2));
        Outlined(c, Capsule(g(x - side * 30, 100), g(x - side * 20, 90), g(3)), Gold(g), g(1.5f));
    }
}

// ---- powers ----

void Horn(Canvas& c, const Grid& g)
{
    // A curved horn, mouthpiece low on the left, bell high on the right, sounding.
    for (int i = 0; i < 3; ++i) c.Fill(Arc(g(86, 44), g(16 + 8 * float(i)), g(4), -70, 40), 0xfff4d0, 0.9f - 0.25f * float(i));
    // Eleven points on a circle round (82, 100), from 180 to 275 degrees. With y pointing down
    // this climbs from (26, 100) at the left over to about (87, 44), close to the centre of the
    // sound arcs.
    std::vector<glm::vec2> path;
    for (int i = 0; i <= 10; ++i) {
        float a = glm::radians(180.0f + 95.0f * float(i) / 10.0f);
        path.push_back(g(82, 100) + glm::vec2(std::cos(a), std::sin(a)) * g(56));
    }
    Shape horn = Capsule(path[0], path[1], g(4));
    // Segment 0 has already started the shape, so the loop begins at 1. The radius grows from 5.2
    // to 14.8 and widens the tube towards the bell. Everything is joined before the shadow and
    // outline, which then run round the horn as a whole.
    for (int i = 1; i < 10; ++i) horn = Union(horn, Capsule(path[i], path[i + 1], g(4 + 1.2f * float(i))));
    horn = Union(horn, Polygon({path[10] + g(-4, -16), path[10] + g(6, -18), path[10] + g(6, 18), path[10] + g(-4, 16)}));
    c.Shadow(horn, g(2, 3), g(4), 0.4f);
    Outlined(c, horn, Linear(g(20, 30), g(100, 100), Hex(0xf8ecc8), Hex(0xb09060)), g(2.5f));
    // The direction at a point comes from its two neighbours, so an index must lie between 1 and
    // 9. The half-length is one unit more than the tube's radius there, for example 11 against 10
    // at point 5, so the band stands out on both sides.
    for (int i : {2, 5, 8}) {
        glm::vec2 d = glm::normalize(path[i + 1] - path[i - 1]), n(-d.y, d.x);
        float r = 5 + 1.2f * float(i);
        c.Fill(Capsule(path[i] - n * g(r), path[i] + n * g(r), g(2.2f)), 0xd8a030);
    }
    c.Fill(Ellipse(path[10] + g(5, 0), g(3, 14)), 0x3a2416);
    c.Fill(Capsule(path[0] + g(-3, 0), path[0] + g(3, 0), g(5)), 0xd8a030);
}

// A circle resting on the base, with a tongue rising from its widest line, so the sides join
// without a step. The tip leans right by a tenth of the width. Fire's large flame has its circle
// at (64, 76) with radius 28 and its tip at (69.6, 20). The height has to be well above the width,
// or the tongue sinks into the circle.
Shape FlameShape(const Grid& g, float cx, float base, float width, float height)
{
    return Union(Circle(g(cx, base - width * 0.5f), g(width * 0.5f)),
                 Poly(g, {{cx - width * 0.5f, base - width * 0.5f}, {cx - width * 0.3f, base - height * 0.6f}, {cx + width * 0.1f, base - height},
                          {cx + width * 0.15f, base - height * 0.7f}, {cx + width * 0.5f, base - width * 0.5f}}));
}

void Fire(Canvas& c, const Grid& g)
{
    // Painted from back to front: the large outlined flame, the two small ones over its sides,
    // then the pale core.
    Outlined(c, FlameShape(g, 64, 104, 56, 84), Linear(g(0, 20), g(0, 104), Hex(0xffd040), Hex(0xe04010)), g(2.5f));
    c.Fill(FlameShape(g, 44, 104, 24, 46), Linear(g(0, 60), g(0, 104), Hex(0xffb030), Hex(0xd03010)));
    c.Fill(FlameShape(g, 86, 104, 22, 40), Linear(g(0, 60), g(0, 104), Hex(0xffb030), Hex(0xd03010)));
    c.Fill(FlameShape(g, 64, 102, 28, 46), Linear(g(0, 50), g(0, 104), Hex(0xfffbe0), Hex(0xffd040)));
}

void Rocks(Canvas& c, const Grid& g)
{
    // The streaks are painted before the rocks, so the first rock covers their lower ends and
    // seems to pull them behind it.
    for (int i = 0; i < 3; ++i) {
        float x = 26 + 10 * float(i), y = 24 + 8 * float(i);
        c.Fill(Capsule(g(x, y), g(x + 14, y + 14), g(2)), 0xffffff, 0.5f);
    }
    // Each entry is a centre and a half-size for one common outline. The last, (50, 90, 14), spans
    // x 36 to 64 and y 76 to 104. Later rocks lie over earlier ones, and each casts its shadow on
    // those already there.
    const glm::vec3 rocks[3] = {{50, 52, 20}, {84, 74, 17}, {50, 90, 14}};
    for (glm::vec3 r : rocks) {
        Shape rock = Poly(g, {{r.x - r.z, r.y - r.z * 0.2f}, {r.x - r.z * 0.5f, r.y - r.z}, {r.x + r.z * 0.6f, r.y - r.z * 0.9f},
                              {r.x + r.z, r.y - r.z * 0.1f}, {r.x + r.z * 0.7f, r.y + r.z * 0.8f}, {r.x - r.z * 0.4f, r.y + r.z}});
        c.Shadow(rock, g(2, 3), g(4), 0.4f);
        Outlined(c, rock, Linear(g(r.x - r.z, r.y - r.z), g(r.x + r.z, r.y + r.z), Hex(0xc8c0b0), Hex(0x6a645a)), g(2.5f));
        c.Fill(Capsule(g(r.x - r.z * 0.2f, r.y - r.z * 0.4f), g(r.x + r.z * 0.3f, r.y + r.z * 0.2f), g(1.2f)), 0x4a443a);
    }
}

void Water(Canvas& c, const Grid& g)
{
    // At y 66 the circle is about 24.7 units wide to each side and the triangle 24, so the
    // triangle's corners sit inside it and the outline has no step.
    Shape drop = Union(Circle(g(64, 74), g(26)), Poly(g, {{40, 66}, {64, 18}, {88, 66}}));
    c.Shadow(drop, g(2, 3), g(5), 0.4f);
    Outlined(c, drop, Linear(g(0, 18), g(0, 100), Hex(0x9ae4ff), Hex(0x1a64c0)), g(2.5f));
    c.Fill(Ellipse(g(54, 70), g(6, 11)), 0xffffff, 0.7f);
    // The 80 degrees are centred on 270, which is the top with y pointing down. The two ripples
    // peak at y 84 and 94, the lower one fainter.
    for (int i = 0; i < 2; ++i) c.Fill(Arc(g(64, 118 + 10 * float(i)), g(34), g(4), 230, 310), 0xe8f8ff, 0.9f - 0.3f * float(i));
}

void Archers(Canvas& c, const Grid& g)
{
    for (int i = 0; i < 3; ++i) {
        // The offset is -16, 0 and 16. The tails land at (10, 93.2), (26, 90) and (42, 86.8), the
        // tips at (87.2, 14), (92, 30) and (96.8, 46), so the flight spreads a little.
        float o = 16 * float(i) - 16;
        ArrowGlyph(c, g, {26 + o, 90 - o * 0.2f}, {92 + o * 0.3f, 30 + o}, 4.5f);
    }
}

void Elves(Canvas& c, const Grid& g)
{
    Shape leaf = Intersect(Circle(g(40, 76), g(44)), Circle(g(88, 52), g(44)));
    Outlined(c, leaf, Linear(g(30, 30), g(100, 100), Hex(0xb0f080), Hex(0x2a7a28)), g(2.5f));
    c.Fill(Capsule(g(40, 96), g(90, 32), g(1.8f)), 0x1e5a1e);
    for (int i = 0; i < 3; ++i) c.Fill(Capsule(g(52 + 10 * float(i), 82 - 12 * float(i)), g(66 + 10 * float(i), 84 - 12 * float(i)), g(1.2f)), 0x1e5a1e);
    ArrowGlyph(c, g, {20, 104}, {106, 24}, 4);
}

}  // namespace

// The medallion is chosen first and the figure second. An unknown name is therefore given the blue
// medallion before the throw, and that canvas is dropped. The figures assume a square, as one
// scale serves both axes.
Canvas DrawUnitIcon(const std::string& name, int size)
{
    Canvas c(size, size);
    Grid g{float(size) / 128.0f};
    if (name == "icon_elf")
        Medallion(c, 0x6ac070, 0x1e5a2a, 0xdfe6ee);
    else
        Medallion(c, 0x5a8ae8, 0x1a3478, 0xe0b64a);
    if (name == "icon_heavy") Heavy(c, g);
    else if (name == "icon_archer") Archer(c, g);
    else if (name == "icon_cavalry") Cavalry(c, g);
    else if (name == "icon_elf") Elf(c, g);
    else throw std::logic_error("no unit icon " + name);
    return c;
}

// Each branch lays its tile before its figure, since the tile would cover anything painted
// earlier.
Canvas DrawPowerIcon(const std::string& name, int size)
{
    Canvas c(size, size);
    Grid g{float(size) / 128.0f};
    if (name == "power_horn") { Tile(c, 0xb0503a, 0x5a1a14, 0xe0b64a); Horn(c, g); }
    else if (name == "power_fire") { Tile(c, 0x8a2a14, 0x3a0a08, 0xffb040); Fire(c, g); }
    else if (name == "power_rocks") { Tile(c, 0x8a7a6a, 0x3a342e, 0xd8c8a8); Rocks(c, g); }
    else if (name == "power_water") { Tile(c, 0x2a6ac0, 0x0a2a5a, 0x9ae4ff); Water(c, g); }
    else if (name == "power_archers") { Tile(c, 0x3a6ab0, 0x142a5a, 0xe0b64a); Archers(c, g); }
    else if (name == "power_elves") { Tile(c, 0x3a8a40, 0x0e3a16, 0xdfe6ee); Elves(c, g); }
    else throw std::logic_error("no power icon " + name);
    return c;
}

}  // namespace gw::gen
