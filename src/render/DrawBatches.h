#pragma once
// What the scene asks to be drawn this frame, grouped by (mesh, submesh, material): each group is
// one instanced draw, so the number of draws follows the kinds of things on the field, not their
// count. Plain CPU work; no GL here, so it is tested without a context.
//
// Collect walks the hierarchy from the roots once, composing world matrices on the way down
// (parents before children), and takes every MeshRenderer that is enabled on an active object.
// Canvas branches are skipped: they are the canvas renderer's.

#include <cstdint>
#include <limits>
#include <memory>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene3d/Material.h"
#include "platform/scene3d/Mesh.h"
#include "render/ViewVolume.h"

namespace gw {

class AnimationPlayer;
class BlobShadow;
class Component;
class FigureStandIn;
class GameObject;
class MeshRenderer;
class Scene;

struct DrawBatch {
    // Held while the batch lives, so the addresses in its key are never reused by another mesh.
    std::shared_ptr<const Mesh> mesh;
    std::shared_ptr<const Material> material;   // never null: renderers without one get the default
    std::uint32_t subMesh = 0;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    std::vector<Matrix4x4> instances;           // local to world, this frame
    int idleFrames = 0;                         // frames in a row without instances
    // Drawn from the mesh's flat copy (MeshCache): the material asks for it or the mesh has no normals.
    bool flat = false;
    // The mesh is a far-away stand-in: its pixels are few, so it is lit without per-pixel work.
    bool standIn = false;
    // From renderers marked MeshRenderer::stationary: their shadow is in the stage's map.
    bool stationary = false;
    // From renderers beneath a BlobShadow: the blob is their shadow, and they cast none.
    bool blobbed = false;
    // Of the stationary ones (DrawBatches::Stationary): the last poses' hash, in how many frames
    // in a row they changed, and whether they keep changing (from the start when one of its
    // renderers is marked MeshRenderer::restless).
    std::size_t poseHash = 0;
    int movedFrames = 0;
    bool restless = false;

    bool Transparent() const { return material->transparent || material->water; }
};

// A BlobShadow as drawn this frame: at `feet`, its sizes in world metres.
struct GroundBlob {
    Vector3 feet;
    float radius = 0;
    float height = 0;
};

// Where meshes with a coarse stand-in (Mesh::coarse) switch to it: farther than `beyondMeters`
// from `eye`, measured to the centre of their world box. A stand-in's own stand-in takes over at
// `stepFactor` times that distance, and so on down the chain. A FigureStandIn takes over from
// its object and everything beneath it where its own box is as far as its `steps` links of
// stand-ins would be. By default nothing switches.
struct FarDetail {
    Vector3 eye;
    float beyondMeters = std::numeric_limits<float>::infinity();
    float stepFactor = 2;
};

class DrawBatches {
public:
    // A batch unused for this many frames is dropped, releasing its mesh.
    static constexpr int MaxIdleFrames = 120;

    // Renderers whose world box lies outside `volume` are left out (by default nothing is); far
    // ones are drawn with their meshes' stand-ins. The nearest clip player above each figure is
    // told whether its pose is seen (AnimationPlayer::SetPoseSeen): not where the figure stands in.
    void Collect(const Scene& scene, const ViewVolume& volume = {}, const FarDetail& far = {});

    // Batches with at least one instance this frame, in a stable order (the order they first
    // appeared).
    const std::vector<DrawBatch*>& Active() const { return seen.active; }
    std::size_t InstanceCount() const { return seen.instanceCount; }
    // The blob shadows that may be seen, in the order their objects were walked.
    const std::vector<GroundBlob>& Blobs() const { return blobs; }
    // Every stationary renderer on an active object, seen or not and at full detail, shadowless
    // ones too (the ground that receives the shadows): what the stage's shadow map is drawn from.
    const std::vector<DrawBatch*>& Stationary() const { return stage.active; }
    // Changes whenever anything in Stationary() does: a mesh, a material, a count, or a pose of
    // a batch that is not restless (see DrawBatch::restless).
    std::size_t StationarySignature() const { return stationarySignature; }
    // The white material of renderers that name none.
    static const std::shared_ptr<const Material>& DefaultMaterial();

private:
    struct Key {
        const Mesh* mesh;
        const Material* material;
        std::uint32_t subMesh;
        bool stationary;
        bool blobbed;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    // Batches by key, kept while they are in use.
    struct Grouping {
        std::unordered_map<Key, std::unique_ptr<DrawBatch>, KeyHash> batches;
        std::vector<DrawBatch*> order;    // every batch, in the order it was made
        std::vector<DrawBatch*> active;
        std::size_t instanceCount = 0;

        void Begin();
        DrawBatch& Add(const std::shared_ptr<const Mesh>& mesh, std::uint32_t subMesh,
                 const std::shared_ptr<const Material>& material, const Matrix4x4& localToWorld, bool standIn,
                 bool stationary, bool blobbed);
        void Retire();
    };

    // What Walk does with a component, by its exact class (the classes it looks for are final).
    enum class Role : std::uint8_t { Other, Canvas, Blob, Renderer, Figure, Player };
    // Comparing type_info objects may compare their names, and Walk asks for every component on
    // the field, so each class's role is worked out once and then found by the address of its
    // type_info: a small open-addressed table, grown before it is half full.
    struct RoleSlot {
        const std::type_info* type = nullptr;
        Role role = Role::Other;
    };
    Role RoleOf(const Component& part);
    void Remember(const RoleSlot& entry);

    void Walk(const GameObject& object, const Matrix4x4& parentToWorld, bool blobbed, AnimationPlayer* player);
    void AddStationary(const MeshRenderer& renderer, const Matrix4x4& localToWorld);
    void AddBlob(const BlobShadow& blob, const Matrix4x4& localToWorld);
    // Whether the figure is far enough to stand in for its object's branch; if so, adds it when
    // it may be seen.
    bool AddFigure(const FigureStandIn& figure, const Matrix4x4& localToWorld, bool blobbed);
    void SignStationary();

    Grouping seen;     // what the camera may see, at the detail it is drawn
    Grouping stage;    // stationary renderers, whether seen or not
    std::vector<GroundBlob> blobs;
    std::size_t stationarySignature = 0;
    std::vector<RoleSlot> roles = std::vector<RoleSlot>(64);
    std::size_t roleCount = 0;
    const ViewVolume* view = nullptr;   // during Collect only
    Vector3 eye;
    float coarseBeyond2 = 0;            // squared
    float coarseStep2 = 4;              // squared
};

} // namespace gw
