#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "RenderFixture.h"
#include "render/DrawBatches.h"
#include "render/MergedGeometry.h"
#include "render/MeshCache.h"

namespace gw::test {
namespace {

TEST(FaceCull, KeepsFacesWhoseFrontIsTurnedTheAskedWay)
{
    // Clockwise seen from -z: the front faces -z.
    const Vector3 a{0, 0, 0}, b{0, 1, 0}, c{1, 0, 0};
    struct Case {
        const char* what;
        FaceCull cull;
        bool kept;
    };
    const Case cases[] = {
        {"keep all", FaceCull::KeepAll(), true},
        {"eye in front", FaceCull::FrontToward({0.3f, 0.3f, -5}), true},
        {"eye behind", FaceCull::FrontToward({0.3f, 0.3f, 5}), false},
        {"eye in its plane", FaceCull::FrontToward({5, 0, 0}), true},
        {"eye a hair behind its plane", FaceCull::FrontToward({5, 0, 0.001f}), true},
        {"eye well behind its plane", FaceCull::FrontToward({5, 0, 0.5f}), false},
        {"front along the direction", FaceCull::FrontAlong({0.2f, -0.5f, -1}), true},
        {"front against the direction", FaceCull::FrontAlong({0.2f, -0.5f, 1}), false},
    };
    for (const Case& k : cases) EXPECT_EQ(k.cull.Keeps(a, b, c), k.kept) << k.what;
}

// Small meshes keep a copy on the processor for merging; far stand-ins somewhat larger ones too,
// since a whole unit drawn as one figure has a few hundred corners and comes in crowds.
TEST(MeshCache, KeepsCopiesForMergingOfSmallMeshesAndOfLargerStandIns)
{
    SharedRenderer();   // a current GL context
    const auto corners = [](std::size_t count) {
        auto mesh = std::make_shared<Mesh>();
        for (std::size_t i = 0; i < count; ++i) {
            mesh->positions.push_back({static_cast<float>(i), static_cast<float>(i % 3), 0});
            mesh->normals.push_back({0, 0, -1});
        }
        for (std::uint32_t i = 0; i + 2 < count; i += 3) mesh->indices.insert(mesh->indices.end(), {i, i + 1, i + 2});
        mesh->RecalculateBounds();
        return std::shared_ptr<const Mesh>(std::move(mesh));
    };
    struct Case {
        std::size_t corners;
        bool standIn;
        bool kept;
    };
    const Case cases[] = {
        {MeshCache::MaxCpuVertices, false, true},
        {MeshCache::MaxCpuVertices + 3, false, false},
        {MeshCache::MaxCpuVertices + 3, true, true},
        {MeshCache::MaxStandInCpuVertices, true, true},
        {MeshCache::MaxStandInCpuVertices + 3, true, false},
    };
    MeshCache meshes;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.corners << (c.standIn ? " as a stand-in" : ""));
        const auto mesh = corners(c.corners);
        const GpuMesh& gpu = meshes.Get(mesh, MeshForm::AsIs, c.standIn);
        EXPECT_EQ(gpu.cpuVertices.size(), c.kept ? c.corners : 0u);
        EXPECT_EQ(gpu.cpuIndices.size(), c.kept ? mesh->indices.size() : 0u);
    }
}

TEST(MergedGeometry, CulledRunsKeepOnlyTheFacesAndCornersTurnedTheAskedWay)
{
    SharedRenderer();   // a current GL context
    MeshCache meshes;
    const std::shared_ptr<const Mesh> box = BoxMesh({1, 1, 1});
    DrawBatch batch;
    batch.mesh = box;
    batch.material = MakeMaterial(Color::White());
    batch.indexCount = static_cast<std::uint32_t>(box->indices.size());
    batch.instances = {Matrix4x4::TRS({0, 0, 0}, Quaternion::Identity(), Vector3::One()),
                       Matrix4x4::TRS({0, 0, 4}, Quaternion::Identity(), Vector3::One())};
    const GpuMesh& gpu = meshes.Get(box, MeshForm::AsIs);

    struct Case {
        const char* what;
        FaceCull cull;
        std::size_t facesPerBox;
    };
    // Boxes one behind the other on the z axis: seen from straight in front each shows one face,
    // from above a corner three; a direction between +x, +y and +z meets three fronts.
    const Case cases[] = {
        {"everything", FaceCull::KeepAll(), 6},
        {"from the front", FaceCull::FrontToward({0, 0, -10}), 1},
        {"from above a corner", FaceCull::FrontToward({-10, 10, -10}), 3},
        {"along a direction", FaceCull::FrontAlong({0.3f, 0.4f, 1}), 3},
    };
    for (const Case& k : cases) {
        MergedGeometry merged;
        merged.Begin();
        const std::size_t run = merged.Add(batch, gpu, k.cull);
        EXPECT_EQ(merged.IndexCount(), batch.instances.size() * k.facesPerBox * 6) << k.what;
        // Corners only of kept faces: four to a face.
        EXPECT_EQ(merged.VertexCount(), batch.instances.size() * k.facesPerBox * 4) << k.what;
        merged.Upload();
        EXPECT_TRUE(merged.Draw(run, run + 1)) << k.what;
    }
}

