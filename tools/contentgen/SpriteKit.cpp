/*
 * Holds the list of sprites to make, sends each to its painter and supplies the backings the
 * painters share. DrawSprite picks a painter by name: units, powers, emblems or interface. The
 * painter compares the name again and throws logic_error if it has no design, so a new sprite
 * needs an entry here and a branch there. The icon and emblem painters in turn call Medallion,
 * Tile and Outlined, which paint from back to front.
 */
#include "contentgen/Sprites.h"

#include <stdexcept>

namespace gw::gen {

void Medallion(Canvas& c, std::uint32_t light, std::uint32_t dark, std::uint32_t rim)
{
    // Sizes are fractions of the width, and the canvas is taken to be square. At 128 pixels the
    // radius is 57.6 and the rim 6.4.
    const float s = float(c.Width());
    const glm::vec2 mid(s / 2, s / 2);
    const float r = s * 0.45f;
    c.Shadow(Circle(mid, r), glm::vec2(0, s * 0.025f), s * 0.05f, 0.45f);
    c.Fill(Circle(mid, r), Radial(mid - glm::vec2(s * 0.08f, s * 0.12f), r * 1.3f, Hex(light), Hex(dark)));
    // The factor darkens the rim towards the bottom; its last component is 1, so the alpha stays
    // as it was.
    c.Stroke(Circle(mid, r - s * 0.025f), s * 0.05f, Linear({0, mid.y - r}, {0, mid.y + r}, Hex(rim), Hex(rim) * glm::vec4(0.6f, 0.55f, 0.5f, 1)));
    c.Stroke(Circle(mid, r - s * 0.055f), s * 0.012f, 0x000000, 0.35f);
}

void Tile(Canvas& c, std::uint32_t light, std::uint32_t dark, std::uint32_t rim)
{
    const float s = float(c.Width());
    Shape tile = RoundRect(glm::vec2(s * 0.05f), glm::vec2(s * 0.95f), s * 0.18f);
    c.Shadow(tile, glm::vec2(0, s * 0.025f), s * 0.05f, 0.45f);
    c.Fill(tile, Linear({0, s * 0.05f}, {0, s * 0.95f}, Hex(light), Hex(dark)));
    c.Fill(RoundRect(glm::vec2(s * 0.08f, s * 0.08f), glm::vec2(s * 0.92f, s * 0.45f), s * 0.15f), 0xffffff, 0.08f);
    c.Stroke(Grow(tile, -s * 0.02f), s * 0.04f, Linear({0, s * 0.05f}, {0, s * 0.95f}, Hex(rim), Hex(rim) * glm::vec4(0.6f, 0.55f, 0.5f, 1)));
}

void Outlined(Canvas& c, const Shape& s, const Paint& fill, float outline, std::uint32_t outlineRgb)
{
    // The larger copy goes under the shape, so the outline lies outside it. A translucent fill
    // would let the outline colour show through.
    c.Fill(Grow(s, outline), outlineRgb);
    c.Fill(s, fill);
}

const std::vector<SpriteInfo>& Sprites()
{
    // Built on the first call and kept, so the returned reference stays valid.
    static const std::vector<SpriteInfo> list = [] {
        std::vector<SpriteInfo> v;
        for (const char* n : {"icon_heavy", "icon_archer", "icon_cavalry", "icon_elf"}) v.push_back({n, 128, 128});
        for (const char* n : {"power_horn", "power_fire", "power_rocks", "power_water", "power_archers", "power_elves"})
            v.push_back({n, 128, 128});
        v.push_back({"button", 192, 64, {24, 24, 24, 24}, {8, 6, 8, 9}});
        // The last number drops from 9 to 6, the same 3 pixels by which Button lowers the pressed
        // body.
        v.push_back({"button_pressed", 192, 64, {24, 24, 24, 24}, {8, 6, 8, 6}});
        // The parchment starts 24 pixels in; text keeps a little further off its rim.
        v.push_back({"panel", 256, 256, {56, 56, 56, 56}, {30, 30, 30, 30}});
        v.push_back({"level_button", 128, 128, {36, 36, 36, 36}, {12, 12, 12, 16}});
        v.push_back({"lock", 64, 64});
        v.push_back({"check", 64, 64});
        v.push_back({"star", 64, 64});
        v.push_back({"coin", 64, 64});
        for (const char* n : {"hand_0", "hand_1", "hand_2"}) v.push_back({n, 128, 128});
        v.push_back({"arrow_hint", 128, 128});
        v.push_back({"joystick_base", 256, 256});
        v.push_back({"joystick_knob", 128, 128});
        v.push_back({"healthbar_back", 128, 24, {10, 10, 10, 10}});
        v.push_back({"healthbar_fill", 128, 24, {10, 10, 10, 10}});
        v.push_back({"dial_ring", 128, 128});
        v.push_back({"dial_fill", 128, 128});
        v.push_back({"badge_store", 232, 72, {0, 0, 0, 0}, {5, 5, 5, 5}});
        for (const char* n : {"icon_home", "icon_video", "icon_share", "icon_continue", "icon_settings"}) v.push_back({n, 96, 96});
        v.push_back({"white", 4, 4});
        for (const char* n : {"sibling_1", "sibling_2", "sibling_3", "sibling_4", "sibling_5", "sibling_6", "new_game"})
            v.push_back({n, 128, 128});
        for (int s : {256, 128, 64, 48}) v.push_back({"app_icon_" + std::to_string(s), s, s});
        return v;
    }();
    return list;
}

Canvas DrawSprite(const SpriteInfo& info)
{
    const std::string& n = info.name;
    // The full names are compared because icon_home and its like share the prefix but belong to
    // DrawUi.
    if (n.rfind("icon_", 0) == 0 && (n == "icon_heavy" || n == "icon_archer" || n == "icon_cavalry" || n == "icon_elf"))
        return DrawUnitIcon(n, info.width);
    if (n.rfind("power_", 0) == 0) return DrawPowerIcon(n, info.width);
    if (n.rfind("sibling_", 0) == 0 || n == "new_game" || n.rfind("app_icon_", 0) == 0) return DrawEmblem(n, info.width);
    return DrawUi(info);
}

}  // namespace gw::gen
