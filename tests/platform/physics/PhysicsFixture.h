#pragma once
// Small physics scenes for the physics tests: a scene with its world and engine, and builders for
// ground, boxes, ramps and walkers. Frames are 1/64 s, exact in binary, one fixed step each.

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace gw::test {

constexpr float StepSeconds = 1.0f / 64;

struct PhysicsScene {
    Scene scene;
    PhysicsWorld physics{scene};
    Engine engine{scene};

    PhysicsScene()
    {
        engine.fixedStepSeconds = StepSeconds;
        engine.SetPhysics(&physics);
    }

    void Run(int frames)
    {
        for (int i = 0; i < frames; ++i) engine.Frame(StepSeconds);
    }

    GameObject& Box(const std::string& name, Vector3 position, Vector3 size, Quaternion rotation = Quaternion::Identity())
    {
        GameObject& object = scene.CreateObject(name);
        object.transform().SetPositionAndRotation(position, rotation);
        object.AddComponent<BoxCollider>().size = size;
        return object;
    }

    // A flat floor whose top is at y = 0.
    GameObject& Floor(float halfWidth = 50) { return Box("Floor", {0, -0.5f, 0}, {2 * halfWidth, 1, 2 * halfWidth}); }

    // A terrain mesh over x in [x0, x1] and z in [-halfDepth, halfDepth], with height(x), 0.5 m cells.
    GameObject& Terrain(float x0, float x1, float halfDepth, const std::function<float(float)>& height)
    {
        GameObject& object = scene.CreateObject("Terrain");
        const float cell = 0.5f;
        const int columns = static_cast<int>(std::lround((x1 - x0) / cell));
        const int rows = static_cast<int>(std::lround(2 * halfDepth / cell));
        std::vector<Vector3> positions;
        std::vector<std::uint32_t> indices;
        for (int r = 0; r <= rows; ++r) {
            for (int c = 0; c <= columns; ++c) {
                const float x = x0 + c * cell;
                positions.push_back({x, height(x), -halfDepth + r * cell});
            }
        }
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c) {
                const auto a = static_cast<std::uint32_t>(r * (columns + 1) + c);
                const auto b = a + 1;
                const auto d = a + static_cast<std::uint32_t>(columns + 1);
                const auto e = d + 1;
                indices.insert(indices.end(), {a, d, b, b, d, e});
            }
        }
        object.AddComponent<MeshCollider>().SetMesh(std::move(positions), std::move(indices));
        return object;
    }

    // A unit-like controller: radius 0.5, height 2, feet at the object's position.
    CharacterController& Walker(const std::string& name, Vector3 feet)
    {
        GameObject& object = scene.CreateObject(name);
        object.transform().SetPosition(feet);
        auto& controller = object.AddComponent<CharacterController>();
        controller.center = {0, 1, 0};
        return controller;
    }
};

// Moves its controller the way units do: along `velocity`, and down at three times gravity when it
// is not on the ground.
class Walk final : public Behaviour {
public:
    Vector3 velocity;

protected:
    void FixedUpdate(float deltaSeconds) override
    {
        auto* controller = GetComponent<CharacterController>();
        if (velocity.SqrMagnitude() > 0) controller->Move(velocity * deltaSeconds);
        if (!controller->IsGrounded()) {
            controller->Move(scene().services.Get<PhysicsWorld>()->Gravity() * 3.0f * deltaSeconds);
        }
    }
};

// Records the trigger hooks of its object as "+name" and "-name".
class ContactLog final : public Behaviour {
public:
    std::vector<std::string> entries;
    std::function<void(Collider&)> onEnter;   // may be empty

protected:
    void OnTriggerEnter(Collider& other) override
    {
        entries.push_back("+" + other.gameObject().name);
        if (onEnter) onEnter(other);
    }
    void OnTriggerExit(Collider& other) override { entries.push_back("-" + other.gameObject().name); }
};

using Log = std::vector<std::string>;

} // namespace gw::test
