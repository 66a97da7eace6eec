// Bullet's narrow phase of bodies against a terrain walks the terrain's triangles through its cells
// instead of its tree. The battles stay the same only if every body then moves exactly as before:
// checked here, with Bullet's own mesh shape kept as the reference, by rolling boulders, a boulder
// made of several spheres and a crate down a rolling ground with cliffs in two worlds alike but for
// the shape, near the origin and 3.5 km out, comparing every pose and velocity bit for bit.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "support/TestGround.h"

namespace gw::detail {
namespace {

using test::TestGround;

// One dynamics world with the ground and the bodies, all made in the same order from the same seed.
struct Slope {
    Slope(const TestGround& ground, btBvhTriangleMeshShape& groundShape, float origin)
        : dispatcher(&configuration), world(&dispatcher, &broadphase, &solver, &configuration)
    {
        groundObject.setCollisionShape(&groundShape);
        groundObject.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        world.addCollisionObject(&groundObject, 1, ~0);
        std::mt19937 random(20261229);
        const auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
        sphere = std::make_unique<btSphereShape>(0.8f);
        crate = std::make_unique<btBoxShape>(btVector3(0.5f, 0.4f, 0.6f));
        cluster = std::make_unique<btCompoundShape>();
        for (const btVector3& at : {btVector3(0, 0, 0), btVector3(0.5f, 0.2f, 0), btVector3(-0.3f, 0.1f, 0.4f)}) {
            cluster->addChildShape(btTransform(btQuaternion::getIdentity(), at), sphere.get());
        }
        for (int i = 0; i < 8; ++i) {
            btCollisionShape* shape = i == 7 ? static_cast<btCollisionShape*>(crate.get())
                                             : (i == 6 ? cluster.get() : static_cast<btCollisionShape*>(sphere.get()));
            btVector3 inertia;
            shape->calculateLocalInertia(40, inertia);
            auto& body = *bodies.emplace_back(std::make_unique<btRigidBody>(40, nullptr, shape, inertia));
            const float x = origin + uniform(-15, 15), z = -origin + uniform(-15, 15);
            body.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(x, ground.HeightAt(x, z) + 1.5f, z)));
            body.setLinearVelocity(btVector3(uniform(-4, 4), 0, uniform(-4, 4)));
            world.addRigidBody(&body);
        }
    }
    ~Slope()
    {
        for (auto& body : bodies) world.removeRigidBody(body.get());
        world.removeCollisionObject(&groundObject);
    }

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;
    btCollisionObject groundObject;
    std::unique_ptr<btSphereShape> sphere;
    std::unique_ptr<btBoxShape> crate;
    std::unique_ptr<btCompoundShape> cluster;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
};

bool SameBits(const btRigidBody& a, const btRigidBody& b)
{
    const btTransform &ta = a.getWorldTransform(), &tb = b.getWorldTransform();
    return std::memcmp(&ta, &tb, sizeof ta) == 0 &&
           std::memcmp(&a.getLinearVelocity(), &b.getLinearVelocity(), sizeof(btVector3)) == 0 &&
           std::memcmp(&a.getAngularVelocity(), &b.getAngularVelocity(), sizeof(btVector3)) == 0;
}

TEST(CelledMeshShape, BodiesRollOverItAsOverBulletsOwnShape)
{
    for (const float origin : {0.0f, 3500.0f}) {
        SCOPED_TRACE(testing::Message() << "ground at " << origin);
        const TestGround ground(origin, -origin);
        Slope tree(ground, *ground.shape, origin), cells(ground, *ground.celled, origin);
        int touching = 0;
        for (int step = 0; step < 600; ++step) {
            tree.world.stepSimulation(1.0f / 60, 0, 1.0f / 60);
            cells.world.stepSimulation(1.0f / 60, 0, 1.0f / 60);
            for (std::size_t i = 0; i < tree.bodies.size(); ++i) {
                ASSERT_TRUE(SameBits(*tree.bodies[i], *cells.bodies[i])) << "body " << i << " at step " << step;
            }
            for (int m = 0; m < tree.dispatcher.getNumManifolds(); ++m) {
                touching += tree.dispatcher.getManifoldByIndexInternal(m)->getNumContacts() > 0 ? 1 : 0;
            }
        }
        EXPECT_GT(touching, 600 * 4) << "the bodies rolled on the ground, not beside it";
    }
}

} // namespace
} // namespace gw::detail
