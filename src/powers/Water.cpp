// The water-fall power of level 8: the button's reveal and sending the mounted mage.
#include "battle/CanvasUI.h"
#include "platform/Button.h"
#include "platform/Scene.h"
#include "units/EnemyWarrior.h"
#include "units/MageWarrior.h"

namespace gw {

void CanvasUI::ControlDamage(Vector3 waterCenter)
{
    constexpr float NearWaterMeters = 30;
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
    clone.transform().SetPosition(original->transform().Position());
    clone.gameObject().SetActive(true);
}

} // namespace gw
