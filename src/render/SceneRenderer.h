#pragma once
// Draws the 3D scene from Screen::CurrentCamera() in the light of Screen::CurrentLight():
//   1. shadows      the stage's map of what is marked stationary, drawn on the processor when the
//                   stage or the light changes, with the ground split along its edges and carrying
//                   it at its corners (ShadowEdgeRefine); and every frame the opaque batches that
//                   move into a map fitted to the view (back faces, so closed meshes do not shadow
//                   themselves and a ground sheet casts nothing), when near enough to cast into it,
//                   apart from what a BlobShadow grounds instead
//   2. opaque pass  the stage's meshes, then the crowd's, lit per vertex (flat faces get their own
//                   corners), with shadow (the stage's per vertex), fog and the fire flicker of
//                   emissive materials
//      blobs        soft dark patches under the feet of what carries a BlobShadow, which casts
//                   into no map
//   3. sky          a gradient with the sun's glow, coloured at the vertices of a coarse grid, and
//                   the sun's disc in a small box of its own, on the pixels nothing covered
//   4. transparent  water and other blended surfaces, farthest first, without depth writes
// into the framebuffer bound when Draw is called. Renderers whose box lies outside the camera's
// view, widened by SceneLook::cullMarginMeters, are left out of both passes. Reads the scene; changes nothing in it.
// Without a camera only the sky colour is cleared; without a light a soft default light is used.

#include <array>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Math.h"
#include "render/DrawBatches.h"
#include "render/GlContext.h"
#include "render/MergedGeometry.h"
#include "render/MeshCache.h"
#include "render/ShaderProgram.h"
#include "render/ShadowFit.h"
#include "render/ShadowMapTarget.h"

namespace gw {

class Camera;
class Light;
class ProgramBinaryCache;
class Scene;
class Screen;

struct SceneLook {
    float fogStartMeters = 70;
    float fogEndMeters = 320;
    float shadowDistanceMeters = 90;     // along the view; beyond it nothing that moves casts
    float shadowCasterReachMeters = 60;  // casters this far outside the view still cast into it
    // 1024 keeps the shadow pass and its clear cheap on a software rasteriser: about 11 cm a texel
    // over the default distance, enough for low-poly figures.
    int shadowMapTexels = 1024;
    // Things this far outside the picture are still drawn, so their shadows reach into it.
    float cullMarginMeters = 25;
    // Parts with a coarse stand-in switch to it where one pixel spans this much: the stand-ins
    // leave out bits of about this size (25 m away at 720 rows).
    float coarsePixelMeters = 0.04f;
    // Stand-ins and moving parts narrower than this cast no shadow (hands, feet, a sword seen from
    // far away, an arrow): two texels of the shadow map at the default distance, where they would
    // only speckle.
    float standInShadowMinMeters = 0.2f;
    // The stage's map covers every stationary caster at about this size a texel, in a map of at
    // most this many texels a side; a wider stage gets coarser texels. It is looked up at vertices
    // only, and the ground split no finer than stageShadowFinestMeters, so texels of half that do.
    float stageShadowTexelMeters = 0.3f;
    int stageShadowMaxTexels = 1024;
    // Ground that the stage's shadow edges cross is split down to triangles this long, as the
    // stage's shadow is looked up at vertices.
    float stageShadowFinestMeters = 0.6f;
    // Sky colours; empty ones follow the light (a dim light gives a dusk sky).
    std::optional<Color> zenith, horizon;
};

struct FrameStats {
    int drawCalls = 0;          // every glDraw*, all passes and the sky
    int batches = 0;            // (mesh, material) groups drawn this frame
    std::size_t instances = 0;
    std::size_t triangles = 0;  // in the opaque and transparent passes
};

class SceneRenderer {
public:
    // `programs`, when given, keeps compiled programs between runs; it must outlive the renderer.
    explicit SceneRenderer(GlDialect dialect, ProgramBinaryCache* programs = nullptr);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // `widthPixels` x `heightPixels` is the viewport of the bound framebuffer; the camera's aspect
    // comes from the Screen. `timeSeconds` drives water and fire. Prepare then Submit.
    void Draw(const Scene& scene, const Screen& screen, int widthPixels, int heightPixels, float timeSeconds);
    // The frame in two halves. Prepare does the processor's share (what is seen, at which detail,
    // the merged parts' vertices) and draws nothing, so a front end can run it while the previous
    // frame is still being rasterised, before that frame is shown. Submit draws what was prepared;
    // the scene must not change in between. Submit without Prepare draws nothing.
    void Prepare(const Scene& scene, const Screen& screen, int widthPixels, int heightPixels, float timeSeconds);
    void Submit();

