#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/StageView.h"
#include "content/StationaryStage.h"
#include "platform/animation/Animation.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/scene3d/MeshRenderer.h"
#include "render/DrawBatches.h"

namespace gw {
namespace {

// One triangle of its own for each part, so each part is a batch of its own.
std::shared_ptr<const Mesh> Triangle()
{
    auto mesh = std::make_shared<Mesh>();
    mesh->positions = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
    mesh->indices = {0, 1, 2};
    mesh->bounds = Bounds::FromMinMax({0, 0, 0}, {1, 1, 0});
    return mesh;
}

MeshRenderer& Part(Scene& scene, const std::string& name, GameObject* parent)
{
    auto& renderer = scene.CreateObject(name, parent).AddComponent<MeshRenderer>();
    renderer.mesh = Triangle();
    return renderer;
}

// A stage as the battlefields have it: ground and a house that never move, and a banner whose
// cloth waves under the banner's clip player from the first frame on.
struct BannerStage {
    BannerStage()
    {
        GameObject& root = scene.CreateObject("stage");
        ground = &Part(scene, "ground", &root);
        house = &Part(scene, "house", &root);
        GameObject& banner = scene.CreateObject("banner", &root);
        banner.AddComponent<Animation>();
        pole = &Part(scene, "pole", &banner);
        cloth = &Part(scene, "cloth", &pole->gameObject());
        scene.CreateObject("view").AddComponent<StageView>().stages = {Ref<GameObject>(root)};
        MarkStationaryStages(scene);
    }

    Scene scene;
    MeshRenderer* ground = nullptr;
    MeshRenderer* house = nullptr;
    MeshRenderer* pole = nullptr;
    MeshRenderer* cloth = nullptr;
};

TEST(StationaryStage, PartsUnderAClipPlayerAreRestlessFromTheStartAndTheRestStill)
{
    BannerStage stage;
    const struct {
        const char* part;
        const MeshRenderer* renderer;
        bool restless;
    } cases[] = {
        {"ground", stage.ground, false},
        {"house", stage.house, false},
        {"pole", stage.pole, true},
        {"cloth", stage.cloth, true},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(c.renderer->stationary) << c.part << ": its shadow belongs in the stage's map";
        EXPECT_EQ(c.renderer->restless, c.restless) << c.part;
    }
}

// The stage's map is drawn again whenever the signature changes: a waving banner must not change
// it on an early frame, yet a part of the stage put elsewhere still must.
TEST(StationaryStage, AWavingBannerLeavesTheStagesSignatureAsOnTheFirstFrame)
{
    BannerStage stage;
    DrawBatches batches;
    batches.Collect(stage.scene);
    const std::size_t first = batches.StationarySignature();
    ASSERT_EQ(batches.Stationary().size(), 4u) << "ground, house, pole and cloth";
    for (int frame = 1; frame <= 8; ++frame) {
        stage.cloth->transform().SetLocalRotation(Quaternion::AngleAxis(10.0f * static_cast<float>(frame % 3), Vector3::Right()));
        batches.Collect(stage.scene);
        EXPECT_EQ(batches.StationarySignature(), first) << "frame " << frame;
    }
    stage.house->transform().SetLocalPosition({4, 0, 0});
    batches.Collect(stage.scene);
    EXPECT_NE(batches.StationarySignature(), first) << "the house moved";
}

} // namespace
} // namespace gw
