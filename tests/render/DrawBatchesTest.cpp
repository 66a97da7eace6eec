#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "RenderFixture.h"
#include "platform/animation/Animation.h"
#include "platform/canvas/Canvas.h"
#include "platform/scene3d/BlobShadow.h"
#include "platform/scene3d/FigureStandIn.h"
#include "render/DrawBatches.h"

namespace gw::test {
namespace {

Vector3 Translation(const Matrix4x4& m)
{
    return {m.m[12], m.m[13], m.m[14]};
}

// Components the batches have no use for, of as many classes as a game's field holds and more.
template <int N>
class Bystander final : public Component {};

template <int... N>
void AddBystanders(GameObject& object, std::integer_sequence<int, N...>)
{
    (object.AddComponent<Bystander<N>>(), ...);
}

TEST(DrawBatches, ChildrenAreDrawnAtTheirParentsPose)
{
    SceneFixture f;
    const auto box = BoxMesh({1, 1, 1});
    const auto material = MakeMaterial(Color::White());
    GameObject& unit = f.scene.CreateObject("unit");
    unit.transform().SetLocalPosition({10, 0, 0});
    unit.transform().SetLocalRotation(Quaternion::AngleAxis(90, Vector3::Up()));
    unit.transform().SetLocalScale({2, 2, 2});
    f.AddMesh("arm", box, material, {0, 0, 1}, &unit);

    DrawBatches batches;
    batches.Collect(f.scene);
    ASSERT_EQ(batches.Active().size(), 1u);
    // +90 degrees about y turns +z towards +x; the parent's scale doubles the offset.
    const Vector3 at = Translation(batches.Active()[0]->instances.at(0));
    EXPECT_NEAR(at.x, 12, 1e-4f);
    EXPECT_NEAR(at.y, 0, 1e-4f);
    EXPECT_NEAR(at.z, 0, 1e-4f);
}

TEST(DrawBatches, GroupsByMeshSubmeshAndMaterialAndSkipsWhatIsOff)
{
    SceneFixture f;
    auto twoParts = BoxMesh({1, 1, 1});
    twoParts->subMeshes = {{0, 18}, {18, 18}};
    const auto red = MakeMaterial({1, 0, 0, 1});
    const auto blue = MakeMaterial({0, 0, 1, 1});
    for (int i = 0; i < 3; ++i) {
        f.AddMesh("unit", twoParts, red, {static_cast<float>(i), 0, 0}).materials = {red, blue};
    }
    f.AddMesh("no materials", twoParts, nullptr, {0, 0, 0}).materials.clear();
    f.AddMesh("disabled", twoParts, red, {0, 0, 0}).SetEnabled(false);
    GameObject& hidden = f.scene.CreateObject("hidden");
    f.AddMesh("under hidden", twoParts, red, {0, 0, 0}, &hidden);
    hidden.SetActive(false);

    DrawBatches batches;
    batches.Collect(f.scene);
    // red part 0, blue part 1, and the default material for each part of the bare renderer.
    ASSERT_EQ(batches.Active().size(), 4u);
    EXPECT_EQ(batches.InstanceCount(), 8u);
    const DrawBatch& first = *batches.Active()[0];
    const DrawBatch& second = *batches.Active()[1];
    EXPECT_EQ(first.material, red);
    EXPECT_EQ(first.instances.size(), 3u);
    EXPECT_EQ(first.firstIndex, 0u);
    EXPECT_EQ(second.material, blue);
    EXPECT_EQ(second.firstIndex, 18u);
    EXPECT_EQ(second.indexCount, 18u);
    EXPECT_EQ(batches.Active()[2]->material, DrawBatches::DefaultMaterial());
}

TEST(DrawBatches, ABatchOutlivesAFewEmptyFramesThenReleasesItsMesh)
{
    SceneFixture f;
    std::weak_ptr<const Mesh> watched;
    {
        auto mesh = BoxMesh({1, 1, 1});
        watched = mesh;
        f.AddMesh("arrow", mesh, MakeMaterial(Color::White()), {0, 0, 0});
    }
    DrawBatches batches;
    batches.Collect(f.scene);
    f.scene.Destroy(f.scene.Find("arrow"));
    f.scene.FlushDestroyed();
    batches.Collect(f.scene);
    EXPECT_TRUE(batches.Active().empty());
    EXPECT_FALSE(watched.expired()) << "kept for a while: the same kind usually comes back soon";
    for (int i = 0; i < DrawBatches::MaxIdleFrames; ++i) batches.Collect(f.scene);
    EXPECT_TRUE(watched.expired());
}

TEST(DrawBatches, LeavesOutWhatLiesOutsideTheViewVolumeBeyondItsMargin)
{
    SceneFixture f;
    Camera& camera = f.AddCamera({0, 0, 0}, {0, 0, 10});   // looking along +z
    const auto box = BoxMesh({1, 1, 1});
    const auto material = MakeMaterial(Color::White());
    struct Case {
        const char* name;
        Vector3 at;
        bool drawn;
    };
    const Case cases[] = {
        {"ahead", {0, 0, 20}, true},
        {"behind", {0, 0, -40}, false},
        {"just off the left edge, within the margin", {-30, 0, 20}, true},
        {"far off to the side", {-300, 0, 20}, false},
        {"beyond the far plane", {0, 0, camera.farClipPlane + 50}, false},
    };
    for (const Case& c : cases) f.AddMesh(c.name, box, material, c.at);

    const ViewVolume volume(camera.ProjectionMatrix() * camera.ViewMatrix(), 25);
    DrawBatches batches;
    batches.Collect(f.scene, volume);
    ASSERT_EQ(batches.Active().size(), 1u);
    const auto& drawn = batches.Active()[0]->instances;
    for (const Case& c : cases) {
        const bool found = std::any_of(drawn.begin(), drawn.end(), [&](const Matrix4x4& m) {
            return (Translation(m) - c.at).SqrMagnitude() < 1e-6f;
        });
        EXPECT_EQ(found, c.drawn) << c.name;
    }
    // Without a volume everything is drawn.
    batches.Collect(f.scene);
    EXPECT_EQ(batches.Active()[0]->instances.size(), std::size(cases));
}

TEST(DrawBatches, FarRenderersAreDrawnWithTheirMeshesStandIns)
{
    SceneFixture f;
    auto full = BoxMesh({1, 1, 1});
    full->subMeshes = {{0, 12}, {12, 12}, {24, 12}};
    // Slot for slot with the full mesh; nothing in the second material, so that slot draws nothing.
    auto coarse = BoxMesh({1, 1, 1});
    coarse->subMeshes = {{0, 18}, {18, 0}, {18, 18}};
    full->coarse = coarse;
    const auto bare = BoxMesh({1, 1, 1});
    const std::vector<std::shared_ptr<const Material>> materials = {
        MakeMaterial({1, 0, 0, 1}), MakeMaterial({0, 0, 1, 1}), MakeMaterial({0, 1, 0, 1})};
    GameObject& doubled = f.scene.CreateObject("doubled");
    doubled.transform().SetLocalScale({2, 2, 2});

    struct Case {
        const char* name;
        std::shared_ptr<const Mesh> mesh;
        Vector3 at;   // local position
        GameObject* parent;
        Vector3 world;
        bool standIn;
    };
    const Case cases[] = {
        {"near", full, {0, 0, 10}, nullptr, {0, 0, 10}, false},
        {"far", full, {3, 0, 40}, nullptr, {3, 0, 40}, true},
        {"near in its parent, far in the world", full, {0, 0, 15}, &doubled, {0, 0, 30}, true},
        {"far, without a stand-in", bare, {0, 0, 400}, nullptr, {0, 0, 400}, false},
    };
    for (const Case& c : cases) f.AddMesh(c.name, c.mesh, nullptr, c.at, c.parent).materials = materials;

    // The meshes a case's renderer is drawn with, one per batch holding it.
    const auto drawnWith = [](const DrawBatches& batches, const Case& c) {
        std::vector<const Mesh*> meshes;
        for (const DrawBatch* batch : batches.Active())
            for (const Matrix4x4& m : batch->instances)
                if ((Translation(m) - c.world).SqrMagnitude() < 1e-6f) meshes.push_back(batch->mesh.get());
        return meshes;
    };
    DrawBatches batches;
    batches.Collect(f.scene, {}, FarDetail{{0, 0, 0}, 25});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<const Mesh*> meshes = drawnWith(batches, c);
        // The stand-in's empty slot draws nothing; the bare box is one submesh.
        const std::size_t slots = c.standIn ? 2 : c.mesh->subMeshes.empty() ? 1 : 3;
        EXPECT_EQ(meshes, std::vector<const Mesh*>(slots, c.standIn ? coarse.get() : c.mesh.get()));
    }
    // The stand-in's slots keep the renderers' materials of the same slots.
    for (const DrawBatch* batch : batches.Active()) {
        if (batch->mesh != coarse) continue;
        EXPECT_NE(batch->subMesh, 1u);
        EXPECT_EQ(batch->material, materials.at(batch->subMesh));
    }

