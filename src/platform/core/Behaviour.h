#pragma once
// A component with game hooks. Order of a behaviour's life (see Scene for the frame order):
//   Awake        once, when its object first becomes active in the hierarchy (even if disabled)
//   Start        once, at the start of the first frame after Awake in which it is active and
//                enabled; so whoever clones a template, configures the clone and activates it is
//                seen configured
//   FixedUpdate  once per fixed step, Update once per frame, both from the frame after Start
//   OnTrigger*   after each physics step, for contacts of this object's colliders
// Inactive objects and disabled behaviours get no hooks; destroyed ones get none from the moment
// of destruction.

#include "platform/core/Component.h"

namespace gw {

class Collider;

class Behaviour : public Component {
public:
    bool HasStarted() const { return started; }

protected:
    Behaviour() = default;
    Behaviour(const Behaviour& other) : Component(other) {}

    virtual void Awake() {}
    virtual void Start() {}
    virtual void Update(float /*deltaSeconds*/) {}
    virtual void FixedUpdate(float /*deltaSeconds*/) {}
    // `other` is the collider of the other object; it stays valid for the duration of the hook.
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}

private:
    friend class Scene;
    bool awoken = false;
    bool started = false;
    bool queuedForStart = false;
};

} // namespace gw
