/*
 * Draws a scene's 3D picture in two halves: Prepare works out light, visible batches, instance
 * matrices, shadow fits and draw order, and Submit uploads the results and runs the passes. They
 * are joined by a Frame that Submit consumes and by member lists (staging, litDraws,
 * transparentRuns) holding pointers and indices into the collected batches, so those batches must
 * stay put in between. Passes run in the order stage shadow, movers' shadow, opaque, blobs, sky,
 * transparent, as later ones rely on the maps, depth and GL state that earlier ones leave. The
 * stage's shadow map is kept across frames under a hash key; the movers' map is redrawn in frames
 * where a moving batch casts.
 */
#include "render/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>

#include "platform/core/GameObject.h"
#include "platform/core/HashMix.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/scene3d/Camera.h"
#include "platform/scene3d/Light.h"
#include "platform/scene3d/Mesh.h"
#include "platform/scene3d/Screen.h"
#include "render/ShaderSources.h"
#include "render/ShadowEdgeRefine.h"
#include "render/SkyGrid.h"
#include "render/StageShadowRaster.h"
#include "render/StreamBuffer.h"

namespace gw {

namespace {

// The light of a scene that has none switched on: soft, from the upper left behind the viewer.
constexpr Vector3 DefaultLightDirection{0.35f, -0.8f, 0.45f};
constexpr Color DefaultLightColor{1, 0.97f, 0.9f, 1};
constexpr float DefaultLightIntensity = 0.8f;
constexpr Color DefaultAmbient{0.35f, 0.37f, 0.42f, 1};

// The shadow maps keep to units 1 and 2, and BindShadowMaps ends with unit 0 active, so a later
// bind that chooses no unit does not replace one of them.
constexpr GLuint ShadowTextureUnit = 1;
constexpr GLuint StageShadowTextureUnit = 2;
// One instance in the instance buffer is 64 bytes, so a batch whose first instance is number 10
// starts at byte 640.
constexpr std::size_t MatrixBytes = 16 * sizeof(float);
// A blob shadow reaches at most this many times its figure's height: a low sun's shadows would
// otherwise streak across half the field.
constexpr float MaxBlobReach = 2.5f;

Vector3 Rgb(Color c)
{
    return {c.r, c.g, c.b};
}

Vector3 Mix(Vector3 a, Vector3 b, float t)
{
    return a + (b - a) * t;
}

// The weights add up to 1, so white gives 1; a colour already multiplied by its intensity can give
// more.
float Luminance(Vector3 c)
{
    return 0.2126f * c.x + 0.7152f * c.y + 0.0722f * c.z;
}

// World to a point outside every shadow map, where a lookup finds light.
Matrix4x4 OutsideShadowMaps()
{
    Matrix4x4 m;
    // A zero diagonal takes the point's own position out of the result, and the 2 puts x, y and z
    // beyond the 0 to 1 range of a texture lookup.
    for (int axis = 0; axis < 3; ++axis) {
        m.At(axis, axis) = 0;
        m.At(axis, 3) = 2;
    }
    return m;
}

} // namespace

// What SunOf derives from the scene's light for one frame. The horizon colour also serves as clear
// colour and fog colour, so distant ground fades into the sky behind it.
struct SceneRenderer::Sun {
    Vector3 direction;   // unit, the way the light travels
    Vector3 color;       // times intensity
    Vector3 ambient;
    Vector3 zenith, horizon, ground;
};

// Made by Prepare and moved out by Submit, so one Prepare feeds at most one Submit. With no
// camera, just the light, size and time are filled in, and Submit stops after the clear.
struct SceneRenderer::Frame {
    bool camera = false;
    Vector3 cameraPosition;
    Vector3 cameraForward;
    Matrix4x4 viewProjection;
    Sun sun;
    bool shadows = false;
    bool moverShadows = false;   // something that moves casts into the view's map
    ShadowFit shadow;            // the moving casters' map
    bool stageShadows = false;   // the stage's map holds casters
    ShadowFit stage;
    bool redrawStage = false;    // with these, for this key:
    // Held here until the map has been drawn; StageShadowPass then copies it into the member that
    // PrepareStageShadow compares with.
    std::size_t stageKey = 0;
    StageShadowFit stageFit;
    // Half the view's height at distance 1; times the aspect it is half the width.
    float tanHalfY = 0;
    float aspect = 1;
    Quaternion cameraRotation;
    float time = 0;
    int width = 0, height = 0;
};

// Needs a current GL context. The shadow, sky and sun programs are built here and a failure clears
// ready; the lit and blob programs wait until a frame first needs them.
SceneRenderer::SceneRenderer(GlDialect dialect_, ProgramBinaryCache* programs_) : dialect(dialect_), programs(programs_)
{
    std::string error;
    shadow = ShaderProgram::Build(dialect, "shadow", shaders::ShadowVertex, shaders::ShadowFragment, {}, error, programs);
    const std::string skyVertex = std::string(shaders::SkyColor) + shaders::SkyVertex;
    const std::string skyFragment = std::string(shaders::SkyColor) + shaders::SkyFragment;
    // The shaders get the grid's size from the same constants that SkyPass computes its vertex
    // count from, so the two cannot drift apart.
    std::vector<std::string> skyDefines = {"SKY_COLUMNS " + std::to_string(SkyGridColumns),
                                           "SKY_ROWS " + std::to_string(SkyGridRows)};
    // Each build waits for the one before it to succeed, so the error logged below belongs to the
    // first program that failed.
    if (shadow) sky = ShaderProgram::Build(dialect, "sky", skyVertex, skyFragment, skyDefines, error, programs);
    skyDefines.emplace_back("SUN");
    if (sky) sun = ShaderProgram::Build(dialect, "sun", skyVertex, skyFragment, skyDefines, error, programs);
    if (!shadow || !sky || !sun) {
        Log::Error("RENDER: %s", error.c_str());
        ready = false;
    }
    instanceBuffer = GlObject::NewBuffer();
    emptyVertexArray = GlObject::NewVertexArray();
    blobBuffer = GlObject::NewBuffer();
    blobVertexArray = GlObject::NewVertexArray();
    glBindVertexArray(blobVertexArray.Name());
    // The attribute pointers set below remember this buffer by name, so BlobPass can refill it
    // each frame without setting them again.
    glBindBuffer(GL_ARRAY_BUFFER, blobBuffer.Name());
    // A blob is two groups of four floats: feet and radius at byte 0, height and padding at byte
    // 16. The layout must match what Prepare pushes into blobStaging.
    constexpr GLsizei blobStride = 8 * sizeof(float);
    for (GLuint attribute : {0u, 1u}) {
        glEnableVertexAttribArray(attribute);
        glVertexAttribPointer(attribute, 4, GL_FLOAT, GL_FALSE, blobStride,
                              reinterpret_cast<const void*>(static_cast<std::size_t>(attribute) * 4 * sizeof(float)));
        // Advances once per blob instead of once per vertex, so the four corners of a quad read
        // the same blob.
        glVertexAttribDivisor(attribute, 1);
    }
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// Defined here, where Frame is complete, because a unique_ptr cannot destroy a type that is merely
// declared.
SceneRenderer::~SceneRenderer() = default;

// Builds a variant of the lit program the first time it is asked for and keeps it in its slot. The
// result may be a program that failed to build, so callers test it before use.
ShaderProgram& SceneRenderer::Lit(int variant, bool merged, bool movers)
{
    auto& slot = lit[LitSlot(variant, merged, movers)];
    if (!slot) {
        std::vector<std::string> defines;
        if (variant == Water) defines.emplace_back("WATER");
        if (variant == Distant) defines.emplace_back("DISTANT");
        if (variant == StagePixels) defines.emplace_back("STAGE_PIXELS");
        if (merged) defines.emplace_back("MERGED");
        if (movers) defines.emplace_back("MOVERS");
        std::string error;
        slot = std::make_unique<ShaderProgram>(
            ShaderProgram::Build(dialect, "lit", shaders::LitVertex, shaders::LitFragment, defines, error, programs));
        // The failed program stays in the slot, which keeps the build from being retried and
        // logged every frame. With ready cleared, later frames stop after the clear.
        if (!*slot) {
            Log::Error("RENDER: %s", error.c_str());
            ready = false;
        }
    }
    return *slot;
}

SceneRenderer::Sun SceneRenderer::SunOf(const Light* light) const
{
    Sun sun;
    if (light) {
        sun.direction = light->Direction().Normalized();
        sun.color = Rgb(light->color) * light->intensity;
        sun.ambient = Rgb(light->ambientColor);
    } else {
        sun.direction = DefaultLightDirection.Normalized();
        sun.color = Rgb(DefaultLightColor) * DefaultLightIntensity;
        sun.ambient = Rgb(DefaultAmbient);
    }
    // A light without a direction is taken to shine straight down, so the shadow fits and the
    // blobs' reach have a real direction to work with.
    if (sun.direction.SqrMagnitude() == 0) sun.direction = Vector3::Down();
    // A daylight sky dimmed and tinted by the light, so a dusk or night preset darkens it too.
    const float brightness = std::clamp(Luminance(sun.color) + Luminance(sun.ambient), 0.08f, 1.1f);
    // Dividing by luminance leaves the light's hue at brightness 1, and a quarter of it is mixed
    // into white: the default light gives about 1.007 in red and 0.98 in blue. The floor keeps a
    // black light from dividing by zero; its tint is an even 0.75.
    const Vector3 tint = Mix(Vector3::One(), sun.color / std::max(Luminance(sun.color), 1e-3f), 0.25f);
    // With the default light the two luminances add up to about 1.15, so brightness is held at
    // 1.1. A zenith or horizon set in the look is used as given, neither tinted nor dimmed.
    sun.zenith = look.zenith ? Rgb(*look.zenith) : Vector3::Scale(Vector3{0.16f, 0.33f, 0.66f}, tint) * brightness;
    sun.horizon = look.horizon ? Rgb(*look.horizon)
                               : Vector3::Scale(Vector3{0.62f, 0.70f, 0.80f}, tint) * brightness + sun.ambient * 0.1f;
    sun.ground = sun.horizon * 0.55f;
    return sun;
}

void SceneRenderer::Draw(const Scene& scene, const Screen& screen, int width, int height, float timeSeconds)
{
    Prepare(scene, screen, width, height, timeSeconds);
    Submit();
}

// Replaces a frame that was prepared but not submitted. The steps depend on each other: Collect
// fills the active batches, StageInstances decides which of them are merged, and MergeForLitPass
// reads those decisions.
void SceneRenderer::Prepare(const Scene& scene, const Screen& screen, int width, int height, float timeSeconds)
{
    stats = {};
    prepared = std::make_unique<Frame>();
    Frame& frame = *prepared;
    const Camera* camera = screen.CurrentCamera();
    frame.sun = SunOf(screen.CurrentLight());
    frame.width = width;
    frame.height = height;
    frame.time = timeSeconds;
    frame.camera = camera != nullptr;
    // The lists may still hold an earlier frame's entries after this return; Submit makes the same
    // two tests and leaves before reading them.
    if (!camera || !ready) return;

    frame.cameraPosition = camera->transform().Position();
    frame.cameraRotation = camera->transform().Rotation();
    frame.cameraForward = frame.cameraRotation * Vector3::Forward();
    frame.viewProjection = camera->ProjectionMatrix() * camera->ViewMatrix();
    frame.tanHalfY = std::tan(camera->fieldOfView * Deg2Rad * 0.5f);
    frame.aspect = camera->Aspect();

    const ViewVolume volume(frame.viewProjection, look.cullMarginMeters);
    // A pixel at distance d spans d * 2 tan(fov / 2) / height metres.
    const FarDetail far{frame.cameraPosition,
                        look.coarsePixelMeters * static_cast<float>(height) / (2 * std::max(frame.tanHalfY, 1e-6f))};
    // The distance in far is where a pixel grows to coarsePixelMeters: at 1080 rows and a 60
    // degree field of view, 0.05 m gives 0.05 * 1080 / (2 * 0.577), about 47 m.
    batches.Collect(scene, volume, far);
    stats.batches = static_cast<int>(batches.Active().size());
    stats.instances = batches.InstanceCount();
    StageInstances(frame);

    // A black light casts nothing, and a map size of 0 in the look turns off the stage's shadows
    // and the blobs along with the movers' map.
    frame.shadows = frame.sun.color.SqrMagnitude() > 0 && look.shadowMapTexels > 0;
    if (frame.shadows) PrepareStageShadow(frame);
    // Without a moving caster the map is neither fitted nor drawn, and the lit programs are picked
    // without MOVERS.
    frame.moverShadows = frame.shadows && MoversCast();
    if (frame.moverShadows) {
        const ViewPose view{frame.cameraPosition, frame.cameraRotation, camera->fieldOfView, frame.aspect,
                            camera->nearClipPlane};
        // The fit stops at the camera's far plane when that is nearer than the shadow distance, so
        // no texels are spent on ground that cannot be seen.
        frame.shadow = FitShadow(view, frame.sun.direction, std::min(look.shadowDistanceMeters, camera->farClipPlane),
                                 look.shadowMapTexels, look.shadowCasterReachMeters);
    }
    MergeForLitPass(frame);
    // Cleared even when shadows are off, because an empty list is what makes BlobPass return.
    blobStaging.clear();
    if (frame.shadows) {
        for (const GroundBlob& b : batches.Blobs()) {
            // The three zeros fill the second group of four floats up to the stride set in the
            // constructor.
            blobStaging.push_back({b.feet.x, b.feet.y, b.feet.z, b.radius, b.height, 0, 0, 0});
        }
    }
}

// Draws into whichever framebuffer the caller has bound. Without a prepared frame it does nothing,
// so a second call in a row does not even clear.
void SceneRenderer::Submit()
{
    if (!prepared) return;
    // Taken out of the member first, so the frame is used up on the early return below as well.
    const std::unique_ptr<Frame> taken = std::move(prepared);
    Frame& frame = *taken;
    glViewport(0, 0, frame.width, frame.height);
    glClearColor(frame.sun.horizon.x, frame.sun.horizon.y, frame.sun.horizon.z, 1);
    glClearDepthf(1);
    // glClear obeys the depth mask, so a mask left off by other code would keep the old depths.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!frame.camera || !ready) return;

    // One upload serves the mover shadow, opaque and transparent passes, which find their matrices
    // by instance number.
    StreamBuffer(GL_ARRAY_BUFFER, instanceBuffer.Name(), staging.data(), staging.size(), MatrixBytes, instanceCapacity);
    mergedShadow.Upload();
    merged.Upload();
    // Must come before OpaquePass: it puts the split ground into the mesh cache and fills the map
    // that the lit programs look up.
    if (frame.redrawStage) StageShadowPass(frame);
    if (frame.moverShadows) {
        ShadowPass(frame);
        // A software rasteriser starts on what it was given only when told to.
        glFlush();
    }
    // Set again because the movers' map is drawn at a size of its own.
    glViewport(0, 0, frame.width, frame.height);
    OpaquePass(frame);
    glFlush();
    // Blobs darken ground that is already in the picture. The transparent pass comes last so that
    // water blends over the sky as well as the ground.
    BlobPass(frame);
    SkyPass(frame);
    TransparentPass(frame);
    glBindVertexArray(0);
    meshes.EndFrame();
}

// Lays out the instance buffer: a block of matrices for each opaque batch that is not merged, then
// the transparent instances from far to near. firstInstanceOf and mergedBatch get one entry per
// active batch on every path, so the index of a batch in Active() works for both.
void SceneRenderer::StageInstances(const Frame& frame)
{
    staging.clear();
    firstInstanceOf.clear();
    mergedBatch.clear();
    transparentRuns.clear();
    mergedShadow.Begin();
    struct Far {
        // Measured along the camera's forward direction, not as straight-line distance.
        float depth;
        const DrawBatch* batch;
        std::size_t instance;
    };
    std::vector<Far> far;
    for (const DrawBatch* batch : batches.Active()) {
        firstInstanceOf.push_back(staging.size());
        if (batch->Transparent()) {
            // Sorted by the middle of the mesh, since its origin may lie at an edge; a mesh with
            // empty bounds falls back to the origin.
            const Vector3 centre = batch->mesh->bounds.IsEmpty() ? Vector3::Zero() : batch->mesh->bounds.Center();
            for (std::size_t i = 0; i < batch->instances.size(); ++i) {
                const Vector3 at = batch->instances[i].MultiplyPoint3x4(centre);
                far.push_back({Vector3::Dot(at - frame.cameraPosition, frame.cameraForward), batch, i});
            }
            mergedBatch.push_back(false);
            continue;
        }
        const GpuMesh& gpu = meshes.Get(batch->mesh, batch->flat ? MeshForm::Flat : MeshForm::AsIs, batch->standIn);
        // A merged batch puts no matrices in staging; its geometry goes into the merged buffers
        // instead, and its firstInstanceOf entry is not used.
        if (MergedGeometry::Suits(*batch, gpu)) {
            mergedBatch.push_back(true);
            continue;
        }
        mergedBatch.push_back(false);
        staging.insert(staging.end(), batch->instances.begin(), batch->instances.end());
    }
    // The shadow map needs no materials: the merged casters go in two draws, one-sided ones first.
    const auto& active = batches.Active();
    // Two rounds put the one-sided runs in front of the double-sided ones, so ShadowPass can draw
    // each kind as one range with one cull setting.
    for (bool doubleSided : {false, true}) {
        for (std::size_t b = 0; b < active.size(); ++b) {
            const DrawBatch& batch = *active[b];
            // Stationary batches are left out because they belong to the stage's own map.
            if (!mergedBatch[b] || batch.stationary || batch.material->doubleSided != doubleSided ||
                !CastsShadow(batch)) {
                continue;
            }
            // The shadow pass culls the faces turned to the light.
            mergedShadow.Add(batch, meshes.Get(batch.mesh, MeshForm::Shadow),
                             doubleSided ? FaceCull::KeepAll() : FaceCull::FrontAlong(frame.sun.direction));
        }
        // The run count after the first round is the border between the two ranges.
        if (!doubleSided) oneSidedShadowRuns = mergedShadow.RunCount();
    }
    // Farthest first, as blending needs. The stable sort keeps instances of equal depth in batch
    // order, which also lets neighbours share a run.
    std::stable_sort(far.begin(), far.end(), [](const Far& a, const Far& b) { return a.depth > b.depth; });
    for (const Far& f : far) {
        // A run ends where the batch changes. Batch A at depths 30 and 20 with B at 25 makes three
        // runs of one; with B at 10 it makes two, A twice and then B.
        if (transparentRuns.empty() || transparentRuns.back().batch != f.batch) {
            transparentRuns.push_back({f.batch, staging.size(), 0});
        }
        ++transparentRuns.back().count;
        staging.push_back(f.batch->instances[f.instance]);
    }
}

// The stage's own meshes first, small ones before the ground, so most of the ground's hidden
// pixels fail the depth test before they are shaded. Then the crowd: merged parts and stand-ins,
// in groups that share a program; merged parts of one material, whatever their meshes, share a
// draw. The stage is handed to the rasteriser before the crowd is binned (see OpaquePass): the
// crowd's thousands of small triangles keep this thread busy for milliseconds, while its pixels,
// drawn over ground that is already shaded, are few.
void SceneRenderer::MergeForLitPass(const Frame& frame)
{
    const auto& active = batches.Active();
    opaqueOrder.clear();
    for (std::size_t b = 0; b < active.size(); ++b) {
        if (!active[b]->Transparent()) opaqueOrder.push_back(b);
    }
    // A merged batch's group: the first active batch of its kind with its material, so the order
    // is the same every frame the field is.
    std::vector<std::size_t> group(active.size());
    std::map<std::pair<const Material*, bool>, std::size_t> firstOfGroup;
    for (std::size_t b = 0; b < active.size(); ++b) {
        // try_emplace keeps the first index stored for a key. If merged batches 2 and 5 share a
        // material and 4 has another, their groups are 2, 2 and 4, and they are drawn in the order
        // 2, 5, 4.
        group[b] = mergedBatch[b] ? firstOfGroup.try_emplace({active[b]->material.get(), active[b]->standIn}, b).first->second
                                  : b;
    }
    // The squared diagonal of the mesh's own bounds, without the scale of its placements.
    const auto size = [&](std::size_t b) {
        const Bounds& bounds = active[b]->mesh->bounds;
        return bounds.IsEmpty() ? 0.0f : bounds.Size().SqrMagnitude();
    };
    const auto isMerged = [&](std::size_t b) -> bool { return mergedBatch[b]; };
    const auto crowd = [&](std::size_t b) { return isMerged(b) || active[b]->standIn; };
    std::stable_sort(opaqueOrder.begin(), opaqueOrder.end(), [&](std::size_t a, std::size_t b) {
        if (crowd(a) != crowd(b)) return crowd(b);
        if (active[a]->standIn != active[b]->standIn) return active[a]->standIn;
        if (isMerged(a) != isMerged(b)) return isMerged(a);
        if (isMerged(a) && group[a] != group[b]) return group[a] < group[b];
        return size(a) < size(b);
    });

    merged.Begin();
    litDraws.clear();
    crowdDrawsFrom.reset();
    const PixelCover cover{frame.viewProjection, static_cast<float>(frame.width), static_cast<float>(frame.height)};
    for (std::size_t b : opaqueOrder) {
        const DrawBatch& batch = *active[b];
        // Marks the first crowd draw, where OpaquePass flushes. It stays unset in a frame without
        // a crowd.
        if (crowd(b) && !crowdDrawsFrom) crowdDrawsFrom = litDraws.size();
        if (!isMerged(b)) {
            litDraws.push_back({b, NotMerged, NotMerged});
            continue;
        }
        // The picture is seen from a point, so facing is judged against the camera's position; the
        // shadow map's merged casters are judged along one direction.
        const FaceCull cull = batch.material->doubleSided ? FaceCull::KeepAll() : FaceCull::FrontToward(frame.cameraPosition);
        const std::size_t run =
            merged.Add(batch, meshes.Get(batch.mesh, batch.flat ? MeshForm::Flat : MeshForm::AsIs), cull, &cover);
        // Extends the previous draw when it belongs to the same group, which works because the
        // sort puts a group side by side. lastRun is one past the end, so runs 3, 4 and 5 become
        // one draw from 3 to 6.
        if (!litDraws.empty() && litDraws.back().firstRun != NotMerged && group[litDraws.back().batch] == group[b]) {
            litDraws.back().lastRun = run + 1;
        } else {
            litDraws.push_back({b, run, run + 1});
        }
    }
}

// Decides whether the stage's map can be kept. If not, it gathers casters and receivers and fits a
// new map; the drawing waits for StageShadowPass.
void SceneRenderer::PrepareStageShadow(Frame& frame)
{
    const Vector3 light = frame.sun.direction;
    // The map is kept while the signature of the stationary batches, the light's direction and the
    // two texel settings hash to the same value. Even a slight turn of the light brings a redraw.
    const std::size_t key = HashMix()
                                .Add(batches.StationarySignature())
                                .Add(light.x)
                                .Add(light.y)
                                .Add(light.z)
                                .Add(look.stageShadowTexelMeters)
                                .Add(look.stageShadowMaxTexels)
                                .Value();
    if (stageKey == key) {
        // A stage found to have no casters is remembered too, so it is not gathered and fitted
        // again every frame.
        frame.stageShadows = stageHasCasters;
        frame.stage = stageFit;
        return;
    }
    std::vector<Bounds> casters, receivers;
    stageCasters.clear();
    stageReceivers.clear();
    for (const DrawBatch* batch : batches.Stationary()) {
        const bool casts = !batch->Transparent() && CastsShadow(*batch);
        if (casts) stageCasters.push_back(batch);
        // Ground of its own (one placement, one submesh) is split where the shadow's edges cross it.
        if (!batch->Transparent() && batch->instances.size() == 1 && batch->firstIndex == 0 &&
            batch->indexCount == batch->mesh->indices.size()) {
            stageReceivers.push_back(batch);
        }
        // Placements are sorted by whether they cast, so a transparent one still counts as a
        // receiver in the fit.
        for (const Matrix4x4& m : batch->instances) {
            (casts ? casters : receivers).push_back(batch->mesh->bounds.Transformed(m));
        }
    }
    // Set even when the fit finds nothing to draw, since StageShadowPass then has a one-texel map
    // to put in place and old split ground to undo.
    frame.redrawStage = true;
    frame.stageKey = key;
    frame.stageFit = FitStageShadow(light, casters, receivers, look.stageShadowTexelMeters, look.stageShadowMaxTexels);
    frame.stageShadows = frame.stageFit.mapTexels > 0;
    frame.stage = frame.stageFit.fit;
}

// Applies the same tests that pick casters in StageInstances and ShadowPass, so a true answer
// means the map has something to draw.
bool SceneRenderer::MoversCast() const
{
    for (const DrawBatch* batch : batches.Active()) {
        if (!batch->stationary && !batch->Transparent() && CastsShadow(*batch)) return true;
    }
    return false;
}

// Made when the stage or the light changes, not every frame: on a battlefield that is once. The
// map is drawn on the processor, so the ground can be split where its edges cross (the lit
// programs look the stage's shadow up per vertex, never per pixel).
void SceneRenderer::StageShadowPass(const Frame& frame)
{
    // Ground split for the last map goes back to its own triangles unless split again now.
    for (const auto& [mesh, form] : bakedMeshes) meshes.Forget(mesh, form);
    bakedMeshes.clear();
    if (!frame.stageShadows) {
        // A map of one lit texel, so the programs always have one to look up.
        const unsigned short far = 0xffff;
        stageMap.Fill(1, &far);
    } else {
        StageShadowRaster raster(frame.stage.toTexture, frame.stageFit.mapTexels);
        for (const DrawBatch* batch : stageCasters) {
            const Mesh& mesh = *batch->mesh;
            // The end is held to the mesh's index count, and the loop drops an incomplete last
            // triangle. A batch from index 6 with 9 indices in a mesh of 12 ends at 12 and gives
            // the triangles at 6 and 9.
            const std::uint32_t end = std::min<std::uint32_t>(batch->firstIndex + batch->indexCount,
                                                              static_cast<std::uint32_t>(mesh.indices.size()));
            for (const Matrix4x4& m : batch->instances) {
                for (std::uint32_t t = batch->firstIndex; t + 2 < end; t += 3) {
                    const auto at = [&](std::uint32_t k) {
                        const std::uint32_t index = mesh.indices[t + k];
                        // An index beyond the positions yields the world origin instead of reading
                        // outside the array.
                        return index < mesh.positions.size() ? m.MultiplyPoint3x4(mesh.positions[index]) : Vector3::Zero();
                    };
                    raster.AddTriangle(at(0), at(1), at(2), batch->material->doubleSided, frame.sun.direction);
                }
            }
        }
        stageMap.Fill(raster.Texels(), raster.Depths().data());
        // The same 1.5 texels that SetFrameUniforms gives the lit programs, so the ground is split
        // where their lookups change. With texels of 0.2 m that is 0.3 m.
        const float offset = frame.stage.texelMeters * 1.5f;
        for (const DrawBatch* batch : stageReceivers) {
            const MeshForm form = batch->flat ? MeshForm::Flat : MeshForm::AsIs;
            const MeshGeometry geometry = GeometryOf(*batch->mesh, form);
            // Remembered so that the next redraw can have the cache forget the split version.
            bakedMeshes.emplace_back(batch->mesh.get(), form);
            // The split follows shadow edges in one particular place in the world, which is why a
            // receiver must have exactly one placement.
            meshes.Replace(batch->mesh, form,
                           RefineAlongShadowEdges(geometry, batch->instances.front(), raster, frame.sun.direction,
                                                  offset, look.stageShadowFinestMeters));
        }
    }
    // Stored after the work is done: a frame that was prepared but not submitted leaves the old
    // key, and the next Prepare asks for the redraw again.
    stageKey = frame.stageKey;
    stageFit = frame.stage;
    stageHasCasters = frame.stageShadows;
    // These point into this frame's batches, so they are dropped once used.
    stageCasters.clear();
    stageReceivers.clear();
}

void SceneRenderer::ShadowPass(Frame& frame)
{
    // The caller may be drawing into a framebuffer of its own, so the binding is read here and put
    // back at the end.
    GLint target = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
    moverMap.Ensure(look.shadowMapTexels);
    moverMap.BeginDrawing();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depths away from the light, more so on steep slopes, to keep surfaces from
    // shadowing themselves.
    glPolygonOffset(1.5f, 2.0f);
    shadow.Use();
    shadow.Set("uViewProjection", frame.shadow.viewProjection);
    // One-sided meshes store the faces turned away from the light, which keeps lit faces from
    // shading themselves. A double-sided mesh may be a single sheet with no far side, so both
    // faces are drawn.
    const auto cull = [](bool doubleSided) {
        if (doubleSided) {
            glDisable(GL_CULL_FACE);
        } else {
            glEnable(GL_CULL_FACE);
            glCullFace(GL_FRONT);
        }
    };
    const auto& active = batches.Active();
    for (std::size_t b = 0; b < active.size(); ++b) {
        const DrawBatch& batch = *active[b];
        // Merged batches have no matrices in the instance buffer; they are drawn by the two range
        // draws below.
        if (batch.Transparent() || batch.stationary || mergedBatch[b] || !CastsShadow(batch)) continue;
        cull(batch.material->doubleSided);
        DrawInstances(batch, MeshForm::Shadow, instanceBuffer.Name(), firstInstanceOf[b], batch.instances.size());
    }
    cull(false);
    if (mergedShadow.Draw(0, oneSidedShadowRuns)) ++stats.drawCalls;
    cull(true);
    if (mergedShadow.Draw(oneSidedShadowRuns, mergedShadow.RunCount())) ++stats.drawCalls;
    glDisable(GL_POLYGON_OFFSET_FILL);
    // OpaquePass expects back faces to be culled. Whether culling is on at all is left open here,
    // as SetMaterial sets that for each draw.
    glCullFace(GL_BACK);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
}

// True when the cache holds split ground in place of the batch's own triangles. Asking the cache
// keeps the answer current after StageShadowPass replaces or forgets a mesh.
bool SceneRenderer::Baked(const DrawBatch& batch)
{
    return batch.stationary && meshes.Get(batch.mesh, batch.flat ? MeshForm::Flat : MeshForm::AsIs).replacedIndexCount > 0;
}

// Blobbed batches are left out because a blob on the ground stands for their shadow. Stationary
// ones cast whatever their size; moving ones must be large enough.
bool SceneRenderer::CastsShadow(const DrawBatch& batch) const
{
    if (!batch.material->castsShadows || batch.blobbed) return false;
    if (batch.stationary || batch.mesh->bounds.IsEmpty()) return true;
    Vector3 size = batch.mesh->bounds.Size();
    std::array<float, 3> extent{size.x, size.y, size.z};
    std::sort(extent.begin(), extent.end());
    // The middle extent tells thin things from broad ones. With a limit of 0.2 m, a spear of 0.05
    // x 0.05 x 2 m is skipped however long it is, while a shield of 0.1 x 0.6 x 0.9 m casts.
    return extent[1] >= look.standInShadowMinMeters;
}

// Makes the program current and sets what stays the same for the whole frame. GL keeps uniforms
// with their program, so once per program and frame is enough.
void SceneRenderer::SetFrameUniforms(ShaderProgram& program, const Frame& frame)
{
    program.Use();
    program.Set("uViewProjection", frame.viewProjection);
    // Without a map the matrix sends every lookup to where it finds light, so a matrix from an
    // earlier frame cannot go on casting shadows.
    program.Set("uShadowMatrix", frame.moverShadows ? frame.shadow.toTexture : OutsideShadowMaps());
    program.Set("uNormalOffset", frame.moverShadows ? frame.shadow.texelMeters * 1.5f : 0.0f);
    program.Set("uStageShadowMatrix", frame.stageShadows ? frame.stage.toTexture : OutsideShadowMaps());
    program.Set("uStageNormalOffset", frame.stageShadows ? frame.stage.texelMeters * 1.5f : 0.0f);
    program.Set("uTime", frame.time);
    program.Set("uLightDirection", frame.sun.direction);
    program.Set("uLightColor", frame.sun.color);
    program.Set("uAmbient", frame.sun.ambient);
    program.Set("uCameraPosition", frame.cameraPosition);
    program.Set("uFogColor", frame.sun.horizon);
    // The shader gets the start and one over the length: fog from 100 to 300 m gives 0.005, and at
    // 200 m (200 - 100) * 0.005 is 0.5. The floor keeps the division finite when the end is not
    // beyond the start.
    const float fogSpan = std::max(look.fogEndMeters - look.fogStartMeters, 1e-3f);
    program.Set("uFog", Vector2{look.fogStartMeters, 1 / fogSpan});
    program.Set("uShadowMap", static_cast<int>(ShadowTextureUnit));
    program.Set("uStageShadowMap", static_cast<int>(StageShadowTextureUnit));
}

// The program must already be in use. Culling is set here as well because it changes with the
// material from draw to draw.
void SceneRenderer::SetMaterial(ShaderProgram& program, const Material& material)
{
    const float base[4] = {material.baseColor.r, material.baseColor.g, material.baseColor.b, material.baseColor.a};
    program.Set("uBaseColor", base);
    program.Set("uEmissive", material.emissive);
    program.Set("uDoubleSided", material.doubleSided ? 1.0f : 0.0f);
    if (material.doubleSided) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
    }
}

void SceneRenderer::DrawInstances(const DrawBatch& batch, MeshForm form, GLuint instances, std::size_t firstInstance,
                                  std::size_t count)
{
    if (count == 0) return;
    const GpuMesh& gpu = meshes.Get(batch.mesh, form);
    // The draw call takes no first instance, so the instance attributes are pointed at the batch's
    // first matrix before each draw.
    MeshCache::BindInstances(gpu, instances, firstInstance * MatrixBytes);
    // Replaced geometry has its own index list, drawn whole from 0. Otherwise the batch's part of
    // the mesh is drawn, at 4 bytes an index: firstIndex 300 is byte 1200.
    const bool replaced = gpu.replacedIndexCount > 0;
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(replaced ? gpu.replacedIndexCount : batch.indexCount),
                            GL_UNSIGNED_INT,
                            reinterpret_cast<const void*>(static_cast<std::size_t>(replaced ? 0 : batch.firstIndex) * 4),
                            static_cast<GLsizei>(count));
    ++stats.drawCalls;
}

