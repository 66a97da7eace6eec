#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "RenderFixture.h"

namespace gw::test {
namespace {

// The shared renderer draws every test's frames: a test that changes its look puts it back.
class LookForTest {
public:
    LookForTest() : saved(SharedRenderer().scene.look) {}
    ~LookForTest() { SharedRenderer().scene.look = saved; }
    LookForTest(const LookForTest&) = delete;
    LookForTest& operator=(const LookForTest&) = delete;
    SceneLook* operator->() const { return &SharedRenderer().scene.look; }

private:
    SceneLook saved;
};

const Color Zenith{0.05f, 0.12f, 0.45f, 1};
const Color Horizon{0.45f, 0.5f, 0.55f, 1};
const Color Red{1, 0, 0, 1};
const Color Sunlight{1, 0.9f, 0.7f, 1};

// A scene of sky alone: a camera at the origin looking along `view`, the sun towards `toSun`.
struct SkyScene : SceneFixture {
    SkyScene(Vector3 view, Vector3 toSun, float fieldOfView = 60)
    {
        AddCamera({0, 0, 0}, view).fieldOfView = fieldOfView;
        AddLight(-toSun.Normalized()).color = Sunlight;
        look->zenith = Zenith;
        look->horizon = Horizon;
    }
    LookForTest look;
};

Vector3 Rgb(Color c)
{
    return {c.r, c.g, c.b};
}

// The sky above the horizon as a shader working out every pixel for itself draws it: the gradient
// rising with the square root of the elevation and the sun's glow, its power of 12; encoded with
// gamma 2, 0 to 255.
Vector3 ExactSky(Vector3 direction, Vector3 toSun)
{
    const Vector3 gradient = Vector3::Lerp(Rgb(Horizon), Rgb(Zenith), std::sqrt(std::max(direction.y, 0.0f)));
    const float towardsSun = std::max(Vector3::Dot(direction, toSun.Normalized()), 0.0f);
    const Vector3 linear = gradient + Rgb(Sunlight) * (std::pow(towardsSun, 12.0f) * 0.25f);
    return Vector3{std::sqrt(math::Clamp01(linear.x)), std::sqrt(math::Clamp01(linear.y)),
                   std::sqrt(math::Clamp01(linear.z))} * 255.0f;
}

Vector3 RayThrough(const Camera& camera, const CapturedImage& image, int x, int y)
{
    const Vector2 screen{static_cast<float>(x) + 0.5f, static_cast<float>(image.height - y) - 0.5f};
    return camera.ScreenPointToRay(screen).direction;
}

bool White(const CapturedImage& image, int x, int y)
{
    const std::uint8_t* p = image.Pixel(x, y);
    return p[0] >= 250 && p[1] >= 250 && p[2] >= 250;
}

TEST(SkyRender, EveryPixelAboveTheHorizonHasTheGradientAndGlowOfItsDirection)
{
    // The sky is coloured at the corners of a coarse grid. Rows too far apart at the horizon, where
    // the gradient's square root is steepest, show as bands; a grid that misses part of the picture
    // leaves the clear colour; a grid drawn upside down or skewed puts the colours of other
    // directions there.
    struct Case {
        const char* name;   // also the picture's
        Vector3 view, toSun;
    };
    const Case cases[] = {
        {"sky-level-sun-ahead", {0, 0.05f, 1}, {0.3f, 0.35f, 1}},
        {"sky-up-horizon-below-the-picture", {0, 0.9f, 1}, {-0.2f, 1.2f, 1}},
        {"sky-down-horizon-near-the-top", {0.3f, -0.4f, 1}, {0.6f, 0.02f, 1}},
        {"sky-sun-low-at-the-side", {1, 0.1f, 0.2f}, {1, 0.06f, -0.4f}},
    };
    const float discCos = std::cos(3.0f * Deg2Rad);   // the disc and its box are tested on their own
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SkyScene f(c.view, c.toSun);
        const CapturedImage image = DrawFrame(f.scene, f.screen, c.name);
        int compared = 0;
        float worst = 0;
        int worstX = 0, worstY = 0;
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                const Vector3 ray = RayThrough(*f.camera, image, x, y);
                if (ray.y < 0 || Vector3::Dot(ray, c.toSun.Normalized()) > discCos) continue;
                const Vector3 exact = ExactSky(ray, c.toSun);
                const std::uint8_t* p = image.Pixel(x, y);
                for (std::size_t channel = 0; channel < 3; ++channel) {
                    const float error = std::abs(static_cast<float>(p[channel]) - exact[channel]);
                    if (error > worst) {
                        worst = error;
                        worstX = x;
                        worstY = y;
                    }
                }
                ++compared;
            }
        }
        EXPECT_GT(compared, image.width * image.height / 8) << "too little sky in the picture to judge";
        EXPECT_LE(worst, 3.0f) << "at pixel (" << worstX << ", " << worstY << ") from the top left";
    }
}

