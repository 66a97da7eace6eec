/*
 * Sorts the renderers of a scene into batches that can each be drawn with one instanced call.
 * Collect empties the instance lists of two groupings, walks the hierarchy to refill them, retires
 * batches that went unused, and then hashes the stationary ones. One grouping holds what may be in
 * view at the detail its distance calls for, the other holds stationary renderers at full detail
 * before any view test. Batches outlive the frame, so a steady scene reuses its entries and their
 * storage.
 */
#include "render/DrawBatches.h"

#include <algorithm>
#include <functional>
#include <typeinfo>

#include "platform/animation/Animation.h"
#include "platform/animation/Animator.h"
#include "platform/canvas/Canvas.h"
#include "platform/core/GameObject.h"
#include "platform/core/HashMix.h"
#include "platform/core/Scene.h"
#include "platform/scene3d/BlobShadow.h"
#include "platform/scene3d/FigureStandIn.h"
#include "platform/scene3d/MeshRenderer.h"

namespace gw {

// Must cover fields that operator== compares and nothing else, or equal keys could land in
// different buckets.
std::size_t DrawBatches::KeyHash::operator()(const Key& k) const
{
    return HashMix().Add(k.mesh).Add(k.material).Add(k.subMesh).Add(k.stationary).Add(k.blobbed).Value();
}

// Batches are keyed by the material's address, so sharing this one object lets renderers without a
// material fall into the same batch.
const std::shared_ptr<const Material>& DrawBatches::DefaultMaterial()
{
    static const std::shared_ptr<const Material> white = [] {
        auto m = std::make_shared<Material>();
        m->name = "default";
        return std::shared_ptr<const Material>(std::move(m));
    }();
    return white;
}

void DrawBatches::Collect(const Scene& scene, const ViewVolume& volume, const FarDetail& far)
{
    view = &volume;
    eye = far.eye;
    // Distances are compared squared to spare the roots. With 30 metres and a factor of 2 the
    // limits are 900, 3600, 14400 and so on; the default infinity stays infinite when squared, so
    // no finite distance reaches it.
    coarseBeyond2 = far.beyondMeters * far.beyondMeters;
    // A factor below 1 would make the limits shrink along the chain, so it counts as 1.
    coarseStep2 = std::max(far.stepFactor * far.stepFactor, 1.0f);
    seen.Begin();
    stage.Begin();
    stationarySignature = 0;
    blobs.clear();
    for (const GameObject* root : scene.Roots()) Walk(*root, Matrix4x4::Identity(), false, nullptr);
    seen.Retire();
    stage.Retire();
    // Needs the list of active batches that Retire has just built.
    SignStationary();
}

void DrawBatches::AddStationary(const MeshRenderer& renderer, const Matrix4x4& toWorld)
{
    // A mesh without submeshes is handled as a single part that spans its whole index list.
    const std::size_t subMeshes = std::max<std::size_t>(1, renderer.mesh->subMeshes.size());
    for (std::size_t i = 0; i < subMeshes; ++i) {
        if (!renderer.mesh->subMeshes.empty() && renderer.mesh->subMeshes[i].indexCount == 0) continue;
        const bool named = i < renderer.materials.size() && renderer.materials[i];
        DrawBatch& batch = stage.Add(renderer.mesh, static_cast<std::uint32_t>(i),
                                     named ? renderer.materials[i] : DefaultMaterial(), toWorld, false, true, false);
        // One restless renderer makes the whole batch restless, and it stays so for as long as the
        // batch lives.
        batch.restless = batch.restless || renderer.restless;
    }
}

// A batch whose poses change two frames running is restless (a waving banner, a flickering
// flame): from then on only its meshes and count make the signature, and its shadow stays as it
// was drawn, as the eye does not follow a banner's shadow. Once moved, as when placed on the
// ground, a batch changes the signature once. Renderers known to stir (MeshRenderer::restless)
// make their batch restless from its first frame, so they never cost the stage a second map.
void DrawBatches::SignStationary()
{
    HashMix signature;
    for (DrawBatch* batch : stage.active) {
        HashMix poses;
        for (const Matrix4x4& m : batch->instances) {
            for (float f : m.m) poses.Add(f);
        }
        // A new batch has the pose hash 0, so its first frame normally counts as one change. If it
        // then stands still the count returns to 0; if it moves again at once the count reaches 2
        // and the batch is restless.
        batch->movedFrames = poses.Value() == batch->poseHash ? 0 : batch->movedFrames + 1;
        batch->poseHash = poses.Value();
        if (batch->movedFrames >= 2) batch->restless = true;
        signature.Add(batch->mesh.get()).Add(batch->material.get()).Add(batch->subMesh).Add(batch->instances.size());
        if (!batch->restless) signature.Add(batch->poseHash);
    }
    stationarySignature = signature.Value();
}

void DrawBatches::AddBlob(const BlobShadow& blob, const Matrix4x4& toWorld)
{
    const Vector3 feet = toWorld.MultiplyPoint3x4(Vector3::Zero());
    // The object's world scale is read off its transformed axes, the right one for the radius and
    // the up one for the height.
    const float radius = blob.radius * toWorld.MultiplyVector(Vector3::Right()).Magnitude();
    const float height = blob.height * toWorld.MultiplyVector(Vector3::Up()).Magnitude();
    // The figure itself, as far up as it stands: its shadow falls from there.
    const Vector3 corner{radius, 0, radius};
    if (!view->MayContain(Bounds::FromMinMax(feet - corner, feet + corner + Vector3{0, height, 0}))) return;
    blobs.push_back({feet, radius, height});
}

bool DrawBatches::AddFigure(const FigureStandIn& figure, const Matrix4x4& toWorld, bool blobbed)
{
    const std::shared_ptr<const Mesh>& mesh = figure.mesh;
    // False tells Walk to go on into the branch in full detail; true tells it to stop there, even
    // when the figure is out of view and nothing was added.
    if (!mesh || mesh->indices.empty()) return false;
    const Bounds worldBox = mesh->bounds.Transformed(toWorld);
    float beyond2 = coarseBeyond2;
    // One link uses the first limit and each further link multiplies it once: with 900 and 4,
    // three steps give 14400, which is 120 metres.
    for (int step = 1; step < figure.steps; ++step) beyond2 *= coarseStep2;
    // Written as a negated comparison so that a distance that is not a number also keeps the full
    // detail.
    if (!((worldBox.Center() - eye).SqrMagnitude() >= beyond2)) return false;
    if (!view->MayContain(worldBox)) return true;
    const std::size_t subMeshes = std::max<std::size_t>(1, mesh->subMeshes.size());
    for (std::size_t i = 0; i < subMeshes; ++i) {
        if (!mesh->subMeshes.empty() && mesh->subMeshes[i].indexCount == 0) continue;
        const bool named = i < figure.materials.size() && figure.materials[i];
        seen.Add(mesh, static_cast<std::uint32_t>(i), named ? figure.materials[i] : DefaultMaterial(), toWorld, true,
                 false, blobbed);
    }
    return true;
}

DrawBatches::Role DrawBatches::RoleOf(const Component& part)
{
    const std::type_info* type = &typeid(part);
    // The table's size is a power of two, 64 and then doubled, so the mask does the work of a
    // remainder.
    const std::size_t mask = roles.size() - 1;
    std::size_t slot = std::hash<const void*>()(type) >> 3 & mask;
    // The search ends because the table is never full: an empty slot means this class has not been
    // met yet.
    for (; roles[slot].type; slot = (slot + 1) & mask) {
        if (roles[slot].type == type) return roles[slot].role;
    }
    Role role = Role::Other;
    // Exact types are compared, so a class derived from one of these would get the role Other.
    if (*type == typeid(Canvas)) {
        role = Role::Canvas;
    } else if (*type == typeid(BlobShadow)) {
        role = Role::Blob;
    } else if (*type == typeid(MeshRenderer)) {
        role = Role::Renderer;
    } else if (*type == typeid(FigureStandIn)) {
        role = Role::Figure;
    } else if (*type == typeid(Animation) || *type == typeid(Animator)) {
        role = Role::Player;
    }
    // With 64 slots the 33rd class makes the table grow to 128 before it is stored.
    if (2 * (roleCount + 1) > roles.size()) {
        std::vector<RoleSlot> known(roles.size() * 2);
        known.swap(roles);
        roleCount = 0;
        // A slot depends on the mask, so old entries are placed anew rather than copied across.
        for (const RoleSlot& entry : known) {
            if (entry.type) Remember(entry);
        }
    }
    Remember({type, role});
    return role;
}

// Takes the first empty slot from the entry's home position. The caller makes sure that there is
// room and that the class is not in the table yet.
void DrawBatches::Remember(const RoleSlot& entry)
{
    const std::size_t mask = roles.size() - 1;
    std::size_t slot = std::hash<const void*>()(entry.type) >> 3 & mask;
    while (roles[slot].type) slot = (slot + 1) & mask;
    roles[slot] = entry;
    ++roleCount;
}

// Both blobbed and player are passed by value, so what an object sets reaches its own branch and
// not its siblings.
void DrawBatches::Walk(const GameObject& object, const Matrix4x4& parentToWorld, bool blobbed, AnimationPlayer* player)
{
    if (!object.ActiveInHierarchy()) return;
    const Transform& t = object.transform();
    const Matrix4x4 toWorld = parentToWorld * Matrix4x4::TRS(t.LocalPosition(), t.LocalRotation(), t.LocalScale());
    bool rendered = false;
    const FigureStandIn* figure = nullptr;
    // This first pass looks at every component before anything is drawn, because a blob or a
    // figure may come after the renderer it affects.
    for (const auto& component : object.Components()) {
        const Component& part = *component;
        const Role role = RoleOf(part);
        if (role == Role::Canvas) return;
        rendered |= role == Role::Renderer;
        if (role == Role::Blob && part.IsActiveAndEnabled()) {
            AddBlob(static_cast<const BlobShadow&>(part), toWorld);
            blobbed = true;
        }
        if (role == Role::Figure) figure = static_cast<const FigureStandIn*>(&part);
        // Replaces the player handed down from above, so a figure further down reports to the
        // nearest enabled one.
        if (role == Role::Player && part.IsActiveAndEnabled()) player = static_cast<AnimationPlayer*>(component.get());
    }
    if (figure) {
        const bool standsIn = figure->IsActiveAndEnabled() && AddFigure(*figure, toWorld, blobbed);
        // Told before the early return, so the player hears of both cases: pose seen and pose
        // replaced.
        if (player) player->SetPoseSeen(!standsIn);
        if (standsIn) return;
    }
    for (const auto& component : object.Components()) {
        if (!rendered) break;
        const Component& part = *component;
        if (RoleOf(part) != Role::Renderer) continue;
        const auto& renderer = static_cast<const MeshRenderer&>(*component);
        if (!renderer.IsActiveAndEnabled() || !renderer.mesh || renderer.mesh->indices.empty()) continue;
        // Comes before the view test because something outside the view can still cast a shadow
        // into it.
        if (renderer.stationary) AddStationary(renderer, toWorld);
        const Bounds worldBox = renderer.mesh->bounds.Transformed(toWorld);
        if (!view->MayContain(worldBox)) continue;
        const std::shared_ptr<const Mesh>* chosen = &renderer.mesh;
        const float distance2 = (worldBox.Center() - eye).SqrMagnitude();
        for (float beyond2 = coarseBeyond2; (*chosen)->coarse && distance2 >= beyond2; beyond2 *= coarseStep2) {
            chosen = &(*chosen)->coarse;
        }
        const std::shared_ptr<const Mesh>& mesh = *chosen;
        if (mesh->indices.empty()) continue;   // a stand-in that hides its part this far away
        const std::size_t subMeshes = std::max<std::size_t>(1, mesh->subMeshes.size());
        for (std::size_t i = 0; i < subMeshes; ++i) {
            // Stand-ins leave the slots of the materials they do without empty.
            if (!mesh->subMeshes.empty() && mesh->subMeshes[i].indexCount == 0) continue;
            const bool named = i < renderer.materials.size() && renderer.materials[i];
            seen.Add(mesh, static_cast<std::uint32_t>(i), named ? renderer.materials[i] : DefaultMaterial(), toWorld,
                     chosen != &renderer.mesh, renderer.stationary, blobbed);
        }
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i) Walk(*object.Child(i), toWorld, blobbed, player);
}

void DrawBatches::Grouping::Begin()
{
    // Only the instances are emptied; the batches stay, and the vectors keep their capacity.
    for (DrawBatch* batch : order) batch->instances.clear();
}

DrawBatch& DrawBatches::Grouping::Add(const std::shared_ptr<const Mesh>& mesh, std::uint32_t subMesh,
                                      const std::shared_ptr<const Material>& material, const Matrix4x4& localToWorld,
                                      bool standIn, bool stationary, bool blobbed)
{
    // One look-up that finds or makes the entry, and `order` holds only what the map owns.
    auto [it, fresh] = batches.try_emplace(Key{mesh.get(), material.get(), subMesh, stationary, blobbed});
    if (fresh) {
        it->second = std::make_unique<DrawBatch>();
        DrawBatch& batch = *it->second;
        batch.mesh = mesh;
        batch.material = material;
        batch.subMesh = subMesh;
        batch.standIn = standIn;
        batch.stationary = stationary;
        batch.blobbed = blobbed;
        batch.flat = material->flatShaded || mesh->normals.size() != mesh->positions.size();
        if (mesh->subMeshes.empty()) {
            batch.indexCount = static_cast<std::uint32_t>(mesh->indices.size());
        } else {
            const SubMesh& part = mesh->subMeshes[subMesh];
            // A submesh reaching past the indices is drawn as far as they go.
            const auto total = static_cast<std::uint32_t>(mesh->indices.size());
            // With 90 indices, a part that starts at 60 and asks for 60 gets 30. A start of 100
            // becomes 90 and leaves 0, so the subtraction cannot wrap around.
            batch.firstIndex = std::min(part.firstIndex, total);
            batch.indexCount = std::min(part.indexCount, total - batch.firstIndex);
        }
        // The batch is allocated on its own, so this pointer stays good when the map rehashes.
        order.push_back(&batch);
    }
    it->second->instances.push_back(localToWorld);
    return *it->second;
}

void DrawBatches::Grouping::Retire()
{
    active.clear();
    instanceCount = 0;
    std::vector<DrawBatch*> kept;
    kept.reserve(order.size());
    for (DrawBatch* batch : order) {
        if (!batch->instances.empty()) {
            batch->idleFrames = 0;
            // A batch without indices is kept while in use but not offered for drawing, though its
            // instances still count in the total.
            if (batch->indexCount > 0) active.push_back(batch);
            instanceCount += batch->instances.size();
            kept.push_back(batch);
        } else if (++batch->idleFrames <= MaxIdleFrames) {
            kept.push_back(batch);
        } else {
            // The key is built as a separate value first, since erasing destroys the batch it is
            // read from. The pointer is left out of the kept list, which then replaces the old
            // order.
            batches.erase(Key{batch->mesh.get(), batch->material.get(), batch->subMesh, batch->stationary, batch->blobbed});
        }
    }
    order.swap(kept);
}

} // namespace gw