void SceneRenderer::BindShadowMaps(const Frame& frame)
{
    glActiveTexture(GL_TEXTURE0 + ShadowTextureUnit);
    // Unbound when nothing that moves casts, so an earlier frame's map is not left on the unit.
    glBindTexture(GL_TEXTURE_2D, frame.moverShadows ? moverMap.Texture() : 0);
    glActiveTexture(GL_TEXTURE0 + StageShadowTextureUnit);
    glBindTexture(GL_TEXTURE_2D, stageMap.Texture());
    glActiveTexture(GL_TEXTURE0);
}

void SceneRenderer::OpaquePass(Frame& frame)
{
    BindShadowMaps(frame);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    const auto& active = batches.Active();
    std::array<bool, LitSlots> prepared{};   // this frame's uniforms are set
    ShaderProgram* current = nullptr;
    for (std::size_t d = 0; d < litDraws.size(); ++d) {
        // Hands the stage's draws over before the crowd's are issued. An unset crowdDrawsFrom
        // equals no index, so there is no flush without a crowd.
        if (d == crowdDrawsFrom) glFlush();
        const LitDraw& draw = litDraws[d];
        const DrawBatch& batch = *active[draw.batch];
        const bool isMerged = draw.firstRun != NotMerged;
        // A stage without casters has no shadow edge for a pixel to find.
        const bool stagePixels = frame.stageShadows && batch.stationary && !isMerged && !Baked(batch);
        const Variant variant = batch.standIn ? Distant : stagePixels ? StagePixels : Plain;
        ShaderProgram& program = Lit(variant, isMerged, frame.moverShadows);
        // Lit has logged the failure and cleared ready, so the pass ends here and the next frame
        // does no more than clear.
        if (!program) return;
        if (&program != current) {
            // exchange returns the old flag while setting it, so a program gets the frame's
            // uniforms on its first use and is merely made current when it comes back.
            if (!std::exchange(prepared[LitSlot(variant, isMerged, frame.moverShadows)], true)) {
                SetFrameUniforms(program, frame);
            } else {
                program.Use();
            }
            current = &program;
        }
        SetMaterial(program, *batch.material);
        // Set for each draw because the plain program serves both split ground and other meshes,
        // and the value would otherwise carry over.
        program.Set("uStageBaked", !isMerged && Baked(batch) ? 1.0f : 0.0f);
        if (!isMerged) {
            DrawInstances(batch, batch.flat ? MeshForm::Flat : MeshForm::AsIs, instanceBuffer.Name(),
                          firstInstanceOf[draw.batch], batch.instances.size());
        } else if (merged.Draw(draw.firstRun, draw.lastRun)) {
            ++stats.drawCalls;
        }
    }
    // Counted from the batches' full index counts, merged ones included, not from what the merged
    // draws send: 10 instances of 300 indices add 1000.
    for (std::size_t b : opaqueOrder) {
        const GpuMesh& gpu = meshes.Get(active[b]->mesh, active[b]->flat ? MeshForm::Flat : MeshForm::AsIs);
        const std::size_t indices = gpu.replacedIndexCount > 0 ? gpu.replacedIndexCount : active[b]->indexCount;
        stats.triangles += active[b]->instances.size() * indices / 3;
    }
}