    SceneLook look;
    const FrameStats& Stats() const { return stats; }
    // False, with the reason in the log, when a shader failed to build; nothing is drawn then.
    bool Ready() const { return ready; }

private:
    struct Sun;
    struct Frame;
    // StagePixels: a stationary part that does not carry the stage's shadow at its corners looks
    // it up per pixel.
    enum Variant { Plain = 0, Water = 1, Distant = 2, StagePixels = 3 };

    // Merged geometry (MergedGeometry) comes in world space and gets programs of its own; `movers`
    // programs look up the moving casters' map as well as the stage's.
    ShaderProgram& Lit(int variant, bool merged, bool movers);
    static constexpr std::size_t LitSlots = 16;
    static std::size_t LitSlot(int variant, bool merged, bool movers)
    {
        return static_cast<std::size_t>(variant) * 4 + (merged ? 2 : 0) + (movers ? 1 : 0);
    }
    Sun SunOf(const Light* light) const;
    void StageInstances(const Frame& frame);
    void MergeForLitPass(const Frame& frame);
    void PrepareStageShadow(Frame& frame);
    bool MoversCast() const;
    void StageShadowPass(const Frame& frame);
    void ShadowPass(Frame& frame);
    void BindShadowMaps(const Frame& frame);
    void OpaquePass(Frame& frame);
    void SetSkyUniforms(ShaderProgram& program, const Frame& frame);
    void BlobPass(const Frame& frame);
    void SkyPass(const Frame& frame);
    int SkyFloor(const Frame& frame) const;
    void TransparentPass(Frame& frame);
    void SetFrameUniforms(ShaderProgram& program, const Frame& frame);
    void SetMaterial(ShaderProgram& program, const Material& material);
    void DrawInstances(const DrawBatch& batch, MeshForm form, GLuint instances, std::size_t firstInstance,
                       std::size_t count);
    bool CastsShadow(const DrawBatch& batch) const;
    // Drawn from ground that carries the stage's shadow in its corners (ShadowEdgeRefine).
    bool Baked(const DrawBatch& batch);

    GlDialect dialect;
    ProgramBinaryCache* programs;
    bool ready = true;
    std::array<std::unique_ptr<ShaderProgram>, LitSlots> lit;   // by LitSlot; built on first use
    ShaderProgram shadow;
    ShaderProgram sky;                           // the grid
    ShaderProgram sun;                           // the disc
    DrawBatches batches;
    MeshCache meshes;
    GlObject instanceBuffer;
    std::size_t instanceCapacity = 0;           // matrices the buffer holds
    std::vector<Matrix4x4> staging;             // this frame's instances: opaque by batch, then sorted transparent
    std::vector<std::size_t> firstInstanceOf;   // per active batch, its first matrix in `staging`
    std::vector<std::size_t> opaqueOrder;       // indices into the active batches, as drawn
    static constexpr std::size_t NotMerged = ~std::size_t{0};
    std::vector<bool> mergedBatch;              // per active batch: drawn from merged geometry
    MergedGeometry merged;
    MergedGeometry mergedShadow;                // the merged casters' shadow copies, one-sided first
    std::size_t oneSidedShadowRuns = 0;
    // The lit pass in order: an instanced batch, or merged runs of one material (`batch` is the first).
    struct LitDraw {
        std::size_t batch;
        std::size_t firstRun;                   // NotMerged for an instanced batch
        std::size_t lastRun;
    };
    std::vector<LitDraw> litDraws;
    std::optional<std::size_t> crowdDrawsFrom;   // the first of litDraws drawing the crowd
    struct TransparentRun {
        const DrawBatch* batch;
        std::size_t first;
        std::size_t count;
    };
    std::vector<TransparentRun> transparentRuns;
    ShadowMapTarget moverMap;
    ShadowMapTarget stageMap;
    // What the stage's map holds: drawn for this key (the stationary parts and the light), with
    // this fit. Empty until it is first drawn.
    std::optional<std::size_t> stageKey;
    ShadowFit stageFit;
    bool stageHasCasters = false;
    // While it is made again: its casters, and the ground split along its edges.
    std::vector<const DrawBatch*> stageCasters;
    std::vector<const DrawBatch*> stageReceivers;
    std::vector<std::pair<const Mesh*, MeshForm>> bakedMeshes;   // split and carrying the map now
    GlObject emptyVertexArray;                   // the sky reads no attributes
    std::unique_ptr<ShaderProgram> blob;         // built when the first blob is drawn
    GlObject blobVertexArray;
    GlObject blobBuffer;
    std::size_t blobCapacity = 0;
    std::vector<std::array<float, 8>> blobStaging;   // feet, radius, height, 0, 0, 0
    FrameStats stats;
    std::unique_ptr<Frame> prepared;             // by Prepare, for Submit
};

} // namespace gw
