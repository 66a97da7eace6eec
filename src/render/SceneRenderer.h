#pragma once
// Draws the 3D scene from Screen::CurrentCamera() in the light of Screen::CurrentLight():
//   1. shadow pass  the opaque batches into the light's depth map (back faces, so closed meshes
//                   do not shadow themselves and a ground sheet casts nothing)
//   2. opaque pass  instanced draws of every batch, lit flat or smooth, with shadow, fog and the
//                   fire flicker of emissive materials
//   3. sky          a gradient with the sun, on the pixels nothing covered
//   4. transparent  water and other blended surfaces, farthest first, without depth writes
// into the framebuffer bound when Draw is called. Reads the scene; changes nothing in it.
// Without a camera only the sky colour is cleared; without a light a soft default light is used.

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "platform/Color.h"
#include "platform/Math.h"
#include "render/DrawBatches.h"
#include "render/GlContext.h"
#include "render/MeshCache.h"
#include "render/ShaderProgram.h"
#include "render/ShadowFit.h"

namespace gw {

class Camera;
class Light;
class Scene;
class Screen;

struct SceneLook {
    float fogStartMeters = 70;
    float fogEndMeters = 320;
    float shadowDistanceMeters = 90;     // along the view; beyond it nothing casts
    float shadowCasterReachMeters = 60;  // casters this far outside the view still cast into it
    int shadowMapTexels = 2048;
    // Sky colours; empty ones follow the light (a dim light gives a dusk sky).
    std::optional<Color> zenith, horizon;
};

struct FrameStats {
    int drawCalls = 0;          // every glDraw*, both passes and the sky
    int batches = 0;            // (mesh, material) groups drawn this frame
    std::size_t instances = 0;
    std::size_t triangles = 0;  // in the opaque and transparent passes
};

class SceneRenderer {
public:
    explicit SceneRenderer(GlDialect dialect);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // `widthPixels` x `heightPixels` is the viewport of the bound framebuffer; the camera's aspect
    // comes from the Screen. `timeSeconds` drives water and fire.
    void Draw(const Scene& scene, const Screen& screen, int widthPixels, int heightPixels, float timeSeconds);

    SceneLook look;
    const FrameStats& Stats() const { return stats; }
    // False, with the reason in the log, when a shader failed to build; nothing is drawn then.
    bool Ready() const { return ready; }

private:
    struct Sun;
    struct Frame;
    enum Variant { Smooth = 0, Flat = 1, Water = 2 };

    ShaderProgram& Lit(int variant);
    Sun SunOf(const Light* light) const;
    void UploadInstances(const Frame& frame);
    void ShadowPass(Frame& frame);
    void OpaquePass(Frame& frame);
    void SkyPass(const Frame& frame);
    void TransparentPass(Frame& frame);
    void SetFrameUniforms(ShaderProgram& program, const Frame& frame);
    void SetMaterial(ShaderProgram& program, const Material& material);
    void DrawInstances(const DrawBatch& batch, std::size_t firstInstance, std::size_t count);
    void EnsureShadowMap(int texels);

    GlDialect dialect;
    bool ready = true;
    std::array<std::unique_ptr<ShaderProgram>, 4> lit;   // by Variant bits; built on first use
    ShaderProgram shadow;
    ShaderProgram sky;
    DrawBatches batches;
    MeshCache meshes;
    GlObject instanceBuffer;
    std::size_t instanceCapacity = 0;           // matrices the buffer holds
    std::vector<Matrix4x4> staging;             // this frame's instances: opaque by batch, then sorted transparent
    std::vector<std::size_t> firstInstanceOf;   // per active batch, its first matrix in `staging`
    struct TransparentRun {
        const DrawBatch* batch;
        std::size_t first;
        std::size_t count;
    };
    std::vector<TransparentRun> transparentRuns;
    GlObject shadowTexture;
    GlObject shadowFramebuffer;
    int shadowTexels = 0;
    GlObject emptyVertexArray;                   // the sky reads no attributes
    FrameStats stats;
};

} // namespace gw
