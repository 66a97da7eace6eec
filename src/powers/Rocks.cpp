// The rocks power of level 12: the boulders on the slopes roll down across the orcs' path.
#include "battle/CanvasUI.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "powers/RockWater.h"
#include "units/BaseWarrior.h"

namespace gw {

namespace {
constexpr float BoulderDamage = 500;   // an archer takes three times as much
} // namespace

void CanvasUI::Rocks()
{
    // No level test: away from level 12 the list is empty.
    for (const Ref<RockWater>& rock : rockClones) {
        RockWater* boulder = rock.Get();
        if (!boulder) continue;
        if (Rigidbody* body = boulder->Body()) body->isKinematic = false;
    }
}

Rigidbody* RockWater::Body()
{
    if (!rigidbody) rigidbody = GetComponent<Rigidbody>();
    return rigidbody.Get();
}

void RockWater::Start()
{
    rigidbody = GetComponent<Rigidbody>();
}

void RockWater::OnTriggerEnter(Collider& other)
{
    const Rigidbody* body = Body();
    if (!body || body->isKinematic) return;
    if (BaseWarrior* unit = other.gameObject().GetComponent<BaseWarrior>()) unit->Demage(BoulderDamage);
}

} // namespace gw
