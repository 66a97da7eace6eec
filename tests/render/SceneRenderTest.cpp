#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "RenderFixture.h"
#include "platform/scene3d/BlobShadow.h"
#include "render/RenderTarget.h"

namespace gw::test {
namespace {

const Color Red{1, 0, 0, 1};
const Color Blue{0, 0, 1, 1};
const Color Green{0, 1, 0, 1};
const Color Grey{0.5f, 0.5f, 0.5f, 1};

PixelXY Project(const CapturedImage& image, const Camera& camera, Vector3 world)
{
    const Vector3 s = camera.WorldToScreenPoint(world);
    return ToPixel(image, {s.x, s.y});
}

TEST(SceneRender, FrameOfAFieldIsNeitherBlankNorUniform)
{
    SceneFixture f;
    f.AddCamera({0, 8, -14}, {0, 0, 0});
    f.AddLight({0.4f, -1, 0.6f});
    f.AddMesh("ground", GroundMesh(60), MakeMaterial({0.3f, 0.6f, 0.25f, 1}), {0, 0, 0});
    const auto box = BoxMesh({1, 2, 1});
    for (int i = 0; i < 5; ++i) {
        f.AddMesh("unit", box, MakeMaterial({0.8f, 0.3f, 0.2f, 1}), {static_cast<float>(i * 2 - 4), 1, 0});
    }

    const CapturedImage image = DrawFrame(f.scene, f.screen, "field");
    std::set<std::uint32_t> colours;
    double sum = 0, sumSquares = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const std::uint8_t* p = image.Pixel(x, y);
            colours.insert(static_cast<std::uint32_t>(p[0] << 16 | p[1] << 8 | p[2]));
            const double b = Brightness(image, x, y);
            sum += b;
            sumSquares += b * b;
        }
    }
    const double n = static_cast<double>(image.width) * image.height;
    const double deviation = std::sqrt(sumSquares / n - (sum / n) * (sum / n));
    EXPECT_GT(colours.size(), 20u) << "sky, ground, lit and shaded faces should all show";
    EXPECT_GT(deviation, 12.0);
    EXPECT_GT(sum / n, 20.0) << "the frame is nearly black";
}

TEST(SceneRender, BoxShowsItsFacesOnTheSidesTheyFace)
{
    // Seen from in front and to the left: the front face on the right of the picture, the left face
    // on its left. Inverted winding would show the back and right faces from inside; a mirrored
    // projection would swap the two sides.
    SceneFixture f;
    f.AddCamera({-4, 0, -4}, {0, 0, 0});
    f.AddLight({0, -1, 0}, 0, Color::White());
    const FaceColors faces{Red, Blue, Green, {1, 1, 0, 1}, Grey, Grey};
    f.AddMesh("box", BoxMesh({2, 2, 2}, faces), MakeMaterial(Color::White()), {0, 0, 0});

    const CapturedImage image = DrawFrame(f.scene, f.screen, "box-faces");
    const PixelXY front = Project(image, *f.camera, {0.4f, 0, -1});
    const PixelXY left = Project(image, *f.camera, {-1, 0, -0.4f});
    ASSERT_GT(front.x, left.x) << "the front face must lie right of the left face";
    const std::uint8_t* onFront = image.Pixel(front.x, front.y);
    const std::uint8_t* onLeft = image.Pixel(left.x, left.y);
    EXPECT_GT(onFront[0], 200);
    EXPECT_LT(onFront[2], 60) << "the back face shows through the front";
    EXPECT_GT(onLeft[1], 200);
    EXPECT_LT(onLeft[0], 60) << "the right face shows through the left";
}