void SceneRenderer::BlobPass(const Frame& frame)
{
    if (blobStaging.empty()) return;
    // Built once. A failure is logged a single time and, unlike that of a lit program, leaves
    // ready alone, so the scene is still drawn, without blobs.
    if (!blob) {
        std::string error;
        blob = std::make_unique<ShaderProgram>(
            ShaderProgram::Build(dialect, "blob", shaders::BlobVertex, shaders::BlobFragment, {}, error, programs));
        if (!*blob) Log::Error("RENDER: %s", error.c_str());
    }
    if (!*blob) return;
    // The centre keeps what ambient light alone gives level ground: encoded, the square root of
    // its share of ambient and sun together.
    const float ambient = Luminance(frame.sun.ambient);
    // The sun's part on level ground falls with its height in the sky and is 0 for a light that
    // shines upwards, in which case no blobs are drawn.
    const float sun = Luminance(frame.sun.color) * std::max(-frame.sun.direction.y, 0.0f);
    // With ambient 0.25 and sun 0.75 the share is 0.25, its root 0.5 and the strength 0.5. The
    // test avoids 0 / 0 in complete darkness.
    const float strength = ambient + sun > 0 ? 1 - std::sqrt(ambient / (ambient + sun)) : 0;
    if (strength <= 0) return;
    StreamBuffer(GL_ARRAY_BUFFER, blobBuffer.Name(), blobStaging.data(), blobStaging.size(), sizeof(blobStaging[0]),
                 blobCapacity);
    blob->Use();
    blob->Set("uViewProjection", frame.viewProjection);
    blob->Set("uCameraPosition", frame.cameraPosition);
    const float fogSpan = std::max(look.fogEndMeters - look.fogStartMeters, 1e-3f);
    blob->Set("uFog", Vector2{look.fogStartMeters, 1 / fogSpan});
    blob->Set("uStrength", strength);
    // Along the ground, away from the sun, a figure's shadow reaches its height times this.
    const Vector3 travel = frame.sun.direction;
    const float level = std::sqrt(travel.x * travel.x + travel.z * travel.z);
    // Under a sun straight overhead there is no direction to normalise, so any will do: the reach
    // it is multiplied by is almost 0.
    const Vector2 away = level > 1e-4f ? Vector2{travel.x / level, travel.z / level} : Vector2{1, 0};
    // A sun 45 degrees up reaches one height along the ground. At 20 degrees it would be 2.75
    // heights, which is cut to 2.5.
    blob->Set("uSunAway", away * std::min(level / std::max(-travel.y, 1e-3f), MaxBlobReach));
    blob->Set("uStageShadowMatrix", frame.stageShadows ? frame.stage.toTexture : OutsideShadowMaps());
    blob->Set("uStageShadowMap", static_cast<int>(StageShadowTextureUnit));
    glActiveTexture(GL_TEXTURE0 + StageShadowTextureUnit);
    glBindTexture(GL_TEXTURE_2D, stageMap.Texture());
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Blobs are tested against the ground but leave no depth, so overlapping ones do not cut into
    // each other and the sky test is unaffected.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // What is drawn keeps (1 - a) of itself; the alpha channel is left alone.
    glBlendFuncSeparate(GL_ZERO, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    glBindVertexArray(blobVertexArray.Name());
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(blobStaging.size()));
    ++stats.drawCalls;
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
}

