#pragma once
// The interface sprites, drawn from shapes at their final size (1280 x 720 reference canvas).
// Sliced sprites (buttons, panels, bars) keep their corners inside `border` (left, top, right,
// bottom, in pixels), and their middle rows and columns are plain enough to stretch. Sprites that
// carry text or controls on them (a panel's parchment, a button's face) say where in `padding`,
// the same way: what lies on them must stay inside, clear of the frame.

#include "contentgen/Raster.h"

#include <array>
#include <string>
#include <vector>

namespace gw::gen {

struct SpriteInfo {
    std::string name;
    int width = 0, height = 0;
    std::array<int, 4> border{0, 0, 0, 0};
    std::array<int, 4> padding{0, 0, 0, 0};
};

const std::vector<SpriteInfo>& Sprites();
Canvas DrawSprite(const SpriteInfo& info);

// Designs, by family (SpriteIcons.cpp, SpriteUi.cpp, SpriteEmblems.cpp).
Canvas DrawUnitIcon(const std::string& name, int size);
Canvas DrawPowerIcon(const std::string& name, int size);
Canvas DrawEmblem(const std::string& name, int size);    // sibling games, new game, app icon
Canvas DrawUi(const SpriteInfo& info);                   // everything else

// Shared pieces.
void Medallion(Canvas& c, std::uint32_t light, std::uint32_t dark, std::uint32_t rim);
void Tile(Canvas& c, std::uint32_t light, std::uint32_t dark, std::uint32_t rim);
// Fills `s` with an outline of `outline` pixels drawn outside it first (cartoon style).
void Outlined(Canvas& c, const Shape& s, const Paint& fill, float outline, std::uint32_t outlineRgb = 0x1a1410);

}  // namespace gw::gen