TEST(SceneRender, FaceTowardsTheLightIsBrighterThanTheFaceAlongIt)
{
    // The light travels along +x, so it falls on the box's left (-x) face and grazes the front one.
    SceneFixture f;
    f.AddCamera({-4, 3, -4}, {0, 0, 0});
    f.AddLight({1, 0, 0});
    f.AddMesh("box", BoxMesh({2, 2, 2}), MakeMaterial(Grey), {0, 0, 0});

    const CapturedImage image = DrawFrame(f.scene, f.screen, "box-lit-from-left");
    const PixelXY left = Project(image, *f.camera, {-1, 0, 0});
    const PixelXY front = Project(image, *f.camera, {0, 0, -1});
    EXPECT_GT(Brightness(image, left.x, left.y), Brightness(image, front.x, front.y) + 60);
}

TEST(SceneRender, TowerCastsItsShadowAwayFromTheLightUnlessItsMaterialCastsNone)
{
    struct Case {
        const char* name;
        bool casts;
        bool stationary;   // in the stage's map rather than the movers'
    };
    const Case cases[] = {
        {"tower-shadow", true, false},
        {"tower-no-shadow", false, false},
        {"stationary-tower-shadow", true, true},
        {"stationary-tower-no-shadow", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Light from the upper left (-x) travelling down and to +x: the tower's shadow lies on +x.
        SceneFixture f;
        f.AddCamera({0, 14, -16}, {0, 0, 0});
        f.AddLight(Vector3{0.6f, -1, 0}.Normalized(), 1, {0.15f, 0.15f, 0.15f, 1});
        f.AddMesh("ground", GroundMesh(40), MakeMaterial(Grey), {0, 0, 0}).stationary = c.stationary;
        auto stone = std::make_shared<Material>(*MakeMaterial(Grey));
        stone->castsShadows = c.casts;
        f.AddMesh("tower", BoxMesh({2, 4, 2}), stone, {0, 2, 0}).stationary = c.stationary;

        const CapturedImage image = DrawFrame(f.scene, f.screen, c.name);
        const PixelXY shaded = Project(image, *f.camera, {2, 0, 0});
        const PixelXY sunny = Project(image, *f.camera, {-2.5f, 0, 0});
        const float inShadow = Brightness(image, shaded.x, shaded.y);
        const float inSun = Brightness(image, sunny.x, sunny.y);
        if (c.casts) {
            EXPECT_LT(inShadow, inSun * 0.7f) << "shadow " << inShadow << ", sun " << inSun;
        } else {
            EXPECT_NEAR(inShadow, inSun, inSun * 0.1f) << "shadow " << inShadow << ", sun " << inSun;
        }
    }
}

// The stage's map is drawn once and kept: it must be drawn again when a stationary part is put
// elsewhere or the light turns, and what moves must shade the ground beside it all the while.
TEST(SceneRender, TheStagesShadowFollowsItsPartsAndTheLightWhileMoversCastTheirOwn)
{
    SceneFixture f;
    f.AddCamera({0, 14, -16}, {0, 0, 0});
    Light& light = f.AddLight(Vector3{0.6f, -1, 0}.Normalized(), 1, {0.15f, 0.15f, 0.15f, 1});
    f.AddMesh("ground", GroundMesh(40), MakeMaterial(Grey), {0, 0, 0}).stationary = true;
    MeshRenderer& tower = f.AddMesh("tower", BoxMesh({2, 4, 2}), MakeMaterial(Grey), {0, 2, 0});
    tower.stationary = true;
    f.AddMesh("unit", BoxMesh({1, 2, 1}), MakeMaterial(Grey), {-6, 1, 3});

    const auto darkness = [&](const CapturedImage& image, Vector3 at, Vector3 sunlit) {
        const PixelXY a = Project(image, *f.camera, at), b = Project(image, *f.camera, sunlit);
        return Brightness(image, a.x, a.y) / std::max(Brightness(image, b.x, b.y), 1e-3f);
    };
    const Vector3 sunlit{-2.5f, 0, -4};
    const CapturedImage before = DrawFrame(f.scene, f.screen, "stage-shadow-before");
    EXPECT_LT(darkness(before, {2, 0, 0}, sunlit), 0.7f) << "the tower's shadow";
    EXPECT_LT(darkness(before, {-5, 0, 3}, sunlit), 0.7f) << "the unit's shadow";

    tower.transform().SetPosition({0, 2, 6});
    const CapturedImage moved = DrawFrame(f.scene, f.screen, "stage-shadow-moved");
    EXPECT_GT(darkness(moved, {2, 0, 0}, sunlit), 0.9f) << "no shadow left where the tower stood";
    EXPECT_LT(darkness(moved, {2, 0, 6}, sunlit), 0.7f) << "the shadow where it stands now";

    // The light from the right now: the shadow falls on the tower's left.
    light.transform().SetRotation(Quaternion::LookRotation(Vector3{-0.6f, -1, 0}));
    const CapturedImage turned = DrawFrame(f.scene, f.screen, "stage-shadow-turned");
    EXPECT_LT(darkness(turned, {-2, 0, 6}, {2.5f, 0, 4}), 0.7f);
    EXPECT_GT(darkness(turned, {2, 0, 6}, {2.5f, 0, 4}), 0.9f);
}

// A figure with a blob shadow darkens the ground from its feet away from the sun, as far as a
// figure of its height throws a shadow, and casts nothing into a shadow map; inside the stage's
// shadow it darkens nothing more.
TEST(SceneRender, ABlobShadowFallsFromTheFeetAwayFromTheSunInPlaceOfTheFiguresOwn)
{
    struct Case {
        const char* name;
        float blobHeight;   // the box beneath is 2 m tall whatever the blob says
        bool inTowerShadow;
        // Brightness beside the feet, downlight, to the sunlit ground's.
        float besideAtLeast, besideAtMost;
    };
    const Case cases[] = {
        // As dark as ambient light alone leaves the ground, about 0.4 of it sunlit here.
        {"blob-in-sun", 2, false, 0.25f, 0.6f},
        // The box's own shadow would lie there.
        {"blob-zero-tall", 0, false, 0.92f, 1.08f},
        // As dark as the tower's shadow alone, checked below.
        {"blob-in-tower-shadow", 2, true, 0, 0.6f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneFixture f;
        f.AddCamera({0, 14, -16}, {0, 0, 0});
        // Down and towards +x: a metre of height throws 0.6 m of shadow along +x.
        f.AddLight(Vector3{0.6f, -1, 0}.Normalized(), 1, {0.15f, 0.15f, 0.15f, 1});
        f.AddMesh("ground", GroundMesh(40), MakeMaterial(Grey), {0, 0, 0}).stationary = true;
        if (c.inTowerShadow) {
            f.AddMesh("tower", BoxMesh({3, 8, 6}), MakeMaterial(Grey), {-9, 4, 3}).stationary = true;
        }
        GameObject& figure = f.scene.CreateObject("figure");
        figure.transform().SetPosition({-6, 0, 3});
        BlobShadow& blob = figure.AddComponent<BlobShadow>();
        blob.radius = 0.5f;
        blob.height = c.blobHeight;
        f.AddMesh("body", BoxMesh({1, 2, 1}), MakeMaterial(Grey), {0, 1, 0}, &figure);

        const CapturedImage image = DrawFrame(f.scene, f.screen, c.name);
        const auto brightness = [&](Vector3 at) {
            const PixelXY p = Project(image, *f.camera, at);
            return Brightness(image, p.x, p.y);
        };
        const float sunlit = brightness({2, 0, -4});
        const float beside = brightness({-4.9f, 0, 3});   // 1.1 m downlight of the feet
        const float upLight = brightness({-7.3f, 0, 3});  // beyond the blob on the sun's side
        EXPECT_GE(beside / sunlit, c.besideAtLeast) << beside << " of " << sunlit;
        EXPECT_LE(beside / sunlit, c.besideAtMost) << beside << " of " << sunlit;
        if (!c.inTowerShadow) {
            EXPECT_NEAR(upLight / sunlit, 1, 0.08f) << upLight << " of " << sunlit;
        } else {
            EXPECT_NEAR(beside, brightness({-4.9f, 0, 5.5f}), 4.0f) << "the blob darkens the tower's shadow";
        }
    }
}

TEST(SceneRender, WaterLetsTheGroundBelowShowThrough)
{
    SceneFixture f;
    f.AddCamera({0, 6, -6}, {0, 0, 0});
    f.AddLight({0, -1, 0.2f}, 1, {0.3f, 0.3f, 0.3f, 1});
    f.AddMesh("ground", GroundMesh(30), MakeMaterial(Red), {0, 0, 0});
    auto water = MakeMaterial({0, 0.2f, 1, 0.5f});
    water->water = true;
    f.AddMesh("lake", GroundMesh(4), water, {0, 0.3f, 0});

    const CapturedImage image = DrawFrame(f.scene, f.screen, "water-over-red", 1.25f);
    const PixelXY lake = Project(image, *f.camera, {0, 0.3f, 0});
    const PixelXY shore = Project(image, *f.camera, {5, 0, 0});
    const std::uint8_t* onLake = image.Pixel(lake.x, lake.y);
    const std::uint8_t* onShore = image.Pixel(shore.x, shore.y);
    EXPECT_GT(onLake[0], 60) << "the red ground should show through";
    EXPECT_GT(onLake[2], 60) << "the water's blue should tint it";
    EXPECT_LT(onShore[2], 30) << "no water outside the lake";
}

TEST(SceneRender, DrawCallsFollowTheKindsOfThingsNotTheirNumber)
{
    const auto box = BoxMesh({1, 1, 1});
    const auto arrow = BoxMesh({0.1f, 0.1f, 1});
    const auto red = MakeMaterial(Red);
    const auto blue = MakeMaterial(Blue);
    struct Case {
        const char* name;
        int boxes;
        int arrows;
    };
    const Case cases[] = {{"few", 4, 2}, {"many", 200, 100}};
    std::vector<int> drawCalls;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneFixture f;
        f.AddCamera({0, 30, -40}, {0, 0, 0});
        f.AddLight({0.3f, -1, 0.3f});
        for (int i = 0; i < c.boxes; ++i) {
            f.AddMesh("unit", box, i % 2 ? red : blue, {static_cast<float>(i % 20) - 10, 0.5f, static_cast<float>(i / 20)});
        }
        for (int i = 0; i < c.arrows; ++i) f.AddMesh("arrow", arrow, red, {static_cast<float>(i % 10), 3, -5});
        DrawFrame(f.scene, f.screen, std::string("batches-") + c.name);
        EXPECT_EQ(SharedRenderer().scene.Stats().batches, 3);
        EXPECT_EQ(SharedRenderer().scene.Stats().instances, static_cast<std::size_t>(c.boxes + c.arrows));
        drawCalls.push_back(SharedRenderer().scene.Stats().drawCalls);
    }
    // Many of a kind are merged, and merged parts of one material share a draw: a crowd may take
    // fewer draws than a handful, never more.
    EXPECT_LE(drawCalls[1], drawCalls[0]);
    EXPECT_GT(drawCalls[1], 0);
}

TEST(SceneRender, MergedPartsOfOneMaterialShareADrawWhateverTheirMeshes)
{
    const auto box = BoxMesh({1, 1, 1});
    const auto slab = BoxMesh({2, 0.3f, 1});
    const auto red = MakeMaterial(Red);
    const auto blue = MakeMaterial(Blue);
    const auto framesDrawCalls = [&](const std::shared_ptr<Material>& slabMaterial) {
        SceneFixture f;
        f.AddCamera({0, 30, -40}, {0, 0, 0});
        f.AddLight({0.3f, -1, 0.3f});
        for (int i = 0; i < 20; ++i) {
            f.AddMesh("box", box, red, {static_cast<float>(i) - 10, 0.5f, 0});
            f.AddMesh("slab", slab, slabMaterial, {static_cast<float>(i) - 10, 0.5f, 4});
        }
        DrawFrame(f.scene, f.screen, "merged-groups");
        EXPECT_EQ(SharedRenderer().scene.Stats().batches, 2);
        return SharedRenderer().scene.Stats().drawCalls;
    };
    // Two meshes in two materials take one lit draw more than the same in one material; the
    // shadow map takes one draw for both either way.
    EXPECT_EQ(framesDrawCalls(blue), framesDrawCalls(red) + 1);
}

TEST(SceneRender, MergedPartsLookAsTheyDoInstanced)
{
    // One turned, unevenly scaled box with coloured faces on a ground. With nine more out of the
    // picture but inside the drawing margin, its batch is merged: its vertices and normals are
    // then transformed on the processor, and must come out lit and shadowed as before.
    const auto box = BoxMesh({1, 2, 1}, {Red, Blue, Green, {1, 1, 0, 1}, Grey, Grey});
    const auto material = MakeMaterial(Color::White());
    const auto frame = [&](int hidden, const std::string& name) {
        SceneFixture f;
        f.AddCamera({-5, 4, -6}, {0, 0.5f, 0});
        f.AddLight({0.6f, -1, 0.4f});
        f.AddMesh("ground", GroundMesh(20), MakeMaterial(Grey), {0, -1, 0});
        Transform& shown = f.AddMesh("box", box, material, {0, 0.5f, 0}).gameObject().transform();
        shown.SetLocalRotation(Quaternion::Euler(10, 35, -15));
        shown.SetLocalScale({1.5f, 0.8f, 1.2f});
        for (int i = 0; i < hidden; ++i) f.AddMesh("hidden", box, material, {static_cast<float>(i) - 4, 0.5f, -16});
        return DrawFrame(f.scene, f.screen, name);
    };
    const CapturedImage alone = frame(0, "merged-alone");
    const CapturedImage merged = frame(9, "merged-with-hidden");
    EXPECT_EQ(SharedRenderer().scene.Stats().instances, 11u) << "the hidden boxes must share the shown one's batch";
    ASSERT_EQ(alone.rgb.size(), merged.rgb.size());
    int worst = 0;
    for (std::size_t i = 0; i < alone.rgb.size(); ++i) worst = std::max(worst, std::abs(alone.rgb[i] - merged.rgb[i]));
    EXPECT_LE(worst, 4);
}

TEST(SceneRender, PreparingDrawsNothingAndSubmittingDrawsWhatWasPrepared)
{
    // The desktop loop prepares a frame while the last one is still to be shown: preparing must
    // leave the picture alone, and the frame submitted after it must be the whole frame.
    SceneFixture f;
    f.AddCamera({0, 6, -10}, {0, 0, 0});
    f.AddLight({0.4f, -1, 0.6f});
    f.AddMesh("ground", GroundMesh(30), MakeMaterial(Grey), {0, 0, 0});
    for (int i = 0; i < 12; ++i) f.AddMesh("unit", BoxMesh({0.5f, 1, 0.5f}), MakeMaterial(Red), {static_cast<float>(i) * 0.8f - 4.4f, 0.5f, 0});
    const CapturedImage whole = DrawFrame(f.scene, f.screen, "halves-whole");

    BindFrameTarget();
    glClearColor(1, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    SharedRenderer().Prepare(f.scene, f.screen, 0);
    const CapturedImage prepared = ReadFrameTarget(f.screen, "halves-prepared");
    SharedRenderer().Submit(f.screen);
    const CapturedImage submitted = ReadFrameTarget(f.screen, "halves-submitted");
    RenderTarget::Unbind();

    int untouched = 0;
    for (int y = 0; y < prepared.height; ++y)
        for (int x = 0; x < prepared.width; ++x) {
            const std::uint8_t* p = prepared.Pixel(x, y);
            untouched += p[0] == 255 && p[1] == 0 && p[2] == 255;
        }
    EXPECT_EQ(untouched, prepared.width * prepared.height);
    ASSERT_EQ(submitted.rgb.size(), whole.rgb.size());
    EXPECT_TRUE(submitted.rgb == whole.rgb);
}

} // namespace
} // namespace gw::test
