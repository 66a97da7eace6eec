/*
 * Checks where elements land in pixels, and how large the canvas is in its own units, as the
 * screen size, the interface scale and the elements' own transforms change. Expected values come
 * from ExpectedScale or from numbers worked out by hand, not from the canvas. Elements are laid
 * out first and the screen is often changed afterwards, so a result that was computed once and
 * kept would show up as a wrong position.
 */
#include <cmath>
#include <optional>

#include <gtest/gtest.h>

#include "CanvasFixture.h"

namespace gw {
namespace {

using test::UiFixture;

// Pixels per canvas unit for the reference 1280 x 720, width and height weighed alike.
float ExpectedScale(float width, float height)
{
    // The geometric mean of the two ratios. 1280 x 800 gives sqrt(1 * 1.111) = 1.054, and 2560 x
    // 1440 gives sqrt(2 * 2) = 2.
    return std::sqrt(width / 1280.0f * (height / 720.0f));
}

// Compares x and y only; the depth of the actual point is not checked.
void ExpectNear(Vector3 actual, Vector2 expected, float tolerance = 0.01f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// Adds the RectTransform itself, so it is given objects fresh from CreateObject.
// UiFixture::Element fixes anchors and pivot at zero; here the test chooses them.
RectTransform& Layout(GameObject& object, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 size,
                      Vector2 anchored)
{
    auto& rect = object.AddComponent<RectTransform>();
    rect.SetLayout(anchorMin, anchorMax, pivot, size);
    rect.SetAnchoredPosition(anchored);
    return rect;
}

TEST(CanvasLayout, AnchoredElementsHoldTheirPlaceOnEveryScreen)
{
    // How the screen arrives at the size under test: built with it, resized from 1280 x 720 once
    // the elements exist, or taken through a zero size on the way.
    enum class Made { AtThatSize, At720ThenResized, ThroughAMinimisedWindow };
    struct Case {
        const char* name;
        int width, height;
        Made made;
    };
    const Case cases[] = {
        {"16:9 reference", 1280, 720, Made::AtThatSize},
        {"16:10", 1280, 800, Made::AtThatSize},
        {"16:10 after a resize", 1280, 800, Made::At720ThenResized},
        {"16:10 larger, after a resize", 1920, 1200, Made::At720ThenResized},
        {"21:9 after a resize", 2560, 1080, Made::At720ThenResized},
        {"16:10 after being minimised", 1280, 800, Made::ThroughAMinimisedWindow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiFixture ui(c.made == Made::AtThatSize ? c.width : 1280, c.made == Made::AtThatSize ? c.height : 720);
        auto make = [&](const char* name, GameObject* parent = nullptr) -> GameObject& {
            return ui.scene.CreateObject(name, parent ? parent : ui.root);
        };
        // Anchor and pivot both at the top-right corner, so the negative offset pulls the element
        // inwards from that corner.
        RectTransform& topRight = Layout(make("topRight"), {1, 1}, {1, 1}, {1, 1}, {200, 80}, {-20, -10});
        RectTransform& bottomLeft = Layout(make("bottomLeft"), {0, 0}, {0, 0}, {0, 0}, {100, 100}, {30, 40});
        // The anchors span the whole parent and the size adds to that span, so a size of zero
        // fills the parent exactly.
        RectTransform& stretched = Layout(make("stretched"), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        RectTransform& centred = Layout(make("centred"), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 100}, {0, 0});
        // Sits at the bottom-left corner of topRight, which shows that a nested element moves
        // along with its parent.
        RectTransform& inner = Layout(make("inner", &topRight.gameObject()), {0, 0}, {0, 0}, {0, 0}, {10, 10}, {0, 0});
        // By the scale formula a 0 x 0 screen has scale 0, where all positions collapse into one
        // point. Layout values worked back from pixels at that moment would be lost for good.
        if (c.made == Made::ThroughAMinimisedWindow) ui.screen.SetSize(0, 0);
        ui.screen.SetSize(c.width, c.height);

        const float w = static_cast<float>(c.width), h = static_cast<float>(c.height);
        const float s = ExpectedScale(w, h);
        EXPECT_NEAR(ui.canvas->ScaleFactor(), s, 1e-4f);
        // Corner 2 is the top right and corner 0 the bottom left. At 1920 x 1200 the scale is
        // 1.581, so corner 2 lies at 1920 - 31.6 = 1888.4 across. Corner 0 is a further 200 by 80
        // units away, hence 220 and 90.
        ExpectNear(topRight.WorldCorners()[2], {w - 20 * s, h - 10 * s});
        ExpectNear(topRight.WorldCorners()[0], {w - 220 * s, h - 90 * s});
        ExpectNear(bottomLeft.WorldCorners()[0], {30 * s, 40 * s});
        ExpectNear(stretched.WorldCorners()[0], {0, 0});
        ExpectNear(stretched.WorldCorners()[2], {w, h});
        ExpectNear(centred.transform().Position(), {w / 2, h / 2});
        ExpectNear(inner.WorldCorners()[0], {topRight.WorldCorners()[0].x, topRight.WorldCorners()[0].y});
        // A resize changes the pixels but must leave the anchored position, in canvas units, as it
        // was set.
        EXPECT_NEAR(topRight.AnchoredPosition().x, -20, 1e-3f);
    }
}

TEST(CanvasLayout, SixteenByTenCanvasIsSlightlyNarrowerAndTaller)
{
    UiFixture ui(1280, 800);
    // The scale is 1.054, so the canvas measures 1280 / 1.054 = 1214.3 by 800 / 1.054 = 758.9
    // units.
    EXPECT_NEAR(ui.canvas->Size().x, 1214.3f, 0.1f);
    EXPECT_NEAR(ui.canvas->Size().y, 758.9f, 0.1f);
}

// A larger interface grows only while the canvas still holds the size its layout was made for; a
// smaller one always applies, and a canvas without a minimum takes the player's scale as it is.
TEST(CanvasLayout, APlayersLargerInterfaceStopsWhereTheLayoutNoLongerFits)
{
    struct Case {
        const char* name;
        int width, height;
        float playerScale;
        Vector2 minimum;
        Vector2 expectedSize;
    };
    // At 1280 x 720, a player scale of 1.5 alone would leave 480 units of height. A minimum of 644
    // caps the scale at 720 / 644 = 1.118, and the width becomes 1280 / 1.118 = 1144.5. The square
    // screen already has 960 units of width at its normal scale of 1.125, so it cannot grow at
    // all; 20:9 is held the same way by its height.
    const Case cases[] = {
        {"no minimum, larger", 1280, 720, 1.5f, {0, 0}, {853.3f, 480.0f}},
        {"16:9, larger, held by the height", 1280, 720, 1.5f, {960, 644}, {1144.5f, 644.0f}},
        {"16:9, a little larger, fits", 1280, 720, 1.1f, {960, 644}, {1163.6f, 654.5f}},
        {"16:9, smaller", 1280, 720, 0.75f, {960, 644}, {1706.7f, 960.0f}},
        {"square, larger, held by the width", 1080, 1080, 1.5f, {960, 644}, {960.0f, 960.0f}},
        {"20:9, no room to grow", 2400, 1080, 1.5f, {960, 644}, {1431.1f, 644.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiFixture ui(c.width, c.height);
        ui.canvas->minimumSize = c.minimum;
        ui.screen.SetInterfaceScale(c.playerScale);
        EXPECT_NEAR(ui.canvas->Size().x, c.expectedSize.x, 0.5f);
        EXPECT_NEAR(ui.canvas->Size().y, c.expectedSize.y, 0.5f);
    }
}

TEST(CanvasLayout, AnchoredPositionFollowsMovesInWorldSpace)
{
    // At 2560 x 1440 a canvas unit is two pixels, and world space is pixels.
    UiFixture ui(2560, 1440);
    RectTransform& rect = *ui.Element("knob", {100, 50, 40, 40}).GetComponent<RectTransform>();
    ExpectNear(rect.transform().Position(), {200, 100});

    // 120 pixels are 60 canvas units at this size, so the anchored x goes from 100 to 160.
    rect.transform().Translate({120, 0, 0}, Space::World);
    EXPECT_NEAR(rect.AnchoredPosition().x, 160, 1e-3f);
    EXPECT_NEAR(rect.AnchoredPosition().y, 50, 1e-3f);

    // A unit is now one pixel. The element keeps the 160 it was moved to, not the 100 it was laid
    // out with.
    ui.screen.SetSize(1280, 720);
    ExpectNear(rect.transform().Position(), {160, 50});

    rect.SetAnchoredPosition({0, 0});
    ExpectNear(rect.transform().Position(), {0, 0});
}

TEST(CanvasLayout, ScreenPointToLocalPointInRectangle)
{
    // A joystick pinned to the bottom-left corner, its pivot 150 units in from both edges.
    struct Case {
        const char* name;
        int width, height;
        Vector2 pivot;
        Vector3 localEuler;
        float localScale;
        Vector2 screenPoint;           // in canvas units at the reference scale; scaled below
        std::optional<Vector2> local;
    };
    // Local points are measured from the pivot in the element's own units. At half scale, 50 units
    // to the right count as 100. After a quarter turn the element's x axis points up the screen,
    // so a point 100 above the pivot is 100 along x. Seen edge-on or scaled to zero, the element
    // has no single local point for a screen point, and the result is empty.
    const Case cases[] = {
        {"on the pivot", 1280, 720, {0.5f, 0.5f}, {}, 1, {150, 150}, Vector2{0, 0}},
        {"right of the pivot", 1280, 720, {0.5f, 0.5f}, {}, 1, {250, 150}, Vector2{100, 0}},
        {"below the rectangle still converts", 1280, 720, {0.5f, 0.5f}, {}, 1, {150, 40}, Vector2{0, -110}},
        {"screen origin", 1280, 720, {0.5f, 0.5f}, {}, 1, {0, 0}, Vector2{-150, -150}},
        {"pivot at the corner", 1280, 720, {0, 0}, {}, 1, {250, 250}, Vector2{100, 100}},
        {"twice the pixels", 2560, 1440, {0.5f, 0.5f}, {}, 1, {250, 150}, Vector2{100, 0}},
        {"16:10", 1280, 800, {0.5f, 0.5f}, {}, 1, {150, 50}, Vector2{0, -100}},
        {"element scaled by half", 1280, 720, {0.5f, 0.5f}, {}, 0.5f, {200, 150}, Vector2{100, 0}},
        {"turned a quarter about z", 1280, 720, {0.5f, 0.5f}, {0, 0, 90}, 1, {150, 250}, Vector2{100, 0}},
        {"turned edge-on", 1280, 720, {0.5f, 0.5f}, {0, 90, 0}, 1, {150, 150}, std::nullopt},
        {"scaled to nothing", 1280, 720, {0.5f, 0.5f}, {}, 0, {150, 150}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiFixture ui(c.width, c.height);
        GameObject& joystick = ui.scene.CreateObject("joystick", ui.root);
        RectTransform& rect = Layout(joystick, {0, 0}, {0, 0}, c.pivot, {200, 200}, {150, 150});
        joystick.transform().SetLocalEulerAngles(c.localEuler);
        joystick.transform().SetLocalScale({c.localScale, c.localScale, c.localScale});

        const float s = ExpectedScale(static_cast<float>(c.width), static_cast<float>(c.height));
        // The table holds canvas units and the function takes pixels: at 2560 x 1440 the point
        // {250, 150} is passed as {500, 300}.
        const std::optional<Vector2> local = ScreenPointToLocalPointInRectangle(rect, c.screenPoint * s);
        // A failed ASSERT leaves the test, so beyond the next line both optionals are known to
        // hold a value.
        ASSERT_EQ(local.has_value(), c.local.has_value());
        if (!local) continue;
        EXPECT_NEAR(local->x, c.local->x, 1e-3f);
        EXPECT_NEAR(local->y, c.local->y, 1e-3f);
    }
}

} // namespace
} // namespace gw