TEST(SkyRender, SkyIsDrawnOnlyWhereNothingElseIs)
{
    // Red boxes against the sky: one near, one far out at nine tenths of the far plane, where the
    // depth is nearly the sky's own, and the sun right behind the near one. None takes the sky's
    // colours or the sun's disc.
    SkyScene f({0, 0.1f, 1}, {0, 0.11f, 1});
    f.look->fogStartMeters = 5000;   // unfogged, the far box stays red
    f.look->fogEndMeters = 6000;
    f.light->ambientColor = Color::White();
    const Vector3 nearBox{0, 1.1f, 10};
    const Vector3 farBox{-250, 150, 900};
    f.AddMesh("near", BoxMesh({2, 2, 2}), MakeMaterial(Red), nearBox);
    f.AddMesh("far", BoxMesh({60, 60, 60}), MakeMaterial(Red), farBox);

    const CapturedImage image = DrawFrame(f.scene, f.screen, "sky-behind-boxes");
    for (const Vector3& at : {nearBox, farBox}) {
        const Vector3 s = f.camera->WorldToScreenPoint(at);
        const PixelXY p = ToPixel(image, {s.x, s.y});
        const std::uint8_t* rgb = image.Pixel(p.x, p.y);
        EXPECT_GT(rgb[0], 200) << "box at z " << at.z;
        EXPECT_LT(rgb[2], 60) << "box at z " << at.z << ": sky over it";
    }
}

TEST(SkyRender, SunDiscShowsRoundWhereTheLightComesFromAndOnlyWhenItCan)
{
    // A narrow view makes the disc large: with these colours it is white out to about 2.2 degrees
    // from the sun, 19 pixels, and a little more away from the middle of the picture. Its own draw call
    // is made only when some of it can show: not for a sun behind the camera, beside the picture,
    // or under the horizon (the ground's side of the sky, which hills cover).
    struct Case {
        const char* name;   // also the picture's
        Vector3 view, toSun;
        float fieldOfView;
        bool shows;
    };
    const Case cases[] = {
        {"sun-ahead", {0, 0.2f, 1}, {0.05f, 0.22f, 1}, 20, true},
        {"sun-near-the-top-left-corner", {0, 0.2f, 1}, {-0.24f, 0.33f, 1}, 20, true},
        {"sun-behind-the-camera", {0, 0.2f, 1}, {0, 0.2f, -1}, 20, false},
        {"sun-beside-the-picture", {0, 0.2f, 1}, {1, 0.2f, 1}, 20, false},
        {"sun-just-under-the-horizon", {0, 0.02f, 1}, {0, -0.061f, 1}, 60, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SkyScene f(c.view, c.toSun, c.fieldOfView);
        const CapturedImage image = DrawFrame(f.scene, f.screen, c.name);
        int white = 0;
        float sumX = 0, sumY = 0;
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                if (!White(image, x, y)) continue;
                ++white;
                sumX += static_cast<float>(x);
                sumY += static_cast<float>(y);
            }
        }
        // The sky alone is one draw; the disc, when drawn, another.
        EXPECT_EQ(SharedRenderer().scene.Stats().drawCalls, c.shows ? 2 : 1);
        if (!c.shows) {
            EXPECT_EQ(white, 0);
            continue;
        }
        const float tanHalfY = std::tan(c.fieldOfView * 0.5f * Deg2Rad);
        const float pixelsPerTangent = static_cast<float>(image.height) * 0.5f / tanHalfY;
        const float radius = std::tan(2.2f * Deg2Rad) * pixelsPerTangent;
        // Seen at an angle from the view's axis, a disc is drawn larger by the cube of its secant.
        const float offAxis = Vector3::Dot(c.view.Normalized(), c.toSun.Normalized());
        const float area = Pi * radius * radius / (offAxis * offAxis * offAxis);
        EXPECT_NEAR(static_cast<float>(white), area, 0.1f * area) << "a disc cut by its box, or missing";
        const Vector3 sun = f.camera->WorldToScreenPoint(c.toSun.Normalized() * 100);
        const PixelXY centre = ToPixel(image, {sun.x, sun.y});
        EXPECT_NEAR(sumX / static_cast<float>(white), static_cast<float>(centre.x), 1.5f);
        EXPECT_NEAR(sumY / static_cast<float>(white), static_cast<float>(centre.y), 1.5f);
    }
}

} // namespace
} // namespace gw::test
