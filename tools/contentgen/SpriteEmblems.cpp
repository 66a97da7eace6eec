// Emblems of the sibling games, the new-game promotion and the application icon.
#include "contentgen/SpriteGrid.h"
#include "contentgen/Sprites.h"

#include <cmath>
#include <stdexcept>

namespace gw::gen {

namespace {

// Runs light to dark down the picture from y 20 to y 110, whatever shape it fills. A shape shows
// just the stretch of the gradient it lies on, so in Crown the peak at y 28 is bright while the
// band at y 88 to 102 is dark.
Paint Gold(const Grid& g) { return Linear(g(0, 20), g(0, 110), Hex(0xffe890), Hex(0xc08018)); }

void CrossedAxes(Canvas& c, const Grid& g)
{
    // The sign mirrors the axe about x 64. For -1 the handle runs from (98, 104) to (38, 26), for
    // +1 from (30, 104) to (90, 26), and the second axe lies over the first.
    for (float side : {-1.0f, 1.0f}) {
        glm::vec2 a = g(64 - side * 34, 104), b = g(64 + side * 26, 26);
        Outlined(c, Capsule(a, b, g(4)), Solid(0x8a5a30), g(2));
        // Multiplying the normal by side turns each blade outwards. Without it both heads would
        // face the same way round their handles, and the left one would point into the middle.
        glm::vec2 d = glm::normalize(b - a), n(-d.y * side, d.x * side);
        glm::vec2 top = b - d * g(6);
        // The points are built from scaled positions and lengths, so they go straight to Polygon;
        // Poly would apply the grid scale a second time.
        Shape head = Polygon({top, top + n * g(22) + d * g(8), top + n * g(26) - d * g(18), top - d * g(20)});
        Outlined(c, head, Steel(g), g(2));
    }
}

void Ship(Canvas& c, const Grid& g)
{
    c.Fill(Poly(g, {{10, 92}, {118, 92}, {118, 120}, {10, 120}}), 0x0e4a6a, 0.6f);
    // Painted after the water, so the hull covers the strip from y 92 to 98 where the two overlap
    // and seems to sit in it.
    Outlined(c, Poly(g, {{22, 80}, {106, 80}, {94, 98}, {34, 98}}), Solid(0x7a4a24), g(2));
    Outlined(c, Capsule(g(64, 20), g(64, 82), g(2.5f)), Solid(0x5a3a1c), g(1.5f));
    Outlined(c, Poly(g, {{68, 24}, {100, 70}, {68, 72}}), Solid(0xf4ecd8), g(2));
    Outlined(c, Poly(g, {{60, 30}, {60, 72}, {32, 70}}), Solid(0xe8dcc0), g(2));
    c.Fill(Poly(g, {{64, 16}, {82, 21}, {64, 26}}), 0xe04030);
    for (int i = 0; i < 3; ++i) c.Fill(Capsule(g(20 + 34 * float(i), 106), g(40 + 34 * float(i), 106), g(2)), 0xbfefff, 0.8f);
}

void WizardTower(Canvas& c, const Grid& g)
{
    Outlined(c, Poly(g, {{46, 108}, {82, 108}, {76, 48}, {52, 48}}), Linear(g(0, 48), g(0, 108), Hex(0xc0b8d8), Hex(0x6a6088)), g(2));
    Outlined(c, Poly(g, {{42, 50}, {86, 50}, {64, 12}}), Linear(g(0, 12), g(0, 50), Hex(0x9a6ae8), Hex(0x4a2a9a)), g(2));
    c.Fill(RoundRect(g(59, 64), g(69, 80), g(5)), 0xffe870);
    c.Fill(RoundRect(g(58, 92), g(70, 108), g(3)), 0x2a2040);
    // Each vec3 packs a position and an outer radius. The inner radius is 0.4 of the outer, so the
    // first star has 6 and 2.4 units, which makes its four points thin.
    for (glm::vec3 s : {glm::vec3(24, 30, 6), glm::vec3(100, 40, 5), glm::vec3(96, 84, 4), glm::vec3(28, 76, 4)})
        c.Fill(Star(g(s.x, s.y), g(s.z), g(s.z * 0.4f), 4), 0xfff4c0);
}

void Crown(Canvas& c, const Grid& g)
{
    Shape crown = Poly(g, {{22, 92}, {18, 40}, {42, 64}, {64, 28}, {86, 64}, {110, 40}, {106, 92}});
    c.Shadow(crown, g(2, 3), g(4), 0.4f);
    Outlined(c, crown, Gold(g), g(2.5f));
    // The band starts at y 88, above the crown's base line at y 92, so it hides the lower outline
    // of the points.
    Outlined(c, RoundRect(g(22, 88), g(106, 102), g(3)), Gold(g), g(2));
    // The colour travels in the z of a vec3. A float holds whole numbers exactly up to 2 to the
    // power 24, so a 24-bit colour comes back from the cast unchanged.
    for (glm::vec3 j : {glm::vec3(42, 80, 0xe03030), glm::vec3(64, 76, 0x3070e0), glm::vec3(86, 80, 0x30b040)})
        c.Fill(Circle(g(j.x, j.y), g(6)), std::uint32_t(j.z));
    // The centres repeat the three peaks of the crown polygon, so they have to move with it.
    for (glm::vec2 t : {glm::vec2(18, 40), glm::vec2(64, 28), glm::vec2(110, 40)}) Outlined(c, Circle(g(t.x, t.y), g(5)), Gold(g), g(1.5f));
}

void Dragon(Canvas& c, const Grid& g)
{
    // A dragon's wing over a flame.
    Shape wing = Poly(g, {{20, 90}, {40, 30}, {56, 52}, {70, 22}, {82, 50}, {104, 30}, {108, 90}, {90, 78}, {76, 92}, {62, 78}, {46, 94}, {34, 80}});
    Outlined(c, wing, Linear(g(0, 20), g(0, 100), Hex(0xe05040), Hex(0x701410)), g(2.5f));
    // The ribs fan out from (64, 100) and stop two units below the wing's tips: y 24 under the tip
    // at y 22, y 32 under those at y 30. The flame is painted afterwards and covers the point
    // where they meet.
    for (float x : {40.0f, 70.0f, 104.0f}) c.Fill(Capsule(g(64, 100), g(x, x == 70 ? 24 : 32), g(1.5f)), 0x3a0a08);
    c.Fill(Union(Circle(g(64, 100), g(10)), Poly(g, {{54, 100}, {64, 70}, {74, 100}})), Linear(g(0, 70), g(0, 110), Hex(0xfff080), Hex(0xff8020)));
}

void Tree(Canvas& c, const Grid& g)
{
    Outlined(c, Poly(g, {{56, 112}, {72, 112}, {70, 70}, {58, 70}}), Solid(0x6a4424), g(2));
    // Joining the circles first gives one outline round the whole crown; outlined singly, they
    // would show dark arcs inside it.
    Shape crown = Union(Union(Circle(g(64, 48), g(30)), Circle(g(40, 64), g(20))), Circle(g(88, 64), g(20)));
    Outlined(c, crown, Radial(g(54, 36), g(60), Hex(0x9ae070), Hex(0x2a7a28)), g(2.5f));
    for (glm::vec2 a : {glm::vec2(50, 50), glm::vec2(78, 44), glm::vec2(66, 70), glm::vec2(40, 70)})
        c.Fill(Circle(g(a.x, a.y), g(4)), 0xe04030);
}

void NewGame(Canvas& c, const Grid& g)
{
    // A burst of light with a plus: a new adventure.
    c.Fill(Star(g(64, 60), g(46), g(26), 12), 0xffffff, 0.35f);
    Outlined(c, Star(g(64, 60), g(36), g(20), 8, 22.5f), Gold(g), g(2.5f));
    // One shape for both bars keeps the outline from crossing the middle of the plus.
    Shape plus = Union(RoundRect(g(58, 40), g(70, 80), g(3)), RoundRect(g(44, 54), g(84, 66), g(3)));
    Outlined(c, plus, Solid(0xffffff), g(2), 0x6a1a6a);
    Shape ribbon = Poly(g, {{14, 96}, {114, 96}, {106, 106}, {114, 116}, {14, 116}, {22, 106}});
    Outlined(c, ribbon, Linear(g(0, 96), g(0, 116), Hex(0xff6ab0), Hex(0xb01a6a)), g(2));
}

void AppIcon(Canvas& c)
{
    const float s = float(c.Width());
    // Makes its own grid from the canvas width, so a 48 pixel icon has a scale of 0.375.
    Grid g{s / 128.0f};
    // Sky, a hill, and the castle gate between two towers, framed in gold.
    Shape frame = RoundRect(g(3, 3), g(125, 125), g(24));
    c.Fill(frame, Linear(g(0, 3), g(0, 125), Hex(0x6ab0f0), Hex(0xc8e8ff)));
    // The circle's top is at y 230 - 130 = 100. Clipping it to the frame keeps the hill from
    // spilling past the rounded corners.
    c.Fill(Intersect(Circle(g(64, 230), g(130)), frame), Linear(g(0, 96), g(0, 125), Hex(0x6ac050), Hex(0x2a7a28)));
    auto merlons = [&](float x0, float x1, float y, float w) {
        // Steps by two widths, so each gap is as wide as a merlon; the 0.1 lets an exact fit
        // survive float rounding. From 30 to 98 with width 6.8 they start at 30, 43.6, 57.2, 70.8
        // and 84.4. Each reaches one unit into the wall, which leaves no seam.
        for (float x = x0; x + w <= x1 + 0.1f; x += w * 2) c.Fill(RoundRect(g(x, y - 7), g(x + w, y + 1), 0), 0x9a968c);
    };
    c.Fill(RoundRect(g(30, 58), g(98, 104), 0), Linear(g(0, 58), g(0, 104), Hex(0xb8b4a8), Hex(0x7a766c)));
    merlons(30, 98, 58, 6.8f);
    // The towers span x 20 to 36 and 92 to 108. They are painted after the wall, which runs from
    // 30 to 98, and so cover its ends.
    for (float x : {20.0f, 92.0f}) {
        c.Fill(RoundRect(g(x, 40), g(x + 16, 104), 0), Linear(g(0, 40), g(0, 104), Hex(0xc8c4b8), Hex(0x828074)));
        c.Fill(Poly(g, {{x - 3, 40}, {x + 19, 40}, {x + 8, 16}}), Linear(g(0, 16), g(0, 40), Hex(0x4a7ae0), Hex(0x1e3c8a)));
        c.Fill(Capsule(g(x + 8, 16), g(x + 8, 8), g(1)), 0x3a2a1a);
        c.Fill(Poly(g, {{x + 9, 8}, {x + 20, 11}, {x + 9, 14}}), 0xe0b64a);
        c.Fill(RoundRect(g(x + 6, 56), g(x + 10, 66), g(2)), 0x2a2620);
    }
    c.Fill(Union(RoundRect(g(52, 78), g(76, 104), 0), Circle(g(64, 78), g(12))), 0x2a2016);
    c.Fill(Union(RoundRect(g(55, 80), g(73, 104), 0), Circle(g(64, 80), g(9))), Linear(g(0, 70), g(0, 104), Hex(0x8a5a30), Hex(0x5a3a1c)));
    // The warden's shield over the gate.
    Shape shield = Poly(g, {{64, 62}, {74, 65}, {73, 75}, {64, 84}, {55, 75}, {54, 65}});
    Outlined(c, shield, Linear(g(0, 62), g(0, 84), Hex(0x4a7ae0), Hex(0x1e3c8a)), g(1.5f), 0xe0b64a);
    // Comes last, over sky, hill and castle. The path is drawn in by 2.5, half the stroke's width
    // of 5.
    c.Stroke(Grow(frame, -g(2.5f)), g(5), Linear(g(0, 0), g(0, 128), Hex(0xffe08a), Hex(0xa87018)));
}

}  // namespace

// Tile lays the background before the emblem goes on top, both on a square canvas. An unknown name
// throws logic_error, so a misspelt table entry stops the run at this call unless a caller catches
// it.
Canvas DrawEmblem(const std::string& name, int size)
{
    Canvas c(size, size);
    Grid g{float(size) / 128.0f};
    // A prefix test: rfind from position 0 can match at the start alone. The digits after the
    // prefix are not read, as the size comes from the argument. This icon paints its own
    // background and so skips Tile.
    if (name.rfind("app_icon_", 0) == 0) {
        AppIcon(c);
        return c;
    }
    if (name == "sibling_1") { Tile(c, 0xc04040, 0x5a1010, 0xe0b64a); CrossedAxes(c, g); }
    else if (name == "sibling_2") { Tile(c, 0x40b0d0, 0x0e4a6a, 0xf4ecd8); Ship(c, g); }
    else if (name == "sibling_3") { Tile(c, 0x6a4ab0, 0x1e1040, 0xc0b8d8); WizardTower(c, g); }
    else if (name == "sibling_4") { Tile(c, 0x3a4a8a, 0x10142e, 0xe0b64a); Crown(c, g); }
    else if (name == "sibling_5") { Tile(c, 0x3a3034, 0x0a0808, 0xe05040); Dragon(c, g); }
    else if (name == "sibling_6") { Tile(c, 0x9ad0f0, 0x3a8ab0, 0x2a7a28); Tree(c, g); }
    else if (name == "new_game") { Tile(c, 0xc04ab0, 0x4a1050, 0xffe08a); NewGame(c, g); }
    else throw std::logic_error("no emblem " + name);
    return c;
}

}  // namespace gw::gen