    // Without a far detail, or with it but an eye far from everything, nothing switches.
    for (const FarDetail& none : {FarDetail{}, FarDetail{{0, 0, 1e6f}}}) {
        batches.Collect(f.scene, {}, none);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            const std::vector<const Mesh*> meshes = drawnWith(batches, c);
            ASSERT_FALSE(meshes.empty());
            EXPECT_EQ(std::count(meshes.begin(), meshes.end(), c.mesh.get()), std::ssize(meshes));
        }
    }
}

TEST(DrawBatches, EachStandInOfAChainTakesOverAtTwiceTheDistanceAndAnEmptyOneHidesThePart)
{
    SceneFixture f;
    auto full = BoxMesh({1, 1, 1});
    auto coarse = BoxMesh({1, 1, 1});
    auto hidden = std::make_shared<Mesh>();   // no indices: nothing to draw
    coarse->coarse = hidden;
    full->coarse = coarse;
    const auto material = MakeMaterial({1, 0, 0, 1});
    struct Case {
        float distance;
        const Mesh* drawnWith;   // null: not drawn at all
    };
    // Stand-ins from 25 m, the next one from 50 m.
    const Case cases[] = {{10, full.get()}, {30, coarse.get()}, {49, coarse.get()}, {51, nullptr}, {300, nullptr}};
    for (const Case& c : cases) f.AddMesh("part", full, material, {0, 0, c.distance});
    DrawBatches batches;
    batches.Collect(f.scene, {}, FarDetail{{0, 0, 0}, 25});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        std::vector<const Mesh*> meshes;
        for (const DrawBatch* batch : batches.Active())
            for (const Matrix4x4& m : batch->instances)
                if (std::abs(Translation(m).z - c.distance) < 1e-4f) meshes.push_back(batch->mesh.get());
        EXPECT_EQ(meshes, c.drawnWith ? std::vector<const Mesh*>{c.drawnWith} : std::vector<const Mesh*>{});
    }
    EXPECT_EQ(batches.InstanceCount(), 3u);
}

