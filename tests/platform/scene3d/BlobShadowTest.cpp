#include <gtest/gtest.h>

#include <memory>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/scene3d/BlobShadow.h"
#include "platform/scene3d/Material.h"
#include "platform/scene3d/Mesh.h"
#include "platform/scene3d/MeshRenderer.h"

namespace gw {
namespace {

std::shared_ptr<const Mesh> Block(Vector3 size)
{
    auto mesh = std::make_shared<Mesh>();
    mesh->positions = {size * -0.5f, size * 0.5f};
    mesh->indices = {0, 1, 0};
    mesh->RecalculateBounds();
    return mesh;
}

GameObject& Part(Scene& scene, GameObject& parent, Vector3 size, Vector3 at, bool castsShadows = true)
{
    GameObject& part = scene.CreateObject("part", &parent);
    part.transform().SetLocalPosition(at);
    auto material = std::make_shared<Material>();
    material->castsShadows = castsShadows;
    auto& renderer = part.AddComponent<MeshRenderer>();
    renderer.mesh = Block(size);
    renderer.materials = {material};
    return part;
}

// A figure's blob is as wide as its body and as tall as it stands: a spear reaching far forward
// does not widen it, nor does the flat mark it stands on, which casts no shadow.
TEST(BlobShadow, FitsTheBodyOfWhatCastsAShadowBeneathTheFigure)
{
    Scene scene;
    GameObject& figure = scene.CreateObject("figure");
    figure.transform().SetPosition({5, 0, 5});
    Part(scene, figure, {0.8f, 1.8f, 0.6f}, {0, 0.9f, 0});                 // body: 0.4 and 0.3 from the feet
    GameObject& arm = Part(scene, figure, {0.1f, 0.1f, 0.2f}, {0.5f, 1, 0});  // to 0.55 across
    Part(scene, arm, {0.05f, 0.05f, 2.4f}, {0, 0, 1.2f});                  // a spear, 2.4 m forward
    Part(scene, figure, {2.4f, 0.02f, 2.4f}, {0, 0.06f, 0}, false);        // the side mark

    const BlobShadow& blob = BlobShadow::FitTo(figure);
    // The shorter of the two reaches (across, 0.55 m), four fifths of it.
    EXPECT_NEAR(blob.radius, 0.55f * 0.8f, 1e-4f);
    EXPECT_NEAR(blob.height, 1.8f, 1e-4f);

    // Fitting again refits the same blob, for a figure that grew.
    figure.transform().SetLocalScale({2, 2, 2});
    figure.Child(0)->transform().SetLocalScale({1, 1.5f, 1});
    const BlobShadow& again = BlobShadow::FitTo(figure);
    EXPECT_EQ(&again, &blob);
    EXPECT_EQ(figure.GetComponents<BlobShadow>().size(), 1u);
    EXPECT_NEAR(again.height, 0.9f + 0.9f * 1.5f, 1e-4f) << "the body, half as tall again, in the figure's own units";
}

} // namespace
} // namespace gw
