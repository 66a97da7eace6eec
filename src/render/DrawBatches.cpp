#include "render/DrawBatches.h"

#include <functional>
#include <typeinfo>

#include "platform/canvas/Canvas.h"
#include "platform/core/GameObject.h"
#include "platform/core/HashMix.h"
#include "platform/core/Scene.h"
#include "platform/scene3d/MeshRenderer.h"

namespace gw {

std::size_t DrawBatches::KeyHash::operator()(const Key& k) const
{
    return HashMix().Add(k.mesh).Add(k.material).Add(k.subMesh).Value();
}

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
    coarseBeyond2 = far.beyondMeters * far.beyondMeters;
    coarseStep2 = std::max(far.stepFactor * far.stepFactor, 1.0f);
    for (DrawBatch* batch : order) batch->instances.clear();
    for (const GameObject* root : scene.Roots()) Walk(*root, Matrix4x4::Identity());
    Retire();
}

void DrawBatches::Walk(const GameObject& object, const Matrix4x4& parentToWorld)
{
    if (!object.ActiveInHierarchy()) return;
    const Transform& t = object.transform();
    const Matrix4x4 toWorld = parentToWorld * Matrix4x4::TRS(t.LocalPosition(), t.LocalRotation(), t.LocalScale());
    for (const auto& component : object.Components()) {
        // Exact type tests: both classes are final, and this runs for every component on the field.
        const Component& part = *component;
        const std::type_info& type = typeid(part);
        if (type == typeid(Canvas)) return;
        if (type != typeid(MeshRenderer)) continue;
        const auto& renderer = static_cast<const MeshRenderer&>(*component);
        if (!renderer.IsActiveAndEnabled() || !renderer.mesh || renderer.mesh->indices.empty()) continue;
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
            Add(mesh, static_cast<std::uint32_t>(i), named ? renderer.materials[i] : DefaultMaterial(), toWorld,
                chosen != &renderer.mesh);
        }
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i) Walk(*object.Child(i), toWorld);
}

void DrawBatches::Add(const std::shared_ptr<const Mesh>& mesh, std::uint32_t subMesh,
                      const std::shared_ptr<const Material>& material, const Matrix4x4& localToWorld, bool standIn)
{
    // One look-up that finds or makes the entry, and `order` holds only what the map owns.
    auto [it, fresh] = batches.try_emplace(Key{mesh.get(), material.get(), subMesh});
    if (fresh) {
        it->second = std::make_unique<DrawBatch>();
        DrawBatch& batch = *it->second;
        batch.mesh = mesh;
        batch.material = material;
        batch.subMesh = subMesh;
        batch.standIn = standIn;
        batch.flat = material->flatShaded || mesh->normals.size() != mesh->positions.size();
        if (mesh->subMeshes.empty()) {
            batch.indexCount = static_cast<std::uint32_t>(mesh->indices.size());
        } else {
            const SubMesh& part = mesh->subMeshes[subMesh];
            // A submesh reaching past the indices is drawn as far as they go.
            const auto total = static_cast<std::uint32_t>(mesh->indices.size());
            batch.firstIndex = std::min(part.firstIndex, total);
            batch.indexCount = std::min(part.indexCount, total - batch.firstIndex);
        }
        order.push_back(&batch);
    }
    it->second->instances.push_back(localToWorld);
}

void DrawBatches::Retire()
{
    active.clear();
    instanceCount = 0;
    std::vector<DrawBatch*> kept;
    kept.reserve(order.size());
    for (DrawBatch* batch : order) {
        if (!batch->instances.empty()) {
            batch->idleFrames = 0;
            if (batch->indexCount > 0) active.push_back(batch);
            instanceCount += batch->instances.size();
            kept.push_back(batch);
        } else if (++batch->idleFrames <= MaxIdleFrames) {
            kept.push_back(batch);
        } else {
            batches.erase(Key{batch->mesh.get(), batch->material.get(), batch->subMesh});
        }
    }
    order.swap(kept);
}

} // namespace gw
