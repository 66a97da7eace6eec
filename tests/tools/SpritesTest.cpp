/*
 * Draws the entries of Sprites(), decodes each PNG back with stb_image and judges the pixels that
 * come out. Decode gives the pixel tests four bytes per pixel, and Step tells how sharply two
 * neighbouring pixels differ. The name test reads only the list and draws nothing.
 */
#include "contentgen/Sprites.h"

#include <stb_image.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>

using namespace gw::gen;

namespace {

struct Decoded {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    // Rows are stored top to bottom without padding: with width 10, pixel (3, 2) starts at byte (2
    // * 10 + 3) * 4 = 92. Nothing checks the range, so x and y must lie inside the image.
    const std::uint8_t* At(int x, int y) const { return &rgba[std::size_t((y * width + x) * 4)]; }
};

Decoded Decode(const std::vector<std::uint8_t>& png)
{
    Decoded d;
    int comp = 0;
    // The final 4 forces RGBA whatever the PNG stores; comp receives the file's own channel count
    // and is not used.
    stbi_uc* px = stbi_load_from_memory(png.data(), int(png.size()), &d.width, &d.height, &comp, 4);
    if (!px) return d;
    d.rgba.assign(px, px + std::size_t(d.width * d.height * 4));
    stbi_image_free(px);
    return d;
}

// Difference of two pixels as they would show over black: colour weighted by alpha.
int Step(const std::uint8_t* a, const std::uint8_t* b)
{
    int worst = std::abs(int(a[3]) - int(b[3]));
    // Colour 200 at alpha 128 counts as 100, and colour under alpha 0 counts as nothing.
    for (int k = 0; k < 3; ++k) worst = std::max(worst, std::abs(int(a[k]) * a[3] / 255 - int(b[k]) * b[3] / 255));
    return worst;
}

}  // namespace

TEST(Sprites, EveryInterfaceSpriteIsThere)
{
    std::set<std::string> have;
    for (const SpriteInfo& s : Sprites()) have.insert(s.name);
    for (const char* need :
         {"icon_heavy", "icon_archer", "icon_cavalry", "icon_elf", "power_horn", "power_fire", "power_rocks", "power_water",
          "power_archers", "power_elves", "button", "button_pressed", "panel", "level_button", "lock", "check", "star",
          "coin", "hand_0", "hand_1", "hand_2", "arrow_hint", "joystick_base", "joystick_knob", "healthbar_back",
          "healthbar_fill", "dial_ring", "dial_fill", "badge_store", "icon_home", "icon_video", "icon_share",
          "icon_continue", "white", "sibling_1", "sibling_2", "sibling_3", "sibling_4", "sibling_5", "sibling_6",
          "new_game", "app_icon_256", "app_icon_128", "app_icon_64", "app_icon_48"})
        EXPECT_TRUE(have.count(need)) << need;
}

TEST(Sprites, PngsHaveTheirDeclaredSizeAndVisiblePixels)
{
    for (const SpriteInfo& s : Sprites()) {
        SCOPED_TRACE(s.name);
        Decoded d = Decode(DrawSprite(s).Png());
        ASSERT_EQ(d.width, s.width);
        ASSERT_EQ(d.height, s.height);
        int visible = 0, clear = 0;
        for (int i = 0; i < d.width * d.height; ++i) {
            visible += d.rgba[std::size_t(i * 4 + 3)] > 0;
            clear += d.rgba[std::size_t(i * 4 + 3)] == 0;
        }
        // Integer division: a 64x64 sprite needs more than 409 visible pixels.
        EXPECT_GT(visible, d.width * d.height / 10);
        if (s.name == "white") {
            EXPECT_EQ(clear, 0);
        } else {
            EXPECT_GT(clear, 0) << "shaped sprites keep transparent corners";
        }
    }
}

TEST(Sprites, NineSliceStretchZonesHoldNoEdges)
{
    // Between the borders a sliced sprite is stretched; anything sharp there would smear.
    const int MaxStep = 12;
    for (const SpriteInfo& s : Sprites()) {
        auto [left, top, right, bottom] = s.border;
        // Four zero borders mark a sprite that is not sliced.
        if (left + top + right + bottom == 0) continue;
        SCOPED_TRACE(s.name);
        ASSERT_LT(left + right, s.width);
        ASSERT_LT(top + bottom, s.height);
        Decoded d = Decode(DrawSprite(s).Png());
        // With width 32 and side borders of 8, x runs from 8 to 22, so the last pair compared is
        // 22 and 23, both still inside the stretched zone.
        for (int y = 0; y < d.height; ++y)
            for (int x = left; x + 1 < d.width - right; ++x) ASSERT_LE(Step(d.At(x, y), d.At(x + 1, y)), MaxStep) << x << "," << y;
        for (int x = 0; x < d.width; ++x)
            for (int y = top; y + 1 < d.height - bottom; ++y) ASSERT_LE(Step(d.At(x, y), d.At(x, y + 1)), MaxStep) << x << "," << y;
    }
}
