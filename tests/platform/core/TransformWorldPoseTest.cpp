#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/core/Random.h"
#include "platform/core/Scene.h"

using namespace gw;

namespace {

// The world pose composed up the chain of parents on every call, from the local poses alone: what
// a transform's kept world pose must equal to the bit.
Matrix4x4 ComposedMatrix(const Transform& t)
{
    const Matrix4x4 local = Matrix4x4::TRS(t.LocalPosition(), t.LocalRotation(), t.LocalScale());
    const Transform* parent = t.Parent();
    return parent ? ComposedMatrix(*parent) * local : local;
}

Vector3 ComposedPosition(const Transform& t)
{
    const Transform* parent = t.Parent();
    return parent ? ComposedMatrix(*parent).MultiplyPoint3x4(t.LocalPosition()) : t.LocalPosition();
}

Quaternion ComposedRotation(const Transform& t)
{
    const Transform* parent = t.Parent();
    return parent ? (ComposedRotation(*parent) * t.LocalRotation()).Normalized() : t.LocalRotation();
}

template <class T>
bool SameBits(const T& a, const T& b)
{
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

void ExpectComposed(const Transform& t, int round)
{
    EXPECT_TRUE(SameBits(t.LocalToWorldMatrix(), ComposedMatrix(t))) << "matrix, round " << round;
    EXPECT_TRUE(SameBits(t.Position(), ComposedPosition(t))) << "position, round " << round;
    EXPECT_TRUE(SameBits(t.Rotation(), ComposedRotation(t))) << "rotation, round " << round;
    EXPECT_TRUE(SameBits(t.Forward(), ComposedRotation(t) * Vector3::Forward())) << "forward, round " << round;
}

Vector3 AnyVector(Random& random, float reach) { return {random.Range(-reach, reach), random.Range(-reach, reach), random.Range(-reach, reach)}; }

} // namespace

// Random forests of objects, edited between reads in every way a pose can change: local and world
// writes at any depth, scale, reparenting (keeping the world pose or not), and objects destroyed and
// made again, so that new transforms may take the freed ones' memory. Every read is compared with
// the pose composed afresh.
TEST(TransformWorldPose, KeptPoseEqualsThePoseComposedUpTheChainThroughEveryEdit)
{
    Random random(7);
    Scene scene;
    std::vector<GameObject*> objects;
    auto make = [&] {
        GameObject* parent = objects.empty() || random.Range(0, 4) == 0
                                 ? nullptr
                                 : objects[static_cast<std::size_t>(random.Range(0, static_cast<int>(objects.size())))];
        GameObject& object = scene.CreateObject("node", parent);
        object.transform().SetLocalPositionAndRotation(AnyVector(random, 10),
                                                       Quaternion::Euler(AnyVector(random, 180)));
        objects.push_back(&object);
    };
    for (int i = 0; i < 24; ++i) make();

    for (int round = 0; round < 600; ++round) {
        GameObject& object = *objects[static_cast<std::size_t>(random.Range(0, static_cast<int>(objects.size())))];
        Transform& t = object.transform();
        switch (random.Range(0, 9)) {
        case 0: t.SetLocalPosition(AnyVector(random, 10)); break;
        case 1: t.SetLocalRotation(Quaternion::Euler(AnyVector(random, 180))); break;
        case 2: t.SetLocalScale({random.Range(0.5f, 2.0f), random.Range(0.5f, 2.0f), random.Range(0.5f, 2.0f)}); break;
        case 3: t.SetPosition(AnyVector(random, 20)); break;
        case 4: t.SetRotation(Quaternion::Euler(AnyVector(random, 180))); break;
        case 5: t.Translate(AnyVector(random, 1)); break;
        case 6: {
            GameObject* parent = objects[static_cast<std::size_t>(random.Range(0, static_cast<int>(objects.size())))];
            if (parent == &object || parent->IsChildOf(object)) parent = nullptr;
            object.SetParent(parent, random.Range(0, 2) == 0);
            break;
        }
        case 7: {
            // A root and everything under it go; as many objects come back, some where they were.
            GameObject* root = &object;
            while (root->Parent()) root = root->Parent();
            std::erase_if(objects, [&](GameObject* o) { return o == root || o->IsChildOf(*root); });
            scene.Destroy(*root);
            scene.FlushDestroyed();
            while (objects.size() < 24) make();
            break;
        }
        default: break;   // read twice without an edit in between
        }
        for (GameObject* each : objects) ExpectComposed(each->transform(), round);
        if (HasFailure()) return;
    }
}
