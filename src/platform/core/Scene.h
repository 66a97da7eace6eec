#pragma once
// Owner of every game object of one scene, and the runner of their hooks.
//
// Frame phases, called by the Engine in this order (see Engine.h):
//   StartPending   Start of behaviours that awoke before this frame and are active and enabled
//   FixedUpdate    per fixed step, followed by the physics step and its trigger hooks
//   Update         once per frame
//   RunDelayedDestroys, then FlushDestroyed: memory of destroyed objects is freed here only
// Within a phase, behaviours run in the order they started, and an object's components in the order
// they were added. Behaviours that awake during a frame start at the beginning of the next one.
// All of it runs on the main thread; nothing here may be called from a hook of another thread.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Clock.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Ref.h"
#include "platform/core/Services.h"
#include "platform/core/Time.h"

namespace gw {

class Collider;

enum class TriggerHook { Enter, Exit };

class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // A new active object with only a Transform; with a parent it joins that parent's children.
    GameObject& CreateObject(std::string name = "GameObject", GameObject* parent = nullptr);

    // Deep copy of `original` and its children with every component's values. References inside
    // the copied subtree point to the copies; references outside it are kept. The copy keeps the
    // original's active flag and world pose, and becomes a child of `parent` (a root when null).
    // An active copy awakes before this returns.
    GameObject& Instantiate(const GameObject& original, GameObject* parent = nullptr);
    // Same, returning the copy's counterpart of a component of the original's root.
    template <class T>
    T& Instantiate(const T& originalComponent, GameObject* parent = nullptr);

    // Takes effect at once for the game: the object and its children get no more hooks and every
    // Ref to them reads as empty. Memory is freed at the end of the frame. With a delay, all of
    // that happens once `delaySeconds` of game time have passed. Destroying twice is harmless.
    void Destroy(GameObject& object, double delaySeconds = 0);
    void Destroy(GameObject* object, double delaySeconds = 0);

    // Every live component of type T in the scene, in scene order (the order objects were made).
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    // First live active object of that name, or nullptr.
    GameObject* Find(const std::string& name) const;
    std::size_t ObjectCount() const;
    // Live objects without a parent, in scene order.
    std::vector<GameObject*> Roots() const;

    // Frame phases; see the top of this file. Tests may call them one by one.
    void StartPending();
    void FixedUpdate(float deltaSeconds);
    // Trigger hooks, run by the physics world after its step: OnTriggerEnter or OnTriggerExit on
    // each awake, active behaviour of `target`, in component order. `other` is asked again before
    // each one and the delivery ends when it answers nullptr or a hook destroys `target`.
    void DeliverTrigger(GameObject& target, TriggerHook hook, const std::function<Collider*()>& other);
    void Update(float deltaSeconds);
    void RunDelayedDestroys();
    void FlushDestroyed();
    // One whole frame without physics, fixed steps or clock: StartPending, Update of `deltaSeconds`
    // with the game time advanced, the delayed destroys and the flush. For tests of the scene alone.
    void RunFrame(float deltaSeconds);

    Time time;
    Random random;
    Services services;
    // The clock that game timers read. A virtual clock until SetClock() is called.
    Clock& GetClock() const { return *clock; }
    void SetClock(Clock& newClock);
    double StartClockTime() const { return clockStart; }

private:
    friend class GameObject;
    friend class Component;

    struct DelayedDestroy {
        Ref<GameObject> target;
        double dueTime;   // game time (Time::time)
    };

    GameObject& NewObject(std::string name);
    void OnComponentAttached(Component& component);
    // Recomputes activeInHierarchy below `root` and runs the notifications and Awake hooks that
    // the change calls for, after every flag is up to date.
    void RefreshActivation(GameObject& root);
    void DestroyNow(GameObject& object);
    void Awaken(Behaviour& behaviour);
    void Clear();

    std::vector<std::unique_ptr<GameObject>> objects;   // scene order; freed in FlushDestroyed
    std::vector<Behaviour*> waitingForStart;
    std::vector<Behaviour*> ticking;                    // started behaviours, in start order
    std::vector<DelayedDestroy> delayedDestroys;
    bool anyDestroyed = false;
    VirtualClock defaultClock;
    Clock* clock = &defaultClock;
    double clockStart = 0;
};

template <class T>
T& Scene::Instantiate(const T& originalComponent, GameObject* parent)
{
    const GameObject& original = originalComponent.gameObject();
    std::size_t index = 0;
    for (const auto& c : original.Components()) {
        if (c.get() == &originalComponent) break;
        ++index;
    }
    GameObject& copy = Instantiate(original, parent);
    return static_cast<T&>(*copy.Components()[index]);
}

template <class T>
std::vector<T*> Scene::FindObjectsOfType(bool includeInactive) const
{
    std::vector<T*> out;
    for (const auto& o : objects) {
        if (o->IsDestroyed() || (!includeInactive && !o->ActiveInHierarchy())) continue;
        for (const auto& c : o->Components()) {
            if (auto* typed = dynamic_cast<T*>(c.get()); typed && !c->IsDestroyed()) out.push_back(typed);
        }
    }
    return out;
}

template <class T>
T* Scene::FindObjectOfType(bool includeInactive) const
{
    for (const auto& o : objects) {
        if (o->IsDestroyed() || (!includeInactive && !o->ActiveInHierarchy())) continue;
        for (const auto& c : o->Components()) {
            if (auto* typed = dynamic_cast<T*>(c.get()); typed && !c->IsDestroyed()) return typed;
        }
    }
    return nullptr;
}

} // namespace gw
