/*
 * Holds the hidden window, GL context, renderer and offscreen target that the rendering tests
 * share, and builds the meshes and scenes they draw. A GoogleTest environment makes the shared
 * objects in SetUp, and the free functions reach them through one file-level pointer, so they work
 * only between SetUp and TearDown. A scene passes through the renderer into the bound target, is
 * read back as an image and saved as a PNG.
 */
#include "RenderFixture.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "render/GlContext.h"
#include "render/RenderTarget.h"

namespace gw::test {

namespace {

std::string ImagesFolder()
{
    return GATEWARDEN_RENDER_IMAGES;
}

// Made once, torn down after the last test so the context outlives every GL object.
class GlEnvironment final : public ::testing::Environment {
public:
    // A failed ASSERT returns at once and leaves the later members null. GoogleTest then skips the
    // tests but still calls TearDown.
    void SetUp() override
    {
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << "no video for the rendering tests: " << SDL_GetError();
        GlContext::RequestWindowAttributes();
        window = SDL_CreateWindow("gatewarden tests", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        std::string error;
        context = GlContext::Create(*window, error);
        ASSERT_NE(context, nullptr) << error;
        std::filesystem::create_directories(ImagesFolder());
        const std::string content = ImagesFolder() + "/content";
        std::filesystem::create_directories(content + "/sprites");
        const unsigned char quads[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
        // Every test runs in a process of its own, many at once, all sharing this folder: the
        // picture is written aside and renamed into place, so no test reads it half written.
        const std::string quadsPath = content + "/sprites/quads.png";
        const std::string written = quadsPath + "." + std::to_string(getpid());
        ASSERT_TRUE(stbi_write_png(written.c_str(), 2, 2, 4, quads, 8));
        std::filesystem::rename(written, quadsPath);
        renderer = std::make_unique<Renderer>(context->Dialect(), content);
        target = std::make_unique<RenderTarget>(FrameWidth, FrameHeight);
        ASSERT_TRUE(target->Complete());
    }
    // Order matters: the target and renderer go while their context still exists, the context
    // before its window, and SDL last. After a SetUp that stopped early, the resets do nothing on
    // null pointers.
    void TearDown() override
    {
        target.reset();
        renderer.reset();
        context.reset();
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
    }

    SDL_Window* window = nullptr;
    std::unique_ptr<GlContext> context;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<RenderTarget> target;
};

GlEnvironment* environment = nullptr;
// Initialising this constant runs the lambda before main, in time for RUN_ALL_TESTS. GoogleTest
// owns the environment and deletes it, so nothing here may.
const bool registered = [] {
    environment = static_cast<GlEnvironment*>(::testing::AddGlobalTestEnvironment(new GlEnvironment));
    return true;
}();

// Expects normal and up to be perpendicular unit axes, so that scaling each by half leaves one
// signed extent. For a 1 x 2 x 1 box, normal (0, 0, -1) and up (0, 1, 0) give right (1, 0, 0),
// centre (0, 0, -0.5) and corners at x -0.5 and 0.5, y -1 and 1.
void AddFace(Mesh& mesh, Vector3 normal, Vector3 up, Vector3 half, Color color)
{
    const Vector3 right = Vector3::Cross(normal, up);
    const Vector3 c = Vector3::Scale(normal, half);
    const Vector3 r = Vector3::Scale(right, half), u = Vector3::Scale(up, half);
    // Each face brings four vertices of its own, since neighbours differ in normal and may differ
    // in colour. A box's second face has base 4 and adds triangles 4, 5, 6 and 4, 6, 7.
    const auto base = static_cast<std::uint32_t>(mesh.positions.size());
    // Bottom-left, top-left, top-right, bottom-right as seen from outside: clockwise.
    for (const Vector3& p : {c - r - u, c - r + u, c + r + u, c + r - u}) {
        mesh.positions.push_back(p);
        mesh.normals.push_back(normal);
        mesh.colors.push_back(color);
    }
    mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

} // namespace

Renderer& SharedRenderer()
{
    return *environment->renderer;
}

CapturedImage DrawFrame(const Scene& scene, const Screen& screen, const std::string& name, float timeSeconds)
{
    BindFrameTarget();
    SharedRenderer().Draw(scene, screen, timeSeconds);
    CapturedImage image = ReadFrameTarget(screen, name);
    RenderTarget::Unbind();
    return image;
}

void BindFrameTarget()
{
    environment->target->Bind();
}

// CaptureFrame is told only a size, so the target must already be bound. A PNG that cannot be
// written fails the test without stopping it, and the image is still returned.
CapturedImage ReadFrameTarget(const Screen& screen, const std::string& name)
{
    CapturedImage image = CaptureFrame(screen.Width(), screen.Height());
    std::string error;
    if (!WritePng(image, ImagesFolder() + "/" + name + ".png", error)) ADD_FAILURE() << error;
    return image;
}

std::shared_ptr<Material> MakeMaterial(Color color)
{
    auto material = std::make_shared<Material>();
    material->baseColor = color;
    return material;
}

std::shared_ptr<Mesh> BoxMesh(Vector3 size, const FaceColors& colors)
{
    auto mesh = std::make_shared<Mesh>();
    const Vector3 half = size * 0.5f;
    AddFace(*mesh, Vector3::Back(), Vector3::Up(), half, colors.front);
    AddFace(*mesh, Vector3::Forward(), Vector3::Up(), half, colors.back);
    AddFace(*mesh, Vector3::Left(), Vector3::Up(), half, colors.left);
    AddFace(*mesh, Vector3::Right(), Vector3::Up(), half, colors.right);
    // Up would be parallel to this normal and their cross product zero, collapsing the face to a
    // line, so a horizontal axis takes its place.
    AddFace(*mesh, Vector3::Up(), Vector3::Forward(), half, colors.top);
    AddFace(*mesh, Vector3::Down(), Vector3::Back(), half, colors.bottom);
    mesh->RecalculateBounds();
    return mesh;
}

std::shared_ptr<Mesh> BoxMesh(Vector3 size)
{
    const Color w = Color::White();
    return BoxMesh(size, {w, w, w, w, w, w});
}

std::shared_ptr<Mesh> GroundMesh(float size)
{
    auto mesh = std::make_shared<Mesh>();
    AddFace(*mesh, Vector3::Up(), Vector3::Forward(), {size * 0.5f, 0, size * 0.5f}, Color::White());
    mesh->RecalculateBounds();
    return mesh;
}

SceneFixture::SceneFixture()
{
    // The scene is handed the address of this fixture's own screen, which is declared before the
    // scene and so outlives it.
    scene.services.Set(&screen);
}

Camera& SceneFixture::AddCamera(Vector3 position, Vector3 target)
{
    GameObject& object = scene.CreateObject("Camera");
    object.transform().SetPosition(position);
    object.transform().LookAt(target);
    camera = &object.AddComponent<Camera>();
    return *camera;
}

Light& SceneFixture::AddLight(Vector3 direction, float intensity, Color ambient)
{
    GameObject& object = scene.CreateObject("Light");
    object.transform().SetRotation(Quaternion::LookRotation(direction));
    light = &object.AddComponent<Light>();
    light->intensity = intensity;
    light->ambientColor = ambient;
    return *light;
}

// The position is local to the parent: a body at (0, 1, 0) under an unturned, unscaled figure at
// (-6, 0, 3) stands at (-6, 1, 3).
MeshRenderer& SceneFixture::AddMesh(const std::string& name, std::shared_ptr<const Mesh> mesh,
                                    std::shared_ptr<const Material> material, Vector3 position, GameObject* parent)
{
    GameObject& object = scene.CreateObject(name, parent);
    object.transform().SetLocalPosition(position);
    auto& renderer = object.AddComponent<MeshRenderer>();
    renderer.mesh = std::move(mesh);
    renderer.materials = {std::move(material)};
    return renderer;
}

GameObject& SceneFixture::AddCanvas()
{
    GameObject& object = scene.CreateObject("Canvas");
    object.AddComponent<RectTransform>();
    object.AddComponent<Canvas>();
    return object;
}

GameObject& SceneFixture::AddElement(GameObject& canvas, const std::string& name, Rect area)
{
    GameObject& object = scene.CreateObject(name, &canvas);
    auto& rect = object.AddComponent<RectTransform>();
    rect.SetLayout({0, 0}, {0, 0}, {0, 0}, area.Size());
    rect.SetAnchoredPosition(area.Min());
    return object;
}

float Brightness(const CapturedImage& image, int x, int y)
{
    const std::uint8_t* p = image.Pixel(x, y);
    return (static_cast<float>(p[0]) + static_cast<float>(p[1]) + static_cast<float>(p[2])) / 3.0f;
}

PixelXY ToPixel(const CapturedImage& image, Vector2 screenPoint)
{
    const int x = std::clamp(static_cast<int>(std::floor(screenPoint.x)), 0, image.width - 1);
    // Flips y: in an image of 180 rows, height 0.5 is row 179. Height 180 would be row -1 and is
    // clamped to 0, so a point off the picture gives its nearest edge pixel.
    const int y = std::clamp(image.height - 1 - static_cast<int>(std::floor(screenPoint.y)), 0, image.height - 1);
    return {x, y};
}

} // namespace gw::test
