// The fire power of level 4: the cubes of `fires` burn both sides once a second.
#include "battle/CanvasUI.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/scene3d/MeshRenderer.h"
#include "powers/CubeFire.h"
#include "units/EnemyWarrior.h"
#include "units/Warrior.h"

namespace gw {

namespace {

constexpr float BurnDamage = 50;          // an archer takes three times as much
constexpr double BurnIntervalSeconds = 1; // plus the latest pause

template <class Unit>
void Burn(const std::vector<Ref<Unit>>& roster, float damage, float xl, float xr, float zt, float zb)
{
    for (const Ref<Unit>& ref : roster) {
        Unit* unit = ref.Get();
        if (!unit || unit->energy <= 0) continue;
        const Vector3 p = unit->transform().Position();
        if (p.x >= xl && p.x <= xr && p.z >= zt && p.z <= zb) unit->Demage(damage);
    }
}

} // namespace

void CanvasUI::Fire()
{
    if (GameObject* flames = fires.Get()) flames->SetActive(true);
}

void CanvasUI::FireDamage(float damage, float xl, float xr, float zt, float zb)
{
    Burn(listWarrior, damage, xl, xr, zt, zb);
    Burn(listEnemyWarrior, damage, xl, xr, zt, zb);
}

void CubeFire::Start()
{
    // The size of the renderer's box, laid around the cube's own position rather than the box's
    // centre; a cube without a renderer burns only the point it stands on.
    const MeshRenderer* renderer = GetComponent<MeshRenderer>();
    const Vector3 p = transform().Position();
    const Vector3 size = renderer ? renderer->WorldBounds().Size() : Vector3::Zero();
    xr = p.x + size.x / 2;
    xl = p.x - size.x / 2;
    zb = p.z + size.z / 2;
    zt = p.z - size.z / 2;
}

void CubeFire::Update(float /*deltaSeconds*/)
{
    CanvasUI* ui = canvasUI.Get();
    if (!ui || ui->IsPause()) return;
    const double now = scene().GetClock().Now();
    if (previousTime && now - *previousTime < ui->PauseTime() + BurnIntervalSeconds) return;
    ui->FireDamage(BurnDamage, xl, xr, zt, zb);
    previousTime = now;
}

} // namespace gw
