#include "content/PlacementAids.h"

#include "content/Terrain.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace gw {

std::string ObjectPath(const GameObject& object)
{
    std::string path = object.name;
    for (const GameObject* o = object.Parent(); o; o = o->Parent()) path = o->name + "/" + path;
    return path;
}

PlacementFault ApplyPlacementAids(Scene& scene)
{
    const std::vector<Terrain*> terrains = scene.FindObjectsOfType<Terrain>(true);
    for (PlaceOnTerrain* place : scene.FindObjectsOfType<PlaceOnTerrain>(true)) {
        Transform& t = place->transform();
        const Vector3 p = t.Position();
        const Terrain* ground = place->terrain.Get();
        for (std::size_t i = 0; !ground && i < terrains.size(); ++i) {
            if (terrains[i]->Covers(p)) ground = terrains[i];
        }
        if (!ground) return {&place->gameObject(), "PlaceOnTerrain: no terrain under it"};
        t.SetPosition({p.x, ground->WorldHeightAt(p) + place->offsetMeters, p.z});
    }
    for (AimAt* aim : scene.FindObjectsOfType<AimAt>(true)) {
        Transform& t = aim->transform();
        Vector3 goal = aim->point;
        if (const GameObject* target = aim->target.Get()) {
            goal = target->transform().Position();
        } else if (const GameObject* parent = aim->gameObject().Parent()) {
            goal = parent->transform().TransformPoint(aim->point);
        }
        const Vector3 direction = goal - t.Position();
        if (direction.SqrMagnitude() < 1e-6f) return {&aim->gameObject(), "AimAt: it stands on its target"};
        t.SetRotation(Quaternion::LookRotation(direction));
    }
    return {};
}

} // namespace gw
