/*
 * Hands every contact to both of its sides, each on its own object and on the object its body
 * moves. The sides are looked up again before each delivery, because a hook may destroy what the
 * next one would reach.
 */
#include "platform/physics/TriggerDispatch.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/Rigidbody.h"

namespace gw {

void DispatchTriggerContacts(Scene& scene, const std::vector<ContactEvent>& contacts)
{
    auto deliverTo = [&scene](const Ref<GameObject>& target, const Ref<Collider>& other, ContactEvent::Kind kind) {
        GameObject* object = target.Get();
        if (!object) return;
        const TriggerHook hook = kind == ContactEvent::Kind::Enter ? TriggerHook::Enter : TriggerHook::Exit;
        scene.DeliverTrigger(*object, hook, [&other] { return other.Get(); });
    };
    auto deliver = [&](const Ref<Collider>& receiver, const Ref<Collider>& other, ContactEvent::Kind kind) {
        Collider* self = receiver.Get();
        if (!self) return;
        // Both targets are held as Refs before the first delivery, whose hooks may destroy the
        // collider, its body or the driven object.
        const Ref<GameObject> own(self->gameObject());
        Ref<GameObject> moved;
        // A body that drives the collider's own object adds no second target, so no object gets
        // one contact twice.
        if (Rigidbody* body = self->AttachedRigidbody(); body && &body->DrivenObject() != &self->gameObject()) {
            moved = Ref<GameObject>(body->DrivenObject());
        }
        deliverTo(own, other, kind);
        if (moved) deliverTo(moved, other, kind);
    };
    for (const ContactEvent& contact : contacts) {
        if (!contact.first || !contact.second) continue;
        deliver(contact.first, contact.second, contact.kind);
        deliver(contact.second, contact.first, contact.kind);
    }
}

} // namespace gw
