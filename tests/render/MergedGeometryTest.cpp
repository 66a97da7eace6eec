#include <gtest/gtest.h>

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

} // namespace
} // namespace gw::test