// The lowest pixel row that can see sky: the horizon at the lower of the picture's two sides,
// less a margin for hills. 0 when the camera is rolled over or looks straight up or down.
int SceneRenderer::SkyFloor(const Frame& frame) const
{
    const Vector3 forward = frame.cameraForward;
    const Vector3 right = frame.cameraRotation * Vector3::Right();
    const Vector3 up = frame.cameraRotation * Vector3::Up();
    const float tanX = frame.tanHalfY * frame.aspect;
    // Covers a camera that is upside down or close to vertical, and keeps the division below away
    // from zero.
    if (up.y < 0.05f) return 0;
    // Starting at the top edge means a horizon above the picture still leaves the top 7.5 percent
    // to the sky, which is half the margin.
    float lowest = 1;
    for (float side : {-1.0f, 1.0f}) {
        // Screen y (-1 to 1) where the view direction at this side is level.
        const float y = -(forward.y + right.y * side * tanX) / (up.y * frame.tanHalfY);
        lowest = std::min(lowest, y);
    }
    const float margin = 0.15f;   // hills and mountains reach above the horizon
    // From the -1 to 1 range to pixel rows. A level camera has its horizon at 0, so (0 - 0.15 + 1)
    // * 0.5 is 0.425, row 459 of 1080.
    const float row = (lowest - margin + 1) * 0.5f * static_cast<float>(frame.height);
    return std::clamp(static_cast<int>(row), 0, frame.height);
}

