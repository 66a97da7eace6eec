/*
 * Checks how a camera maps world points to pixels and back, and which camera and light the Screen
 * picks. Points with pixels worked out by hand fix the conventions: y grows upwards from the
 * bottom edge and z is the depth along the view. With those settled, WorldToScreenPoint serves as
 * the reference for the screen rays, for ScreenToWorldPoint and for the projection matrix.
 */
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/scene3d/Camera.h"
#include "platform/scene3d/Light.h"
#include "platform/scene3d/Screen.h"

namespace gw {
namespace {

// The screen is declared before the scene that keeps a pointer to it, so it is destroyed after the
// scene. It is registered as a service before a camera or light is created.
struct CameraScene {
    Screen screen;
    Scene scene;
    CameraScene(int width, int height) : screen(width, height) { scene.services.Set(&screen); }

    // The pose is set in world space, even under a parent; a test that wants a pose local to the
    // parent sets it afterwards.
    Camera& MakeCamera(Vector3 position, Vector3 eulerDegrees, float fovDegrees, GameObject* parent = nullptr)
    {
        GameObject& object = scene.CreateObject("camera", parent);
        object.transform().SetPositionAndRotation(position, Quaternion::Euler(eulerDegrees));
        auto& camera = object.AddComponent<Camera>();
        camera.fieldOfView = fovDegrees;
        return camera;
    }
};

// Projects the point on the ray's direction, which must have unit length. A negative projection is
// accepted, so this is the distance to the whole line and says nothing about which way the ray
// points.
float DistanceToRay(const Ray& ray, Vector3 point)
{
    const float along = Vector3::Dot(point - ray.origin, ray.direction);
    return Vector3::Distance(ray.GetPoint(along), point);
}

TEST(Camera, KnownPointsLandOnKnownPixels)
{
    // 90 degrees vertically puts the top edge at view y = z; the aspect stretches x.
    struct Case {
        const char* name;
        int width, height;
        Vector3 position, euler;
        Vector3 point;
        Vector3 expected;   // pixel x, pixel y, distance along the view
        bool depthOnly = false;
    };
    // At 90 degrees half the view's height equals the depth, and half its width is depth times
    // aspect. At 16:10 the point x = 5, z = 5 lies 5 / (5 * 1.6) = 0.625 of the way to the right
    // edge: 640 + 0.625 * 640 = pixel 1040.
    const float w169 = 16.0f / 9.0f;
    const Case cases[] = {
        {"straight ahead is the centre", 1280, 720, {}, {}, {0, 0, 5}, {640, 360, 5}},
        {"up is the top edge", 1280, 720, {}, {}, {0, 5, 5}, {640, 720, 5}},
        {"+x is the right edge", 1280, 720, {}, {}, {5 * w169, 0, 5}, {1280, 360, 5}},
        {"lower left quarter", 1280, 720, {}, {}, {-2.5f * w169, -2.5f, 5}, {320, 180, 5}},
        {"16:10 narrows the view", 1280, 800, {}, {}, {5, 0, 5}, {1040, 400, 5}},
        {"turned to +x: centre", 1280, 720, {1, 2, 3}, {0, 90, 0}, {6, 2, 3}, {640, 360, 5}},
        {"turned to +x: -z is on the right", 1280, 720, {1, 2, 3}, {0, 90, 0}, {6, 2, -2}, {1000, 360, 5}},
        {"pitched down 30: forward is the centre", 1280, 720, {0, 10, 0}, {30, 0, 0},
         {0, 10 - 0.5f * 8, 0.8660254f * 8}, {640, 360, 8}},
        {"behind the camera has negative depth", 1280, 720, {}, {}, {3, 1, -5}, {0, 0, -5}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CameraScene fixture(c.width, c.height);
        const Camera& camera = fixture.MakeCamera(c.position, c.euler, 90);
        const Vector3 screen = camera.WorldToScreenPoint(c.point);
        EXPECT_NEAR(screen.z, c.expected.z, 1e-4f);
        // For a point behind the camera only the sign and size of the depth are checked, not a
        // pixel.
        if (c.depthOnly) continue;
        EXPECT_NEAR(screen.x, c.expected.x, 0.01f);
        EXPECT_NEAR(screen.y, c.expected.y, 0.01f);
    }
}

TEST(Camera, WorldToScreenAndScreenRayAgree)
{
    struct Case {
        const char* name;
        int width, height;
        Vector3 parentPosition, parentEuler;   // the camera sits on a turned parent
        Vector3 position, euler;               // local to the parent
        float fov;
    };
    const Case cases[] = {
        {"unturned", 1280, 720, {}, {}, {}, {}, 60},
        {"turned and raised, 16:10", 1280, 800, {}, {}, {10, 5, -3}, {20, 35, 0}, 45},
        {"rolled on a turned parent, wide view", 1920, 1080, {-4, 2, 8}, {0, -70, 0}, {0, 3, 0}, {-15, 0, 10}, 75},
    };
    // Points given in the camera's own frame, all in front of it.
    const Vector3 localPoints[] = {{0, 0, 10}, {3, -2, 15}, {-7, 4, 20}, {0.5f, 0.25f, 1}, {40, -30, 90}};
    // These lie inside the smallest of the screens below, so they are valid pixels for each case.
    const Vector2 screenPoints[] = {{0, 0}, {640, 360}, {1279, 719}, {100.5f, 600.25f}, {1000, 20}};

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CameraScene fixture(c.width, c.height);
        GameObject& parent = fixture.scene.CreateObject("rig");
        parent.transform().SetPositionAndRotation(c.parentPosition, Quaternion::Euler(c.parentEuler));
        // Made at the world origin first, because MakeCamera takes a world pose; the next line
        // gives the pose on the parent.
        Camera& camera = fixture.MakeCamera({}, {}, c.fov, &parent);
        camera.transform().SetLocalPositionAndRotation(c.position, Quaternion::Euler(c.euler));

        for (Vector3 local : localPoints) {
            const Vector3 world = camera.transform().TransformPoint(local);
            const Vector3 screen = camera.WorldToScreenPoint(world);
            EXPECT_NEAR(screen.z, local.z, 1e-3f * local.z);
            const Ray ray = camera.ScreenPointToRay({screen.x, screen.y});
            EXPECT_NEAR(ray.direction.Magnitude(), 1, 1e-5f);
            // Needed beside the distance check, which a ray pointing backwards along the same line
            // would also pass.
            EXPECT_GT(Vector3::Dot(world - ray.origin, ray.direction), 0) << "the ray points away from the point";
            EXPECT_LT(DistanceToRay(ray, world), 1e-4f * local.Magnitude());
            const Vector3 back = camera.ScreenToWorldPoint(screen);
            EXPECT_LT(Vector3::Distance(back, world), 1e-4f * local.Magnitude());
        }
        for (Vector2 point : screenPoints) {
            const Ray ray = camera.ScreenPointToRay(point);
            // A screen ray starts on the near plane, not at the camera's position.
            EXPECT_NEAR(camera.WorldToScreenPoint(ray.origin).z, camera.nearClipPlane, 1e-4f);
            for (float distance : {1.0f, 50.0f, 400.0f}) {
                const Vector3 screen = camera.WorldToScreenPoint(ray.GetPoint(distance));
                EXPECT_NEAR(screen.x, point.x, 0.02f);
                EXPECT_NEAR(screen.y, point.y, 0.02f);
            }
        }
    }
}

TEST(Camera, ProjectionMatrixAgreesWithWorldToScreen)
{
    CameraScene fixture(1280, 800);
    Camera& camera = fixture.MakeCamera({3, 4, -10}, {10, 25, 5}, 50);
    // The view matrix is applied first, then the projection. Normalised coordinates run from -1 to
    // 1 on each axis, so x = 0 becomes (0 + 1) * 0.5 * 1280 = pixel 640.
    const Matrix4x4 clip = camera.ProjectionMatrix() * camera.ViewMatrix();
    for (Vector3 local : {Vector3{0, 0, 10}, Vector3{2, -1, 7}, Vector3{-5, 3, 30}}) {
        const Vector3 world = camera.transform().TransformPoint(local);
        const Vector3 ndc = clip.MultiplyPoint(world);
        const Vector3 screen = camera.WorldToScreenPoint(world);
        EXPECT_NEAR((ndc.x + 1) * 0.5f * 1280, screen.x, 0.02f);
        EXPECT_NEAR((ndc.y + 1) * 0.5f * 800, screen.y, 0.02f);
        EXPECT_GT(ndc.z, -1);
        EXPECT_LT(ndc.z, 1);
    }
}

TEST(Screen, DrawsFromTheCameraAndLightThatAreOn)
{
    CameraScene fixture(1280, 720);
    Camera& battle = fixture.MakeCamera({}, {}, 60);
    Camera& overview = fixture.MakeCamera({}, {}, 60);
    overview.depth = 1;
    // The greater depth wins over the camera that was made first.
    EXPECT_EQ(fixture.screen.CurrentCamera(), &overview);

    overview.gameObject().SetActive(false);
    EXPECT_EQ(fixture.screen.CurrentCamera(), &battle);

    // A copy of the same depth switched on later takes over the view.
    Camera& flying = fixture.scene.Instantiate(battle);
    EXPECT_EQ(fixture.screen.CurrentCamera(), &flying);
    flying.SetEnabled(false);
    EXPECT_EQ(fixture.screen.CurrentCamera(), &battle);

    fixture.scene.Destroy(battle.gameObject());
    // The overview camera still exists, but its object is inactive, so there is nothing to draw
    // from.
    EXPECT_EQ(fixture.screen.CurrentCamera(), nullptr);

    Light* lights[4];
    for (Light*& light : lights) {
        light = &fixture.scene.CreateObject("light").AddComponent<Light>();
        light->gameObject().SetActive(false);
    }
    // The one light switched on is neither the first nor the last made, so picking by creation
    // order would fail here.
    lights[2]->gameObject().SetActive(true);
    EXPECT_EQ(fixture.screen.CurrentLight(), lights[2]);
}

} // namespace
} // namespace gw
