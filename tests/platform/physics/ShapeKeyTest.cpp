// A physics step asks of every collider whether its settings still give the shape it was built from,
// without making their key anew. A shape is rebuilt exactly when its settings change only if that
// answers as comparing the keys does: checked here, with the comparison of keys kept as the
// reference, on every kind of collider, its settings, scale and trigger flag changed at random among
// a few values, negative zero and NaN among them.
#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <vector>

#include "platform/physics/bullet/BulletWorld.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/SphereCollider.h"

namespace gw::detail {
namespace {

TEST(ShapeKey, KeyHoldsAnswersAsComparingTheKeys)
{
    BoxCollider box;
    SphereCollider sphere;
    CapsuleCollider capsule;
    CharacterController controller;
    MeshCollider mesh;
    mesh.SetMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 2});
    struct Kind {
        Collider* collider;
        std::vector<float*> settings;
    };
    const Kind kinds[] = {
        {&box, {&box.center.x, &box.center.y, &box.center.z, &box.size.x, &box.size.y, &box.size.z}},
        {&sphere, {&sphere.center.x, &sphere.center.y, &sphere.center.z, &sphere.radius}},
        {&capsule, {&capsule.center.x, &capsule.center.y, &capsule.center.z, &capsule.radius, &capsule.height}},
        {&controller, {&controller.center.x, &controller.center.y, &controller.center.z, &controller.radius,
                       &controller.height}},
        {&mesh, {}},
    };
    const float values[] = {0.0f, -0.0f, 0.5f, 1.0f, 2.0f, std::numeric_limits<float>::quiet_NaN()};
    std::mt19937 random(20261226);
    const auto any = [&] { return values[random() % std::size(values)]; };

    int held = 0, changed = 0;
    for (int round = 0; round < 20000; ++round) {
        const Kind& kind = kinds[round % std::size(kinds)];
        Collider& collider = *kind.collider;
        const Vector3 builtScale{any(), any(), any()};
        const ShapeKey built = BulletWorld::KeyOf(collider, builtScale);
        // One to three changes, or none: a setting, the scale, the trigger flag, a capsule's axis, a
        // mesh's triangles.
        Vector3 scale = builtScale;
        const int count = static_cast<int>(random() % 4);
        for (int c = 0; c < count; ++c) {
            switch (random() % 5) {
            case 0:
                if (!kind.settings.empty()) *kind.settings[random() % kind.settings.size()] = any();
                break;
            case 1: scale[static_cast<std::size_t>(random() % 3)] = any(); break;
            case 2: collider.isTrigger = !collider.isTrigger; break;
            case 3: capsule.direction = static_cast<Axis>(random() % 3); break;
            default:
                if (&collider == &mesh) mesh.SetMesh({{0, 0, 0}, {2, 0, 0}, {0, 0, 2}}, {0, 1, 2});
                break;
            }
        }
        const bool same = BulletWorld::KeyOf(collider, scale) == built;
        ASSERT_EQ(BulletWorld::KeyHolds(built, collider, scale), same) << "round " << round;
        (same ? held : changed) += 1;
    }
    EXPECT_GT(held, 20000 / 10) << "many keys held";
    EXPECT_GT(changed, 20000 / 10) << "and many did not";
}

} // namespace
} // namespace gw::detail
