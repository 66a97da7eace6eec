#pragma once
// One GL context for the whole test program (a hidden window on Xvfb or SDL's offscreen driver),
// a renderer over a small content folder made for the tests, and scenes to draw with it. Frames
// are drawn into an offscreen target, read back and kept as PNG files in the build folder.

#include <memory>
#include <string>

#include "platform/canvas/Canvas.h"
#include "platform/canvas/RectTransform.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/scene3d/Camera.h"
#include "platform/scene3d/Light.h"
#include "platform/scene3d/Material.h"
#include "platform/scene3d/Mesh.h"
#include "platform/scene3d/MeshRenderer.h"
#include "platform/scene3d/Screen.h"
#include "render/FrameCapture.h"
#include "render/Renderer.h"

namespace gw::test {

constexpr int FrameWidth = 320;
constexpr int FrameHeight = 180;

// The test program's renderer; its content folder holds "sprites/quads.png", a 2 x 2 picture:
// top row red, green; bottom row blue, white.
Renderer& SharedRenderer();
// Draws the scene at the Screen's size, keeps the picture as render-images/<name>.png.
CapturedImage DrawFrame(const Scene& scene, const Screen& screen, const std::string& name, float timeSeconds = 0);
// For frames drawn by hand: binds the offscreen target DrawFrame draws into, and reads it back
// (keeping render-images/<name>.png) without unbinding it.
void BindFrameTarget();
CapturedImage ReadFrameTarget(const Screen& screen, const std::string& name);

std::shared_ptr<Material> MakeMaterial(Color color);
// A box of `size` centred on its origin, each face its own colour (vertex colours): -z front,
// +z back, -x left, +x right, +y top, -y bottom. Triangles wind clockwise seen from outside.
struct FaceColors {
    Color front, back, left, right, top, bottom;
};
std::shared_ptr<Mesh> BoxMesh(Vector3 size, const FaceColors& colors);
std::shared_ptr<Mesh> BoxMesh(Vector3 size);   // all white
// A square in the xz plane facing +y, `size` metres across.
std::shared_ptr<Mesh> GroundMesh(float size);

struct SceneFixture {
    Screen screen{FrameWidth, FrameHeight};
    Scene scene;
    Camera* camera = nullptr;
    Light* light = nullptr;

    SceneFixture();
    // A camera at `position` looking at `target`.
    Camera& AddCamera(Vector3 position, Vector3 target);
    // A light travelling along `direction`, no ambient unless asked.
    Light& AddLight(Vector3 direction, float intensity = 1, Color ambient = Color(0.1f, 0.1f, 0.1f, 1));
    MeshRenderer& AddMesh(const std::string& name, std::shared_ptr<const Mesh> mesh,
                          std::shared_ptr<const Material> material, Vector3 position, GameObject* parent = nullptr);
    // A canvas of the screen's size (1280 x 720 reference, scaled).
    GameObject& AddCanvas();
    // An element of `canvas`, pinned to its bottom-left corner, `area` in canvas units.
    GameObject& AddElement(GameObject& canvas, const std::string& name, Rect area);
};

// Mean of the channels of pixel (x, y), y from the top.
float Brightness(const CapturedImage& image, int x, int y);
// Screen point (bottom-left origin) to image pixel (top-left origin).
struct PixelXY {
    int x, y;
};
PixelXY ToPixel(const CapturedImage& image, Vector2 screenPoint);

} // namespace gw::test
