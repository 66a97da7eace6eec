// The water-fall power of level 8: the button's reveal, sending the mounted mage, and the water he
// lets loose.
#include <cmath>

#include "battle/CanvasUI.h"
#include "platform/canvas/Button.h"
#include "platform/core/Scene.h"
#include "powers/WaterTrap.h"
#include "units/EnemyWarrior.h"
#include "units/MageWarrior.h"
#include "units/Warrior.h"

namespace gw {

namespace {

constexpr float NearWaterMeters = 30;      // along z, for the reveal
constexpr float AreaHalfWidthX = 30;       // the water's area about its position, bounds excluded
constexpr float AreaHalfDepthZ = 20;
constexpr float HighestWetFeet = 1;        // units standing higher are spared; 1 itself is wet
constexpr float FullHeight = 3;
constexpr float RiseMetersPerSecond = 0.3f;
constexpr float RisingDamage = 0.1f;       // per tick, three times as much for an archer
constexpr float FullDamage = 30;

bool InWater(Vector3 p, Vector3 waterCenter)
{
    return std::fabs(p.x - waterCenter.x) < AreaHalfWidthX && std::fabs(p.z - waterCenter.z) < AreaHalfDepthZ &&
           p.y <= HighestWetFeet;
}

template <class Unit>
void Wet(const std::vector<Ref<Unit>>& roster, Vector3 waterCenter, float damage)
{
    for (const Ref<Unit>& ref : roster) {
        Unit* unit = ref.Get();
        if (unit && InWater(unit->transform().Position(), waterCenter)) unit->Demage(damage);
    }
}

} // namespace

void CanvasUI::ControlDamage(Vector3 waterCenter)
{
    int far = 0;
    for (const Ref<EnemyWarrior>& orc : listEnemyWarrior) {
        const EnemyWarrior* o = orc.Get();
        if (o && std::fabs(o->transform().Position().z - waterCenter.z) > NearWaterMeters) ++far;
    }
    Button* button = btWaterFall.Get();
    if (far == 0 && !isWaterFallClick && button && !button->gameObject().ActiveSelf()) {
        button->gameObject().SetActive(true);
    }
}

void CanvasUI::WaterFall()
{
    const MageWarrior* original = mountedMageWarrior.Get();
    if (!original) return;
    MageWarrior& clone = scene().Instantiate(*original);
    mageWarriorClone = clone;
    clone.transform().SetPositionAndRotation(original->transform().Position(), original->transform().Rotation());
    clone.gameObject().SetActive(true);
}

void CanvasUI::DamageAllWarrior(Vector3 waterCenter, float damage)
{
    // The living are the rosters: no energy test here.
    Wet(listEnemyWarrior, waterCenter, damage);
    Wet(listWarrior, waterCenter, damage);
}

void WaterTrap::Tick(float deltaSeconds)
{
    CanvasUI* ui = canvasUI.Get();
    Transform& t = transform();
    const float y = t.Position().y;
    if (y < FullHeight) {
        t.Translate(Vector3::Up() * (RiseMetersPerSecond * deltaSeconds), Space::Self);
        if (ui) ui->DamageAllWarrior(t.Position(), RisingDamage);
    } else if (y == FullHeight) {
        if (ui) ui->DamageAllWarrior(t.Position(), FullDamage);
    } else {
        // The step that crossed the top: settle at exactly full, with no damage this tick.
        Vector3 p = t.Position();
        p.y = FullHeight;
        t.SetPosition(p);
    }
}

} // namespace gw
