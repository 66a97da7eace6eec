// While no rigid body is in the dynamics world, the boxes of controllers and of triggers on bodies
// wait in Bullet's tree until a ray or a body reads it, and the trigger pass finds them by their
// poses. A battle must not tell the difference: the same crowd of walkers and arrows among trigger
// zones is played in a world that always holds a body far away (every box refreshed at every step,
// as before) and in one where such a body comes and goes, and both must hear the same contacts and
// cast the same rays.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <random>
#include <string>
#include <vector>

#include "PhysicsFixture.h"

namespace gw::test {
namespace {

struct RayRecord {
    std::string name;
    float distance = 0;
    Vector3 point;
    bool operator==(const RayRecord&) const = default;
};

struct Played {
    // Per object, in the order made: each contact with its frame. Within a frame the events come in
    // the order of the colliders' ids, which differ between two scenes; they are sorted here.
    std::vector<Log> logs;
    std::vector<RayRecord> rays;
};

enum class FarBody { Always, ComesAndGoes };

// A dynamic box resting on its own slab a long way off: it touches nothing of the crowd.
GameObject& AddFarBody(PhysicsScene& s)
{
    GameObject& body = s.Box("FarBox", {400, 0.5f, 0}, {1, 1, 1});
    body.AddComponent<Rigidbody>();
    return body;
}

Played Play(FarBody farBody)
{
    std::mt19937 random(20261226);
    const auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };

    PhysicsScene s;
    s.Floor(60);
    s.Box("FarSlab", {400, -0.5f, 0}, {10, 1, 10});
    GameObject* far = farBody == FarBody::Always ? &AddFarBody(s) : nullptr;
    std::vector<ContactLog*> logs;
    for (int i = 0; i < 12; ++i) {
        GameObject& zone = s.Box("Zone" + std::to_string(i), {uniform(-12, 12), 1, uniform(-12, 12)},
                                 {uniform(0.5f, 4), uniform(0.5f, 3), uniform(0.5f, 4)});
        zone.GetComponent<BoxCollider>()->isTrigger = true;
        logs.push_back(&zone.AddComponent<ContactLog>());
    }
    std::vector<Walk*> walks;
    for (int i = 0; i < 30; ++i) {
        CharacterController& walker = s.Walker("Walker" + std::to_string(i), {uniform(-12, 12), 0, uniform(-12, 12)});
        logs.push_back(&walker.gameObject().AddComponent<ContactLog>());
        walks.push_back(&walker.gameObject().AddComponent<Walk>());
    }
    std::vector<Rigidbody*> arrows;
    for (int i = 0; i < 20; ++i) {
        GameObject& arrow = s.scene.CreateObject("Arrow" + std::to_string(i));
        arrow.transform().SetPosition({uniform(-12, 12), uniform(0.2f, 3), uniform(-12, 12)});
        auto& box = arrow.AddComponent<BoxCollider>();
        box.size = {0.1f, 0.1f, 0.8f};
        box.isTrigger = true;
        auto& body = arrow.AddComponent<Rigidbody>();
        body.useGravity = false;
        logs.push_back(&arrow.AddComponent<ContactLog>());
        arrows.push_back(&body);
    }

    Played played;
    played.logs.resize(logs.size());
    for (int frame = 0; frame < 480; ++frame) {
        if (farBody == FarBody::ComesAndGoes && frame % 160 == 40) far = &AddFarBody(s);
        if (farBody == FarBody::ComesAndGoes && frame % 160 == 120) {
            s.scene.Destroy(*far);
            far = nullptr;
        }
        for (Walk* walk : walks) {
            const int what = static_cast<int>(random() % 16);
            if (what == 0) walk->velocity = {uniform(-5, 5), 0, uniform(-5, 5)};
            if (what == 1) walk->velocity = {};
            // A unit placed anew: a jump, not a walk.
            if (what == 2 && random() % 8 == 0) walk->transform().SetPosition({uniform(-12, 12), 0, uniform(-12, 12)});
        }
        for (Rigidbody* arrow : arrows) {
            if (random() % 24 != 0) continue;
            arrow->transform().SetPosition({uniform(-12, 12), uniform(0.2f, 3), uniform(-12, 12)});
            arrow->SetVelocity({uniform(-20, 20), uniform(-1, 1), uniform(-20, 20)});
        }
        s.Run(1);
        for (std::size_t i = 0; i < logs.size(); ++i) {
            Log& heard = played.logs[i];
            const std::size_t from = heard.size();
            for (const std::string& entry : logs[i]->entries) heard.push_back(std::to_string(frame) + entry);
            logs[i]->entries.clear();
            std::sort(heard.begin() + static_cast<std::ptrdiff_t>(from), heard.end());
        }
        // Taps on the field, and sideways rays at walker height, short of the far body.
        for (int r = 0; r < 3; ++r) {
            const Vector3 from{uniform(-14, 14), r == 0 ? 20.0f : 1.0f, uniform(-14, 14)};
            const Vector3 direction = r == 0 ? Vector3{0, -1, 0} : Vector3{uniform(-1, 1), 0, uniform(-1, 1)};
            const auto hit = s.physics.Raycast(Ray{from, direction}, 30, physics::DefaultRaycastLayers,
                                               r == 2 ? QueryTriggers::Collide : QueryTriggers::Ignore);
            if (hit) played.rays.push_back({hit->gameObject->name, hit->distance, hit->point});
            else played.rays.push_back({});
        }
    }
    return played;
}

TEST(PhysicsMoverBoxes, ABodyComingAndGoingChangesNoContactAndNoRay)
{
    const Played eager = Play(FarBody::Always);
    const Played lazy = Play(FarBody::ComesAndGoes);
    ASSERT_EQ(eager.logs.size(), lazy.logs.size());
    std::size_t contacts = 0;
    for (std::size_t i = 0; i < eager.logs.size(); ++i) {
        EXPECT_EQ(eager.logs[i], lazy.logs[i]) << "object " << i;
        contacts += eager.logs[i].size();
    }
    // The crowd meets its zones and arrows often, and the rays hit walkers as well as the floor.
    EXPECT_GT(contacts, 200u);
    std::size_t walkersHit = 0;
    for (const RayRecord& ray : eager.rays) walkersHit += ray.name.starts_with("Walker") ? 1 : 0;
    EXPECT_GT(walkersHit, 20u);
    EXPECT_EQ(eager.rays, lazy.rays);
}

} // namespace
} // namespace gw::test