// A unit far enough for all its parts to be on their last stand-ins is drawn as one figure, its
// parts not at all, and its clip player is told that its pose is not seen; nearer, or with its
// figure turned off (a falling unit), the parts are drawn in their pose as before. A figure out of
// view hides its branch as well.
TEST(DrawBatches, AFarFigureStandsInForEverythingBeneathIt)
{
    SceneFixture f;
    Camera& camera = f.AddCamera({0, 0, 0}, {0, 0, 10});   // looking along +z
    auto full = BoxMesh({1, 1, 1});
    auto coarse = BoxMesh({1, 1, 1});
    auto block = BoxMesh({1, 1, 1});
    coarse->coarse = block;
    full->coarse = coarse;
    const auto figureMesh = BoxMesh({1, 2, 1});
    const auto material = MakeMaterial({1, 0, 0, 1});
    struct Case {
        const char* name;
        Vector3 at;
        bool enabled;
        const Mesh* drawnWith;   // null: nothing of the unit drawn
        bool poseSeen;
    };
    // Stand-ins from 25 m, the part's last from 50 m: the figure takes over there.
    const Case cases[] = {
        {"near", {0, 0, 10}, true, full.get(), true},
        {"on the first stand-in", {0, 0, 40}, true, coarse.get(), true},
        {"as far as the part's last", {0, 0, 60}, true, figureMesh.get(), false},
        {"far beyond", {0, 0, 300}, true, figureMesh.get(), false},
        {"far, its figure off", {0.5f, 0, 300}, false, block.get(), true},
        {"far and out of view", {0, 0, -300}, true, nullptr, false},
    };
    std::vector<Animation*> players;
    for (const Case& c : cases) {
        // As a model is made: the player on the object made for it, the figure on its root node.
        GameObject& unit = f.scene.CreateObject(c.name);
        unit.transform().SetLocalPosition(c.at);
        players.push_back(&unit.AddComponent<Animation>());
        GameObject& body = f.scene.CreateObject("body", &unit);
        auto& figure = body.AddComponent<FigureStandIn>();
        figure.mesh = figureMesh;
        figure.materials = {material};
        figure.steps = 2;
        figure.SetEnabled(c.enabled);
        f.AddMesh("part", full, material, {0, 0, 0}, &body);
    }
    const ViewVolume volume(camera.ProjectionMatrix() * camera.ViewMatrix(), 25);
    DrawBatches batches;
    for (Vector3 eye : {Vector3{0, 0, 0}, Vector3{0, 0, 1e6f}, Vector3{0, 0, 0}}) {
        batches.Collect(f.scene, volume, FarDetail{eye, 25});
        if (eye.z > 0) continue;   // every figure takes over from there, and gives back after
        for (std::size_t k = 0; k < std::size(cases); ++k) {
            const Case& c = cases[k];
            SCOPED_TRACE(c.name);
            std::vector<const Mesh*> meshes;
            for (const DrawBatch* batch : batches.Active())
                for (const Matrix4x4& m : batch->instances)
                    if ((Translation(m) - c.at).SqrMagnitude() < 1e-6f) {
                        meshes.push_back(batch->mesh.get());
                        EXPECT_EQ(batch->standIn, batch->mesh != full);
                    }
            EXPECT_EQ(meshes, c.drawnWith ? std::vector<const Mesh*>{c.drawnWith} : std::vector<const Mesh*>{});
            EXPECT_EQ(players[k]->PoseSeen(), c.poseSeen);
        }
    }
}