void SceneRenderer::SetSkyUniforms(ShaderProgram& program, const Frame& frame)
{
    program.Use();
    // Scaled so that forward plus x times right plus y times up is the view direction at screen
    // point x, y, both from -1 to 1.
    program.Set("uRight", frame.cameraRotation * Vector3::Right() * (frame.tanHalfY * frame.aspect));
    program.Set("uUp", frame.cameraRotation * Vector3::Up() * frame.tanHalfY);
    program.Set("uForward", frame.cameraForward);
    program.Set("uZenith", frame.sun.zenith);
    program.Set("uHorizon", frame.sun.horizon);
    program.Set("uGround", frame.sun.ground);
    program.Set("uSunColor", frame.sun.color);
    program.Set("uLightDirection", frame.sun.direction);
}

// Runs after the opaque pass so that the depth test rejects sky behind the scene. A coarse grid is
// drawn first, then a small box holding the sun's disc over it.
void SceneRenderer::SkyPass(const Frame& frame)
{
    // Below the horizon the ground covers the picture; the sky there would only be depth-tested away.
    const int floor = SkyFloor(frame);
    // A picture without height ends here, before the division by the height further down.
    if (floor >= frame.height) return;
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, floor, frame.width, frame.height - floor);
    // Less-or-equal lets a sky at the far depth pass where the buffer still holds the 1 it was
    // cleared to.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    // The sky draws read no vertex attributes, but core profiles still want a vertex array bound.
    glBindVertexArray(emptyVertexArray.Name());
    SkyView view;
    view.forward = frame.cameraForward;
    view.right = frame.cameraRotation * Vector3::Right();
    view.up = frame.cameraRotation * Vector3::Up();
    view.tanHalfX = frame.tanHalfY * frame.aspect;
    view.tanHalfY = frame.tanHalfY;
    // The scissor's lower edge in screen units: row 459 of 1080 becomes -0.15, so the grid spans
    // just the rows that are kept.
    const float bottom = static_cast<float>(floor) / static_cast<float>(frame.height) * 2 - 1;

    SetSkyUniforms(sky, frame);
    const std::array<float, SkyGridRows + 1> rows = SkyRowLines(view, bottom);
    glUniform1fv(sky.Location("uRows"), static_cast<GLsizei>(rows.size()), rows.data());
    // Two triangles, six vertices, for each cell of the grid.
    glDrawArrays(GL_TRIANGLES, 0, SkyGridColumns * SkyGridRows * 6);
    ++stats.drawCalls;

    // The light's direction is the way it travels, so the disc lies the opposite way. No box means
    // no second draw.
    if (const std::optional<ScreenBox> box = SunDiscBox(view, -frame.sun.direction, bottom)) {
        SetSkyUniforms(sun, frame);
        const float corners[4] = {box->left, box->bottom, box->right, box->top};
        sun.Set("uBox", corners);
        sun.Set("uSunDisc", Vector2{SunDiscOuterCos, SunDiscInnerCos});
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        ++stats.drawCalls;
    }
    // Must be off again, or the transparent pass and the next frame's clear would be cut to the
    // sky's rows.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
}

