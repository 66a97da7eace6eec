#include "units/Bow.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "powers/TerrainT.h"
#include "units/BaseWarrior.h"

namespace gw {

void Bow::SetWarriorType(BaseWarrior& shooter)
{
    baseWarrior = shooter;
    hasShooter = true;
    shooterType = shooter.warriorType;
    shooterHit = shooter.hit;
}

void Bow::OnTriggerEnter(Collider& other)
{
    GameObject& touched = other.gameObject();
    // Side and blow are read from the shooter now; an arrow that outlived its shooter's object uses
    // what it was given at the release.
    const BaseWarrior* shooter = baseWarrior.Get();
    BaseWarrior* unit = touched.GetComponent<BaseWarrior>();
    if (unit && (shooter || hasShooter) && unit->warriorType != (shooter ? shooter->warriorType : shooterType)) {
        unit->Demage(shooter ? shooter->hit : shooterHit);
        scene().Destroy(gameObject());
        return;
    }
    if (touched.GetComponent<TerrainT>()) {
        // Stays where it touched the ground, still able to hurt, until its 3 s are over.
        if (Rigidbody* body = gameObject().GetComponentInChildren<Rigidbody>()) body->SetVelocity(Vector3::Zero());
    }
}

} // namespace gw