// A figure's blob shadow stands in for the shadows of everything beneath it: those parts come in
// batches of their own that cast none, and the blob is listed at the figure's feet where it may be
// seen, in the figure's scale.
TEST(DrawBatches, PartsBeneathABlobShadowAreMarkedAndTheBlobListedAtTheFeet)
{
    SceneFixture f;
    Camera& camera = f.AddCamera({0, 5, -10}, {0, 0, 10});
    const auto box = BoxMesh({1, 1, 1});
    const auto material = MakeMaterial(Color::White());
    struct Case {
        const char* name;
        Vector3 feet;
        bool blobEnabled;
        bool listed;
    };
    const Case cases[] = {
        {"in view", {2, 0, 10}, true, true},
        {"its blob switched off", {-2, 0, 10}, false, false},
        {"behind the camera", {0, 0, -60}, true, false},
    };
    for (const Case& c : cases) {
        GameObject& figure = f.scene.CreateObject(c.name);
        figure.transform().SetPosition(c.feet);
        BlobShadow& blob = figure.AddComponent<BlobShadow>();
        blob.radius = 0.6f;
        blob.height = 2;
        figure.transform().SetLocalScale({2, 2, 2});
        blob.SetEnabled(c.blobEnabled);
        GameObject& body = f.scene.CreateObject("body", &figure);
        f.AddMesh("arm", box, material, {0.5f, 1, 0}, &body);
    }
    f.AddMesh("rock", box, material, {0, 0, 10});

    const ViewVolume volume(camera.ProjectionMatrix() * camera.ViewMatrix(), 5);
    DrawBatches batches;
    batches.Collect(f.scene, volume);
    std::size_t blobbed = 0, plain = 0;
    for (const DrawBatch* b : batches.Active()) (b->blobbed ? blobbed : plain) += b->instances.size();
    EXPECT_EQ(blobbed, 1u) << "the arm of the figure in view";
    EXPECT_EQ(plain, 2u) << "the rock, and the arm whose blob is off";
    ASSERT_EQ(batches.Blobs().size(), 1u);
    const GroundBlob& seen = batches.Blobs()[0];
    EXPECT_LT((seen.feet - cases[0].feet).SqrMagnitude(), 1e-8f);
    EXPECT_NEAR(seen.radius, 1.2f, 1e-5f) << "in the figure's scale";
    EXPECT_NEAR(seen.height, 4, 1e-5f);
}

