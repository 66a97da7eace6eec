// Interface furniture: buttons, panels, bars, dials, the joystick, marks and the tutorial hand.
#include "contentgen/Sprites.h"

#include <cmath>
#include <stdexcept>

namespace gw::gen {

namespace {

// Takes plain pixels; the painters below mostly use fixed positions instead of the 128-unit grid.
glm::vec2 V(float x, float y) { return {x, y}; }

void Button(Canvas& c, bool pressed)
{
    const float w = float(c.Width()), h = float(c.Height());
    const float drop = pressed ? 3.0f : 0.0f;
    // On a 64 pixel height the body spans y 3 to 58, and 6 to 61 when pressed. The raised button
    // also shows a dark edge down to y 62; pressed, it loses the edge and moves down by 3.
    Shape body = RoundRect(V(3, 3 + drop), V(w - 3, h - 6 + drop), 18);
    if (!pressed) c.Fill(RoundRect(V(3, 7), V(w - 3, h - 2), 18), 0x0e1a3a);   // the button's edge below it
    c.Fill(body, Linear(V(0, 3 + drop), V(0, h - 6 + drop), Hex(pressed ? 0x3a62b8 : 0x5a8ae8), Hex(pressed ? 0x1a3270 : 0x24479a)));
    if (!pressed) c.Fill(RoundRect(V(10, 7), V(w - 10, 21), 7), 0xffffff, 0.16f);   // inside the top border
    // Drawn in by 1.5, half the stroke's width.
    c.Stroke(Grow(body, -1.5f), 3, Linear(V(0, 3), V(0, h), Hex(0xffe08a), Hex(0xb07a20)));
}

void Panel(Canvas& c)
{
    const float s = float(c.Width());
    Shape frame = RoundRect(V(4, 4), V(s - 4, s - 4), 30);
    c.Shadow(frame, V(0, 4), 6, 0.45f);
    c.Fill(frame, Linear(V(0, 4), V(0, s), Hex(0x6a4628), Hex(0x3a2414)));
    c.Stroke(Grow(frame, -2), 4, 0xd8a850);
    // The frame starts at 4 and the paper at 24, leaving 20 pixels of wood. The sprite table's
    // margins for the panel are chosen around this 24, so they need checking if it changes.
    Shape paper = RoundRect(V(24, 24), V(s - 24, s - 24), 14);
    c.Fill(paper, Linear(V(0, 24), V(0, s - 24), Hex(0xf6ead0), Hex(0xdcc69a)));
    c.Stroke(paper, 2, 0x8a6a3a, 0.8f);
    // The studs sit at 14, midway between the frame's edge at 4 and the paper's at 24. With radius
    // 7 they cover 7 to 21 and touch neither.
    for (float x : {14.0f, s - 14})
        for (float y : {14.0f, s - 14}) {
            c.Fill(Circle(V(x, y), 7), Radial(V(x - 2, y - 2), 8, Hex(0xfff0b0), Hex(0xa07020)));
            c.Stroke(Circle(V(x, y), 7), 1.5f, 0x3a2414);
        }
}

void LevelButton(Canvas& c)
{
    const float s = float(c.Width());
    Shape tile = RoundRect(V(6, 6), V(s - 6, s - 10), 26);
    // The same outline six pixels lower, painted first, so that a dark edge six pixels high is
    // left showing beneath the tile.
    c.Fill(RoundRect(V(6, 12), V(s - 6, s - 4), 26), 0x1a1e2a);
    c.Fill(tile, Linear(V(0, 6), V(0, s - 10), Hex(0x8a96b0), Hex(0x465068)));
    c.Fill(RoundRect(V(14, 12), V(s - 14, 32), 14), 0xffffff, 0.14f);   // inside the top border
    c.Stroke(Grow(tile, -2), 4, Linear(V(0, 6), V(0, s), Hex(0xffe08a), Hex(0xb07a20)));
}

void Lock(Canvas& c)
{
    // Cutting the smaller shape out leaves legs 7 pixels wide. Their lower ends need no care, as
    // the body is painted later and covers them from y 28 down.
    Shape shackle = Subtract(RoundRect(V(18, 6), V(46, 40), 14), RoundRect(V(25, 13), V(39, 40), 8));
    c.Fill(Grow(shackle, 2), 0x1a1410);
    c.Fill(shackle, Linear(V(0, 6), V(0, 36), Hex(0xe8eef4), Hex(0x8a92a0)));
    Shape body = RoundRect(V(12, 28), V(52, 60), 7);
    c.Fill(Grow(body, 2), 0x1a1410);
    c.Fill(body, Linear(V(0, 28), V(0, 60), Hex(0xffd870), Hex(0xb07a20)));
    c.Fill(RoundRect(V(16, 31), V(48, 38), 3), 0xffffff, 0.25f);
    // The slot widens from 6 pixels under the circle to 10 at its foot.
    c.Fill(Union(Circle(V(32, 41), 5), Polygon({V(29, 43), V(35, 43), V(37, 53), V(27, 53)})), 0x3a2414);
}

void Check(Canvas& c)
{
    c.Shadow(Circle(V(32, 32), 28), V(0, 2), 3, 0.4f);
    c.Fill(Circle(V(32, 32), 28), Radial(V(26, 24), 34, Hex(0x8ae870), Hex(0x2a8a2a)));
    c.Stroke(Circle(V(32, 32), 27), 3, 0x14501a);
    // Both strokes end at (28, 43) with the same radius, which rounds the corner. They are joined
    // before growing, so the dark rim does not cut through the joint.
    Shape tick = Union(Capsule(V(18, 33), V(28, 43), 5), Capsule(V(28, 43), V(46, 22), 5));
    c.Fill(Grow(tick, 1.5f), 0x14501a);
    c.Fill(tick, 0xffffff);
}

void StarSprite(Canvas& c)
{
    Shape star = Star(V(32, 34), 29, 13, 5);
    c.Shadow(star, V(0, 2), 3, 0.4f);
    c.Fill(Grow(star, 2), 0x7a4a10);
    c.Fill(star, Linear(V(0, 6), V(0, 60), Hex(0xfff0a0), Hex(0xe09a20)));
    c.Fill(Star(V(32, 30), 14, 6, 5), 0xffffff, 0.35f);
}

void Coin(Canvas& c)
{
    c.Shadow(Circle(V(32, 32), 28), V(0, 2), 3, 0.4f);
    c.Fill(Circle(V(32, 32), 28), Linear(V(0, 4), V(0, 60), Hex(0xffe680), Hex(0xc08020)));
    c.Stroke(Circle(V(32, 32), 27), 2.5f, 0x7a4a10);
    c.Stroke(Circle(V(32, 32), 21), 2, 0x9a6a18, 0.8f);
    // A darker star one pixel lower goes under the bright one and shows as a thin lower edge,
    // which makes the star look raised.
    c.Fill(Star(V(32, 33), 12, 5.5f, 5), 0xa87018);
    c.Fill(Star(V(32, 32), 12, 5.5f, 5), 0xfff2b0);
    c.Fill(Ellipse(V(22, 18), V(8, 4)), 0xffffff, 0.5f);
}

// A pointing glove, index finger up; `press` 0..2 moves it down onto the tap and shows the rings.
void Hand(Canvas& c, int press)
{
    // A press lowers the hand by 7 pixels and shrinks it to 0.96; both pressed frames have the
    // same pose and differ in the rings alone.
    const float dy = press == 0 ? 0.0f : 7.0f;
    const float sq = press == 0 ? 1.0f : 0.96f;
    const glm::vec2 tip(56, 18 + dy);
    if (press > 0) {
        // Press 1 gives one ring of radius 15, press 2 adds a fainter one of radius 26. The glove
        // is painted later and lies over them.
        for (int i = 0; i < press; ++i)
            c.Stroke(Circle(tip, 15 + 11 * float(i)), 3, 0xffffff, 0.9f - 0.3f * float(i));
    }
    // Scales about the fingertip, so (56, 18) lands on tip whatever the scale and the rings stay
    // centred on it. When pressed, (56, 62) goes to y 25 + 44 * 0.96 = 67.24. Radii do not pass
    // through here and have to be multiplied by sq themselves.
    auto at = [&](float x, float y) { return V(56 + (x - 56) * sq, 18 + dy + (y - 18) * sq); };
    Shape finger = Capsule(at(56, 24), at(56, 62), 9 * sq);
    Shape palm = RoundRect(at(44, 56), at(96, 106), 16 * sq);
    Shape knuckles = Union(Union(Capsule(at(68, 58), at(68, 70), 8.5f * sq), Capsule(at(80, 60), at(80, 72), 8 * sq)),
                           Capsule(at(91, 64), at(91, 76), 7 * sq));
    Shape thumb = Capsule(at(46, 88), at(30, 70), 8.5f * sq);
    Shape cuff = RoundRect(at(50, 104), at(98, 122), 6 * sq);
    Shape glove = Union(Union(Union(finger, palm), knuckles), thumb);
    c.Shadow(glove, V(3, 4), 5, 0.35f);
    // Glove and cuff share one dark rim; the two fills then cover its inside, so no dark line is
    // left between them.
    c.Fill(Grow(Union(glove, cuff), 3), 0x1a1410);
    c.Fill(glove, Linear(at(0, 20), at(0, 110), Hex(0xffffff), Hex(0xd8dce4)));
    c.Fill(cuff, Linear(at(0, 104), at(0, 122), Hex(0x5a8ae8), Hex(0x24479a)));
    // A capsule of radius 0.1 is hardly more than a line, so the stroke's width makes the crease.
    c.Stroke(Capsule(at(68, 66), at(68, 72), 0.1f), 2, 0x8a8e98);
    c.Stroke(Capsule(at(80, 68), at(80, 74), 0.1f), 2, 0x8a8e98);
}

void ArrowHint(Canvas& c)
{
    // Points down, as y grows downwards, with its tip at (64, 118). The other points pair up about
    // x 64, for example 44 with 84 and 18 with 110.
    Shape arrow = Polygon({V(44, 8), V(84, 8), V(84, 62), V(110, 62), V(64, 118), V(18, 62), V(44, 62)});
    c.Shadow(arrow, V(0, 4), 6, 0.4f);
    c.Fill(Grow(arrow, 3), 0x3a2006);
    c.Fill(arrow, Linear(V(0, 8), V(0, 118), Hex(0xfff08a), Hex(0xe08a10)));
    c.Fill(Polygon({V(50, 14), V(64, 14), V(64, 68), V(50, 68)}), 0xffffff, 0.3f);
}

void JoystickBase(Canvas& c)
{
    const glm::vec2 m(128, 128);
    c.Fill(Circle(m, 120), 0x0a0e18, 0.38f);
    c.Stroke(Circle(m, 118), 4, 0xffffff, 0.55f);
    c.Stroke(Circle(m, 70), 2, 0xffffff, 0.25f);
    // Four triangles, one each quarter turn. Their tips are 108 from the centre and their bases,
    // 24 wide, at 90, so they fit between the rings of radius 70 and 118.
    for (int i = 0; i < 4; ++i) {
        float a = glm::radians(90.0f * float(i));
        glm::vec2 d(std::cos(a), std::sin(a)), n(-d.y, d.x);
        c.Fill(Polygon({m + d * 108.0f, m + d * 90.0f + n * 12.0f, m + d * 90.0f - n * 12.0f}), 0xffffff, 0.7f);
    }
}

void JoystickKnob(Canvas& c)
{
    const glm::vec2 m(64, 64);
    c.Shadow(Circle(m, 52), V(0, 4), 6, 0.45f);
    // The gradient starts up and left of the centre, on the same side as the glint below, so the
    // knob looks domed.
    c.Fill(Circle(m, 52), Radial(V(52, 46), 70, Hex(0xf4f6fa), Hex(0x5a6272)));
    c.Stroke(Circle(m, 50), 4, 0x2a3040, 0.9f);
    c.Stroke(Circle(m, 30), 3, 0xffffff, 0.35f);
    c.Fill(Ellipse(V(48, 38), V(16, 9)), 0xffffff, 0.45f);
}

void HealthBar(Canvas& c, bool fill)
{
    const float w = float(c.Width()), h = float(c.Height());
    // The two parts are made at the same size to be laid one over the other. The fill is inset by
    // 3 pixels, which leaves the 2 pixel border of the back visible round it.
    if (!fill) {
        c.Fill(RoundRect(V(0, 0), V(w, h), 10), 0x10141c, 0.85f);
        c.Stroke(RoundRect(V(1, 1), V(w - 1, h - 1), 9), 2, 0xd8dce4, 0.8f);
        return;
    }
    Shape bar = RoundRect(V(3, 3), V(w - 3, h - 3), 8);
    c.Fill(bar, Linear(V(0, 3), V(0, h - 3), Hex(0x8af070), Hex(0x2a9a2a)));
    c.Fill(RoundRect(V(6, 5), V(w - 6, 9), 2), 0xffffff, 0.35f);
}

void Dial(Canvas& c, bool fill)
{
    const glm::vec2 m(64, 64);
    // Ring and fill use the same band, from radius 44 to 60, so they match when laid on each
    // other. The fill is plain white without borders.
    Shape ring = Subtract(Circle(m, 60), Circle(m, 44));
    if (fill) {
        c.Fill(ring, 0xffffff);
        return;
    }
    c.Fill(ring, 0x10141c, 0.6f);
    c.Stroke(Circle(m, 60), 2.5f, 0xe0b64a);
    c.Stroke(Circle(m, 44), 2.5f, 0xe0b64a);
}

void StoreBadge(Canvas& c)
{
    const float w = float(c.Width()), h = float(c.Height());
    Shape badge = RoundRect(V(2, 2), V(w - 2, h - 2), 14);
    c.Fill(badge, Linear(V(0, 2), V(0, h), Hex(0x2a2a30), Hex(0x0c0c10)));
    c.Stroke(Grow(badge, -1), 2, 0xb0b4bc);
    // The store's mark, small in the top-right corner: a gold bag with a star. The card puts the
    // game's emblem on the left and its name beside it.
    Shape bag = Polygon({V(w - 34, 16), V(w - 16, 16), V(w - 14, 34), V(w - 36, 34)});
    // The handle is centred on the bag's top edge, and the bag is painted over its lower half, so
    // an arch remains.
    c.Fill(Subtract(Circle(V(w - 25, 16), 6), Circle(V(w - 25, 16), 3.5f)), 0xf4f4f4);
    c.Fill(bag, Linear(V(0, 16), V(0, 34), Hex(0xffd870), Hex(0xc08020)));
    c.Fill(Star(V(w - 25, 25.5f), 5.5f, 2.5f, 5), 0xffffff);
}

void RoundButton(Canvas& c)
{
    const float s = float(c.Width());
    const glm::vec2 m(s / 2, s / 2);
    // The radii follow the canvas width, but the shadow's offset and blur and the border's width
    // are fixed pixels and do not scale.
    c.Shadow(Circle(m, s * 0.44f), V(0, 3), 5, 0.45f);
    c.Fill(Circle(m, s * 0.44f), Radial(m - V(s * 0.1f, s * 0.14f), s * 0.6f, Hex(0x6a9af0), Hex(0x1e3c8a)));
    c.Stroke(Circle(m, s * 0.42f), 4, Linear(V(0, 0), V(0, s), Hex(0xffe08a), Hex(0xb07a20)));
}

void Glyph(Canvas& c, const std::string& name)
{
    RoundButton(c);
    // Glyphs are laid out on 96 units, not 128, so at the table's size of 96 the scale is 1.
    const float k = float(c.Width()) / 96.0f;
    auto P = [k](float x, float y) { return V(x * k, y * k); };
    Shape glyph;
    if (name == "icon_home") {
        Shape roof = Polygon({P(48, 20), P(74, 44), P(22, 44)});
        // The door is cut down to y 71, a unit past the wall's foot at 70, so that it opens at the
        // bottom. The chimney is added next and its foot at y 38 is buried in the roof.
        Shape house = Subtract(Union(roof, RoundRect(P(30, 42), P(66, 70), 2 * k)), RoundRect(P(43, 52), P(53, 71), 2 * k));
        glyph = Union(house, RoundRect(P(60, 24), P(66, 38), 1 * k));
    } else if (name == "icon_video") {
        Shape screen = RoundRect(P(20, 28), P(76, 68), 8 * k);
        // The triangle is a hole in the screen, so the blue button shows through it.
        glyph = Subtract(screen, Polygon({P(42, 36), P(60, 48), P(42, 60)}));
    } else if (name == "icon_share") {
        glyph = Union(Union(Circle(P(64, 28), 9 * k), Circle(P(32, 48), 9 * k)), Circle(P(64, 68), 9 * k));
        glyph = Union(glyph, Union(Capsule(P(32, 48), P(64, 28), 3.5f * k), Capsule(P(32, 48), P(64, 68), 3.5f * k)));
    } else if (name == "icon_continue") {
        // The mean of the corners' x is (36 + 74 + 36) / 3, about 48.7. The triangle therefore
        // looks centred, although its box reaches further to the right.
        glyph = Polygon({P(36, 24), P(74, 48), P(36, 72)});
    } else if (name == "icon_settings") {
        // A gear of eight teeth round a hole.
        glyph = Circle(P(48, 48), 20 * k);
        for (int tooth = 0; tooth < 8; ++tooth) {
            const float a = float(tooth) * 3.14159265f / 4.0f;
            const glm::vec2 along(std::cos(a), std::sin(a)), across(-along.y, along.x);
            const glm::vec2 m = P(48, 48);
            // A tooth starts 16 from the centre, inside the disc of radius 20, so it joins without
            // a gap even at its corners. It ends at 29 and narrows from 12 units to 9.
            glyph = Union(glyph, Polygon({m + along * (16 * k) - across * (6 * k), m + along * (29 * k) - across * (4.5f * k),
                                          m + along * (29 * k) + across * (4.5f * k), m + along * (16 * k) + across * (6 * k)}));
        }
        glyph = Subtract(glyph, Circle(P(48, 48), 8 * k));
    } else {
        throw std::logic_error("no glyph " + name);
    }
    // A half-transparent dark copy two units lower goes under the white glyph as its shadow.
    c.Fill(Move(glyph, V(0, 2 * k)), 0x0e1a3a, 0.5f);
    c.Fill(glyph, 0xffffff);
}

}  // namespace

// Most designs here use fixed pixel positions for the size listed in Sprites(): the lock, for one,
// expects 64 by 64. A new size in the table would crop them or leave space, not scale them.
Canvas DrawUi(const SpriteInfo& info)
{
    // Width and height are both used, as several of these sprites are not square. The rectangle
    // for white reaches past all four edges of its 4 by 4 canvas, so no softened edge falls inside
    // it.
    Canvas c(info.width, info.height);
    const std::string& n = info.name;
    if (n == "button") Button(c, false);
    else if (n == "button_pressed") Button(c, true);
    else if (n == "panel") Panel(c);
    else if (n == "level_button") LevelButton(c);
    else if (n == "lock") Lock(c);
    else if (n == "check") Check(c);
    else if (n == "star") StarSprite(c);
    else if (n == "coin") Coin(c);
    else if (n == "hand_0") Hand(c, 0);
    else if (n == "hand_1") Hand(c, 1);
    else if (n == "hand_2") Hand(c, 2);
    else if (n == "arrow_hint") ArrowHint(c);
    else if (n == "joystick_base") JoystickBase(c);
    else if (n == "joystick_knob") JoystickKnob(c);
    else if (n == "healthbar_back") HealthBar(c, false);
    else if (n == "healthbar_fill") HealthBar(c, true);
    else if (n == "dial_ring") Dial(c, false);
    else if (n == "dial_fill") Dial(c, true);
    else if (n == "badge_store") StoreBadge(c);
    else if (n == "white") c.Fill(RoundRect(V(-2, -2), V(8, 8), 0), 0xffffff);
    else if (n.rfind("icon_", 0) == 0) Glyph(c, n);
    else throw std::logic_error("no sprite design for " + n);
    return c;
}

}  // namespace gw::gen
