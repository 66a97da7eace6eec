// A physics step reads again only the colliders whose transforms, or their parents', were written
// since the last reading. Whatever was written, the world must see every collider where its
// transform says: boxes and walkers under parents that move, turn, grow, change parents or are
// written with the values they hold already, checked after every step against a world made afresh
// from the world poses alone, by the rays both give.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "PhysicsFixture.h"

namespace gw::test {
namespace {

struct Hit {
    std::string name;
    float distance = 0;
};

// Down rays over the field and sideways rays at walker height.
std::vector<Hit> CastRays(PhysicsWorld& physics)
{
    std::vector<Hit> hits;
    for (int i = 0; i < 21; ++i) {
        for (int j = 0; j < 21; ++j) {
            const float x = -10 + i, z = -10 + j;
            const auto down = physics.Raycast(Ray{{x, 30, z}, {0, -1, 0}}, 40);
            hits.push_back(down ? Hit{down->gameObject->name, down->distance} : Hit{});
        }
        const float along = -10 + i;
        const auto east = physics.Raycast(Ray{{-20, 1, along}, {1, 0, 0}}, 40);
        hits.push_back(east ? Hit{east->gameObject->name, east->distance} : Hit{});
        const auto north = physics.Raycast(Ray{{along, 0.5f, -20}, {0, 0, 1}}, 40);
        hits.push_back(north ? Hit{north->gameObject->name, north->distance} : Hit{});
    }
    return hits;
}

// The same colliders at the same world poses, each at the top of a scene of its own making.
std::vector<Hit> CastRaysInAFreshCopy(const std::vector<GameObject*>& boxes, const std::vector<CharacterController*>& walkers)
{
    PhysicsScene copy;
    copy.Floor(30);
    for (const GameObject* box : boxes) {
        const Transform& t = box->transform();
        GameObject& made = copy.Box(box->name, t.Position(), box->GetComponent<BoxCollider>()->size, t.Rotation());
        made.transform().SetLocalScale(t.LossyScale());
    }
    for (const CharacterController* walker : walkers) {
        CharacterController& made = copy.Walker(walker->gameObject().name, walker->transform().Position());
        made.transform().SetLocalScale(walker->transform().LossyScale());
    }
    copy.Run(1);
    return CastRays(copy.physics);
}

TEST(PhysicsPoseSync, EveryColliderIsWhereItsTransformSaysWhateverWasWritten)
{
    std::mt19937 random(20261226);
    const auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
    const auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };

    PhysicsScene s;
    s.Floor(30);
    std::vector<GameObject*> parents;
    for (int i = 0; i < 4; ++i) {
        GameObject& parent = s.scene.CreateObject("Parent" + std::to_string(i));
        parent.transform().SetPosition({uniform(-6, 6), 0, uniform(-6, 6)});
        parents.push_back(&parent);
    }
    parents[3]->SetParent(parents[0]);   // chains three deep
    std::vector<GameObject*> boxes;
    for (int i = 0; i < 16; ++i) {
        GameObject& box = s.Box("Box" + std::to_string(i), {uniform(-8, 8), uniform(0.5f, 3), uniform(-8, 8)},
                                {uniform(0.3f, 2), uniform(0.3f, 2), uniform(0.3f, 2)});
        if (i % 4 != 0) box.SetParent(parents[pick(parents.size())]);
        boxes.push_back(&box);
    }
    std::vector<CharacterController*> walkers;
    for (int i = 0; i < 6; ++i) {
        CharacterController& walker = s.Walker("Walker" + std::to_string(i), {uniform(-8, 8), 0, uniform(-8, 8)});
        if (i % 2 == 0) walker.gameObject().SetParent(parents[pick(parents.size())]);
        walkers.push_back(&walker);
    }
    s.Run(1);

    int stillSteps = 0;
    for (int step = 0; step < 60; ++step) {
        const int changes = static_cast<int>(random() % 4);   // none at all, now and then
        stillSteps += changes == 0;
        for (int c = 0; c < changes; ++c) {
            const bool parent = random() % 2 == 0;
            Transform& t = parent ? parents[pick(parents.size())]->transform() : boxes[pick(boxes.size())]->transform();
            // Parents keep their parents: no object may become its own ancestor.
            const unsigned what = static_cast<unsigned>(random() % 6);
            switch (parent && what == 4 ? 0 : what) {
            case 0: t.SetPosition(t.Position() + Vector3{uniform(-1, 1), uniform(-0.3f, 0.3f), uniform(-1, 1)}); break;
            case 1: t.Rotate({0, 1, 0}, uniform(-40, 40)); break;
            case 2: t.SetLocalScale(Vector3::One() * uniform(0.6f, 1.5f)); break;
            case 3: t.SetLocalPosition(t.LocalPosition()); break;   // the same values again
            case 4: t.gameObject().SetParent(random() % 3 == 0 ? nullptr : parents[pick(parents.size())], random() % 2 == 0); break;
            default: t.SetLocalPositionAndRotation(t.LocalPosition() + Vector3{0.5f, 0, 0}, t.LocalRotation()); break;
            }
        }
        // Walkers walk a little, now and then one is put elsewhere by game code.
        for (CharacterController* walker : walkers) {
            if (random() % 3 == 0) walker->Move({uniform(-0.2f, 0.2f), -0.05f, uniform(-0.2f, 0.2f)});
            if (random() % 12 == 0) walker->transform().SetPosition({uniform(-8, 8), 0, uniform(-8, 8)});
        }
        s.Run(1);
        const std::vector<Hit> synced = CastRays(s.physics);
        const std::vector<Hit> fresh = CastRaysInAFreshCopy(boxes, walkers);
        ASSERT_EQ(synced.size(), fresh.size());
        for (std::size_t r = 0; r < synced.size(); ++r) {
            ASSERT_EQ(synced[r].name, fresh[r].name) << "step " << step << ", ray " << r;
            ASSERT_NEAR(synced[r].distance, fresh[r].distance, 1e-3f) << "step " << step << ", ray " << r;
        }
    }
    EXPECT_GT(stillSteps, 5);
}

} // namespace
} // namespace gw::test
