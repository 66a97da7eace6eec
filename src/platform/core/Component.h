#pragma once
// A piece of behaviour or data on a game object. Components are cloned by copy construction, so
// their fields are their designer values; runtime state that must not be copied (engine handles,
// physics bodies) needs its own copy constructor.

#include <memory>

#include "platform/core/Object.h"

namespace gw {

class GameObject;
class Scene;
class Transform;

class Component : public Object {
public:
    ~Component() override = default;

    GameObject& gameObject() const { return *owner; }
    Transform& transform() const;
    Scene& scene() const;

    // Transforms are always enabled; for every other component a disabled one is skipped by the
    // engine (no hooks, no collisions, not drawn).
    bool IsEnabled() const { return enabled; }
    void SetEnabled(bool value);
    // Enabled and on an object that is active in the hierarchy.
    bool IsActiveAndEnabled() const { return effectiveActive; }
    bool IsDestroyed() const { return destroyed; }

    template <class T>
    T* GetComponent() const;

protected:
    Component() = default;
    Component(const Component& other) : Object(other), enabled(other.enabled), cloner(other.cloner) {}
    Component& operator=(const Component&) = delete;

    // Engine-side notifications for platform components (colliders, audio sources, cameras) that
    // must register with or leave a service. Called when IsActiveAndEnabled() changes and, for an
    // active component, once more as inactive when it is destroyed. Game code uses the hooks of
    // Behaviour instead.
    virtual void OnBecameActive() {}
    virtual void OnBecameInactive() {}

private:
    friend class GameObject;
    friend class Scene;
    using Cloner = std::unique_ptr<Component> (*)(const Component&);

    void RefreshEffectiveActive();

    GameObject* owner = nullptr;
    bool enabled = true;
    bool effectiveActive = false;
    bool destroyed = false;
    Cloner cloner = nullptr;
};

} // namespace gw