// The batches tell renderers, blobs and canvases from the rest by class, once per class: many
// classes, met in any order and again in later frames, must each keep their part.
TEST(DrawBatches, RenderersBlobsAndCanvasesAreToldApartAmongManyOtherComponentClasses)
{
    SceneFixture f;
    const auto box = BoxMesh({1, 1, 1});
    const auto material = MakeMaterial(Color::White());
    for (int i = 0; i < 3; ++i) {
        GameObject& figure = f.scene.CreateObject("figure");
        figure.transform().SetPosition({static_cast<float>(4 * i), 0, 0});
        AddBystanders(figure, std::make_integer_sequence<int, 100>());
        figure.AddComponent<BlobShadow>().radius = 0.5f;
        MeshRenderer& body = f.AddMesh("body", box, material, {0, 1, 0}, &figure);
        AddBystanders(body.gameObject(), std::make_integer_sequence<int, 100>());
    }
    GameObject& canvas = f.AddCanvas();
    f.AddMesh("on the canvas", box, material, {0, 0, 0}, &canvas);
    ASSERT_NE(canvas.GetComponent<Canvas>(), nullptr);

    DrawBatches batches;
    for (int frame = 0; frame < 2; ++frame) {
        batches.Collect(f.scene);
        ASSERT_EQ(batches.Active().size(), 1u) << "frame " << frame;
        const DrawBatch& bodies = *batches.Active()[0];
        EXPECT_TRUE(bodies.blobbed);
        EXPECT_EQ(bodies.instances.size(), 3u) << "the bodies, and nothing of the canvas's branch";
        EXPECT_EQ(batches.Blobs().size(), 3u);
    }
}

TEST(DrawBatches, StationaryPartsAreListedSeenOrNotAndTheirSignatureFollowsRealChanges)
{
    SceneFixture f;
    const auto box = BoxMesh({1, 1, 1});
    const auto material = MakeMaterial(Color::White());
    MeshRenderer& wall = f.AddMesh("wall", box, material, {0, 0, 0});
    wall.stationary = true;
    MeshRenderer& banner = f.AddMesh("banner", BoxMesh({1, 2, 0.1f}), material, {5, 0, 0});
    banner.stationary = true;
    f.AddMesh("unit", box, material, {2, 0, 0});
    // A view that sees none of them (they are behind it): the stage's shadow still needs every
    // stationary part.
    Camera& camera = f.AddCamera({0, 0, -100}, {0, 0, -200});
    const ViewVolume nowhere(camera.ProjectionMatrix() * camera.ViewMatrix(), 0);

    DrawBatches batches;
    const auto collect = [&] {
        batches.Collect(f.scene, nowhere);
        return batches.StationarySignature();
    };
    const std::size_t first = collect();
    EXPECT_TRUE(batches.Active().empty());
    std::size_t instances = 0;
    for (const DrawBatch* b : batches.Stationary()) instances += b->instances.size();
    EXPECT_EQ(instances, 2u) << "the wall and the banner, not the unit";
    EXPECT_EQ(collect(), first) << "nothing changed";

    wall.transform().SetPosition({0, 0, 3});
    const std::size_t moved = collect();
    EXPECT_NE(moved, first) << "a stationary part put somewhere else";
    EXPECT_EQ(collect(), moved);

    // A banner that sways every frame stops changing the signature after its second move.
    std::size_t last = 0;
    for (int frame = 1; frame <= 6; ++frame) {
        banner.transform().SetRotation(Quaternion::AngleAxis(static_cast<float>(frame), Vector3::Up()));
        const std::size_t now = collect();
        if (frame > 2) {
            EXPECT_EQ(now, last) << "frame " << frame;
        }
        last = now;
    }
    banner.gameObject().SetActive(false);
    EXPECT_NE(collect(), last) << "a part hidden is a change, however restless it was";
}

} // namespace
} // namespace gw::test