// The corners of a culled run are placed before its faces are tested; the copies kept must be
// the very vertices an unculled run makes of the same corners, normals and colours with them.
TEST(MergedGeometry, CulledRunsCopyTheirKeptCornersAsUnculledRunsDo)
{
    SharedRenderer();   // a current GL context
    MeshCache meshes;
    const std::shared_ptr<const Mesh> box = BoxMesh({1, 2, 0.5f});
    DrawBatch batch;
    batch.mesh = box;
    batch.material = MakeMaterial(Color::White());
    batch.indexCount = static_cast<std::uint32_t>(box->indices.size());
    batch.instances = {
        Matrix4x4::TRS({1, 0, 3}, Quaternion::AngleAxis(30, Vector3::Up()), {2, 2, 2}),
        Matrix4x4::TRS({-2, 1, 5}, Quaternion::AngleAxis(75, Vector3{1, 1, 0}.Normalized()), {1, 3, 0.5f}),
    };
    const GpuMesh& gpu = meshes.Get(box, MeshForm::AsIs);
    MergedGeometry whole;
    whole.Begin();
    whole.Add(batch, gpu);
    const auto same = [](const MeshVertex& a, const MeshVertex& b) {
        return std::equal(std::begin(a.position), std::end(a.position), std::begin(b.position)) &&
               std::equal(std::begin(a.normal), std::end(a.normal), std::begin(b.normal)) &&
               std::equal(std::begin(a.color), std::end(a.color), std::begin(b.color));
    };
    const PixelCover cover{Matrix4x4::Identity(), 100, 100};
    MergedGeometry culled;
    culled.Begin();
    culled.Add(batch, gpu, FaceCull::FrontToward({-10, 10, -10}));
    culled.Add(batch, gpu, FaceCull::KeepAll(), &cover);
    ASSERT_GT(culled.VertexCount(), 0u);
    for (std::size_t i = 0; i < culled.VertexCount(); ++i) {
        const MeshVertex& v = culled.Vertices()[i];
        EXPECT_TRUE(std::any_of(whole.Vertices().begin(), whole.Vertices().end(),
                                [&](const MeshVertex& w) { return same(v, w); }))
            << "vertex " << i;
    }
}

// With an identity view, a world point (x, y) lands at pixel ((x + 1) * 50, (y + 1) * 50) of a
// 100 x 100 viewport.
PixelCover::Corner At(const PixelCover& cover, float pixelX, float pixelY)
{
    return cover.Project({pixelX / 50 - 1, pixelY / 50 - 1, 0});
}

TEST(PixelCover, KeepsTrianglesWhoseScreenBoxHoldsAPixelCentre)
{
    const PixelCover cover{Matrix4x4::Identity(), 100, 100};
    struct Case {
        const char* what;
        float x[3], y[3];
        bool kept;
    };
    const Case cases[] = {
        {"over a pixel's centre", {40, 45, 41}, {40, 41, 45}, true},
        {"a speck between centres", {50.6f, 51.4f, 50.7f}, {50.6f, 50.7f, 51.4f}, false},
        {"across centres one way only", {20, 30, 25}, {20.6f, 20.9f, 21.4f}, false},
        {"touching a centre", {49.9f, 50.5f, 50.2f}, {49.9f, 50.1f, 50.5f}, true},
        {"a hair short of a centre", {50.51f, 51.4f, 50.7f}, {40, 41, 45}, true},
        {"off the right edge", {100.2f, 120, 110}, {10, 20, 30}, false},
        {"off the bottom", {10, 20, 30}, {-30, -10, -0.6f}, false},
        {"reaching in from off the screen", {-20, 0.8f, -10}, {10, 20, 30}, true},
        {"larger than the screen", {-500, 500, 0}, {-500, -500, 500}, true},
    };
    for (const Case& k : cases) {
        const bool kept = cover.Keeps(At(cover, k.x[0], k.y[0]), At(cover, k.x[1], k.y[1]), At(cover, k.x[2], k.y[2]));
        EXPECT_EQ(kept, k.kept) << k.what;
    }
    // A corner at or behind the eye's plane leaves the triangle to the rasteriser.
    const PixelCover::Corner speck = At(cover, 50.6f, 50.6f);
    EXPECT_TRUE(cover.Keeps({0, 0, 0}, speck, speck));
}

TEST(MergedGeometry, RunsSeenThroughAViewKeepOnlyFacesThatColourAPixel)
{
    SharedRenderer();   // a current GL context
    MeshCache meshes;
    const std::shared_ptr<const Mesh> box = BoxMesh({1, 1, 1});
    const GpuMesh& gpu = meshes.Get(box, MeshForm::AsIs);
    const Vector3 eye{0, 0, -10};
    const FaceCull cull = FaceCull::FrontToward(eye);
    // Looking along +z from the eye, 60 degrees high, on a 640 x 360 viewport.
    Matrix4x4 view = Matrix4x4::TRS(-eye, Quaternion::Identity(), Vector3::One());
    const PixelCover cover{Matrix4x4::Perspective(60, 16.0f / 9, 0.3f, 5000) * view, 640, 360};
    struct Case {
        const char* what;
        Vector3 at;
        float size;
        std::size_t faces;
    };
    // Seen from straight in front each box shows one face.
    const Case cases[] = {
        {"near, in the middle", {0, 0, 0}, 1, 1},
        {"a speck far away", {0.0123f, 0.0123f, 3000}, 0.01f, 0},
        {"beside the view", {40, 0, 0}, 1, 0},
        {"around the eye", {0, 0, -10}, 4, 6},
    };
    for (const Case& k : cases) {
        DrawBatch batch;
        batch.mesh = box;
        batch.material = MakeMaterial(Color::White());
        batch.indexCount = static_cast<std::uint32_t>(box->indices.size());
        batch.instances = {Matrix4x4::TRS(k.at, Quaternion::Identity(), Vector3::One() * k.size)};
        MergedGeometry merged;
        merged.Begin();
        merged.Add(batch, gpu, k.at == eye ? FaceCull::KeepAll() : cull, &cover);
        EXPECT_EQ(merged.IndexCount(), k.faces * 6) << k.what;
    }
}

} // namespace
} // namespace gw::test
