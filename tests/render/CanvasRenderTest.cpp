/*
 * Draws small canvases through the real renderer and probes pixels of the captured frame. Each
 * test builds a scene with SceneFixture, adds elements in canvas units, calls DrawFrame and
 * compares a few points chosen so that a flipped, mirrored or wrongly filled picture gives a
 * different colour. Most tests lay a black image over the whole canvas first: later elements are
 * drawn over earlier ones, so it hides the background and makes the colours predictable.
 */
#include <gtest/gtest.h>

#include "platform/canvas/CanvasGroup.h"
#include "platform/canvas/HealthBar.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/RadialDial.h"
#include "platform/canvas/Text.h"
#include "RenderFixture.h"

namespace gw::test {
namespace {

// At 320 x 180 a 1280 x 720 canvas is scaled by a quarter: canvas units / 4 = pixels.
constexpr float PixelsPerUnit = 0.25f;

// Takes canvas units with y upwards, so (40, 40) is the pixel 10 in from the left and 10 up from
// the bottom.
const std::uint8_t* At(const CapturedImage& image, Vector2 canvasPoint)
{
    const PixelXY p = ToPixel(image, canvasPoint * PixelsPerUnit);
    return image.Pixel(p.x, p.y);
}

// Allows each channel to be off by up to 23, which absorbs rounding and filtering yet keeps half
// grey apart from black and white. The fourth byte, alpha, is not looked at.
bool IsColour(const std::uint8_t* p, int r, int g, int b)
{
    return std::abs(p[0] - r) < 24 && std::abs(p[1] - g) < 24 && std::abs(p[2] - b) < 24;
}

Image& AddImage(SceneFixture& f, GameObject& canvas, Rect area, Color color)
{
    auto& image = f.AddElement(canvas, "image", area).AddComponent<Image>();
    image.color = color;
    return image;
}

TEST(CanvasRender, ImageAnchoredBottomLeftIsDrawnBottomLeft)
{
    SceneFixture f;
    GameObject& canvas = f.AddCanvas();
    // The square covers 50 x 50 pixels. The probes at y 680 and x 1240 are the mirror images of
    // the one at 40, so either flip would turn one of them red.
    AddImage(f, canvas, {0, 0, 200, 200}, {1, 0, 0, 1});

    const CapturedImage image = DrawFrame(f.scene, f.screen, "canvas-bottom-left");
    EXPECT_TRUE(IsColour(At(image, {40, 40}), 255, 0, 0));
    EXPECT_FALSE(IsColour(At(image, {40, 680}), 255, 0, 0)) << "drawn upside down";
    EXPECT_FALSE(IsColour(At(image, {1240, 40}), 255, 0, 0)) << "drawn mirrored";
}

TEST(CanvasRender, TextMarksItsRectangleAndNothingElse)
{
    SceneFixture f;
    GameObject& canvas = f.AddCanvas();
    AddImage(f, canvas, {0, 0, 1280, 720}, Color::Black());
    auto& text = f.AddElement(canvas, "lblTitle", {100, 300, 1080, 120}).AddComponent<Text>();
    text.text = "Gatewarden";
    text.fontSize = 96;

    const CapturedImage image = DrawFrame(f.scene, f.screen, "canvas-text");
    int lit = 0, litOutside = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const bool bright = Brightness(image, x, y) > 128;
            // Captured rows count from the top, canvas y from the bottom. Row 104 gives (179 -
            // 104) * 4 = 300 and row 75 gives 416, so the text's band is the 30 rows from 75 to
            // 104.
            const float cy = static_cast<float>(image.height - 1 - y) / PixelsPerUnit;
            const bool inside = cy >= 300 && cy < 420;
            if (bright && inside) ++lit;
            if (bright && !inside) ++litOutside;
        }
    }
    // The lower limit keeps the test from passing on a frame in which no text was drawn at all,
    // where nothing would be lit outside either.
    EXPECT_GT(lit, 150) << "the letters should cover part of their line";
    EXPECT_EQ(litOutside, 0);
}

