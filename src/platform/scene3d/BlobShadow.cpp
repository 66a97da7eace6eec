#include "platform/scene3d/BlobShadow.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Bounds.h"
#include "platform/core/GameObject.h"
#include "platform/scene3d/MeshRenderer.h"

namespace gw {

namespace {

// Under a high sun a figure's shadow is about as large as its body seen from above; arms and
// weapons reach beyond that only in thin parts.
constexpr float BodyShare = 0.8f;
constexpr float Smallest = 0.25f;

void Reach(const GameObject& object, const Matrix4x4& toFigure, Bounds& footprint)
{
    for (const MeshRenderer* renderer : object.GetComponents<MeshRenderer>()) {
        if (!renderer->mesh || renderer->mesh->bounds.IsEmpty()) continue;
        // Ground marks and other shadowless parts do not widen the shadow.
        bool casts = renderer->materials.empty();
        for (const auto& material : renderer->materials) casts = casts || !material || material->castsShadows;
        if (!casts) continue;
        const Bounds box = renderer->mesh->bounds.Transformed(toFigure);
        footprint.Encapsulate(box.min);
        footprint.Encapsulate(box.max);
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        const GameObject& child = *object.Child(i);
        const Transform& t = child.transform();
        Reach(child, toFigure * Matrix4x4::TRS(t.LocalPosition(), t.LocalRotation(), t.LocalScale()), footprint);
    }
}

} // namespace

BlobShadow& BlobShadow::FitTo(GameObject& figure)
{
    BlobShadow* blob = figure.GetComponent<BlobShadow>();
    if (!blob) blob = &figure.AddComponent<BlobShadow>();
    Bounds footprint;
    Reach(figure, Matrix4x4::Identity(), footprint);
    if (footprint.IsEmpty()) return *blob;
    // Centred on the feet, so as far as the farther side reaches; of the two axes the shorter,
    // as a spear or a horse's length reaches far along one of them only.
    const float across = std::max(std::fabs(footprint.min.x), std::fabs(footprint.max.x));
    const float along = std::max(std::fabs(footprint.min.z), std::fabs(footprint.max.z));
    blob->radius = std::max(std::min(across, along) * BodyShare, Smallest);
    blob->height = std::max(footprint.max.y, 0.0f);
    return *blob;
}

} // namespace gw