// Draws the runs in the far-to-near order StageInstances gave them, tested against the opaque
// depths but writing none, so a near surface cannot block one drawn after it.
void SceneRenderer::TransparentPass(Frame& frame)
{
    if (transparentRuns.empty()) return;
    glEnable(GL_BLEND);
    // Alpha is blended with factors of its own, so coverage builds up in the target instead of
    // being multiplied by itself.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glCullFace(GL_BACK);
    BindShadowMaps(frame);
    ShaderProgram* current = nullptr;
    for (const TransparentRun& run : transparentRuns) {
        const Material& material = *run.batch->material;
        ShaderProgram& program = Lit(material.water ? Water : Plain, false, frame.moverShadows);
        if (!program) break;
        // Depth order can make water and plain surfaces alternate, so the frame's uniforms are set
        // again at each change of program.
        if (&program != current) SetFrameUniforms(program, frame);
        current = &program;
        SetMaterial(program, material);
        // OpaquePass may have left this at 1 in the plain program, which is shared with split
        // ground.
        program.Set("uStageBaked", 0.0f);
        DrawInstances(*run.batch, run.batch->flat ? MeshForm::Flat : MeshForm::AsIs, instanceBuffer.Name(), run.first,
                      run.count);
        stats.triangles += run.count * run.batch->indexCount / 3;
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

} // namespace gw