TEST(CanvasRender, HealthBarShowsItsShareFromTheLeft)
{
    SceneFixture f;
    GameObject& canvas = f.AddCanvas();
    AddImage(f, canvas, {0, 0, 1280, 720}, Color::Black());
    Image& fill = AddImage(f, canvas, {0, 0, 1280, 720}, {0, 1, 0, 1});
    fill.fill = ImageFill::Horizontal;
    auto& bar = fill.gameObject().AddComponent<HealthBar>();
    bar.fill = Ref<Image>(fill);
    // Values run to 100, so 25 fills the left 320 of 1280 units: x 200 is inside the fill and x
    // 500 beyond it.
    bar.SetValue(25);

    const CapturedImage image = DrawFrame(f.scene, f.screen, "canvas-health-bar");
    EXPECT_TRUE(IsColour(At(image, {200, 360}), 0, 255, 0));
    EXPECT_TRUE(IsColour(At(image, {500, 360}), 0, 0, 0));
}

TEST(CanvasRender, RadialDialSweepsClockwiseFromTwelve)
{
    SceneFixture f;
    GameObject& canvas = f.AddCanvas();
    AddImage(f, canvas, {0, 0, 1280, 720}, Color::Black());
    // A square centred on (640, 360); each probe lies 180 units from the centre along both axes,
    // in the middle of a quarter.
    Image& fill = AddImage(f, canvas, {280, 0, 720, 720}, {1, 1, 1, 1});
    fill.fill = ImageFill::Radial360;
    auto& dial = fill.gameObject().AddComponent<RadialDial>();
    dial.fill = Ref<Image>(fill);
    dial.SetValue(25);

    const CapturedImage image = DrawFrame(f.scene, f.screen, "canvas-radial-dial");
    EXPECT_TRUE(IsColour(At(image, {820, 540}), 255, 255, 255)) << "upper right quarter";
    // This quarter would be lit by an anticlockwise sweep, and the lower right one by a clockwise
    // sweep that began at three o'clock.
    EXPECT_TRUE(IsColour(At(image, {460, 540}), 0, 0, 0)) << "upper left quarter";
    EXPECT_TRUE(IsColour(At(image, {820, 180}), 0, 0, 0)) << "lower right quarter";
}

TEST(CanvasRender, GroupAlphaFadesEverythingBelowIt)
{
    SceneFixture f;
    GameObject& canvas = f.AddCanvas();
    AddImage(f, canvas, {0, 0, 1280, 720}, Color::Black());
    GameObject& panel = f.AddElement(canvas, "pnlFade", {0, 0, 1280, 720});
    // The panel draws nothing itself, so the alpha can show only through its child. White at half
    // alpha over black comes to about 128.
    panel.AddComponent<CanvasGroup>().SetAlpha(0.5f);
    AddImage(f, panel, {0, 0, 640, 720}, Color::White());

    const CapturedImage image = DrawFrame(f.scene, f.screen, "canvas-group-alpha");
    EXPECT_TRUE(IsColour(At(image, {320, 360}), 128, 128, 128));
    // Inside the panel but right of its 640-wide child, so the black below must come through
    // unchanged.
    EXPECT_TRUE(IsColour(At(image, {960, 360}), 0, 0, 0));
}

TEST(CanvasRender, SpriteShowsItsPictureTheRightWayUpAndItsRegion)
{
    // sprites/quads.png: top row red, green; bottom row blue, white.
    SceneFixture f;
    GameObject& canvas = f.AddCanvas();
    Image& whole = AddImage(f, canvas, {0, 0, 640, 720}, Color::White());
    // The region is left at its default, which shows the whole picture; the second image names one
    // pixel, counted from the bottom-left.
    whole.sprite.texture = "sprites/quads.png";
    Image& corner = AddImage(f, canvas, {640, 0, 640, 720}, Color::White());
    corner.sprite = {"sprites/quads.png", {1, 1, 1, 1}};   // the top-right pixel: green

    const CapturedImage image = DrawFrame(f.scene, f.screen, "canvas-sprite");
    // Stretched two texels wide, each colour is pure only out from its texel's centre to the edge.
    EXPECT_TRUE(IsColour(At(image, {60, 60}), 0, 0, 255)) << "bottom left of the picture";
    // Each texel is stretched to 320 x 360 units, with centres at x 160 and 480 and at y 180 and
    // 540. The probes at 60, 580 and 660 lie outside those centres, where no neighbouring colour
    // is blended in.
    EXPECT_TRUE(IsColour(At(image, {60, 660}), 255, 0, 0)) << "top left";
    EXPECT_TRUE(IsColour(At(image, {580, 660}), 0, 255, 0)) << "top right";
    EXPECT_TRUE(IsColour(At(image, {960, 360}), 0, 255, 0)) << "the region alone";
}

} // namespace
} // namespace gw::test
