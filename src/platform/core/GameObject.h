#pragma once
// A node of the scene: name, layer, active flag, parent and children, a Transform and components.
// Created, cloned and destroyed only through its Scene, which owns it.

#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace gw {

namespace layers {
constexpr int Default = 0;
constexpr int IgnoreRaycast = 2;   // raycasts pass through colliders on this layer
} // namespace layers

namespace detail {

// `component` as a T, or null: what dynamic_cast gives. An object whose type is final can only be
// of that very type, so its own type decides with one comparison instead of the walk over the
// class hierarchy; the lookups by type run for every press, contact and unit tick.
template <class T>
T* ComponentAs(Component* component)
{
    if constexpr (std::is_final_v<T>) {
        return component && typeid(*component) == typeid(T) ? static_cast<T*>(component) : nullptr;
    } else {
        return dynamic_cast<T*>(component);
    }
}

} // namespace detail

class GameObject final : public Object {
public:
    ~GameObject() override;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    std::string name;
    int layer = layers::Default;

    Scene& scene() const { return *owner; }
    Transform& transform() const { return *transformComponent; }

    bool ActiveSelf() const { return activeSelf; }
    // This object's flag and all its parents'.
    bool ActiveInHierarchy() const { return activeInHierarchy; }
    // Activating may run Awake hooks at once, for this object and its children.
    void SetActive(bool value);
    // Destroyed objects read as such until their memory is freed at the end of the frame.
    bool IsDestroyed() const { return destroyed; }

    GameObject* Parent() const { return parent; }
    // A copy, so the caller may destroy or move children while walking it.
    std::vector<GameObject*> Children() const { return children; }
    std::size_t ChildCount() const { return children.size(); }
    GameObject* Child(std::size_t index) const { return index < children.size() ? children[index] : nullptr; }
    // First direct child of that name, or a '/'-separated path of names; nullptr when absent.
    GameObject* FindChild(const std::string& path) const;
    // nullptr makes it a root. With `worldPositionStays` the world pose is kept.
    void SetParent(GameObject* newParent, bool worldPositionStays = true);
    bool IsChildOf(const GameObject& ancestor) const;

    template <class T, class... Args>
    T& AddComponent(Args&&... args);

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // This object and its descendants, depth first; inactive ones only on request.
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    // This object or the nearest ancestor that has one.
    template <class T>
    T* GetComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

private:
    friend class Scene;
    friend class Component;
    explicit GameObject(Scene& scene);

    template <class T>
    static std::unique_ptr<Component> CloneAs(const Component& original)
    {
        return std::make_unique<T>(static_cast<const T&>(original));
    }
    void AttachComponent(std::unique_ptr<Component> component);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const;

    Scene* owner;
    GameObject* parent = nullptr;
    std::vector<GameObject*> children;
    std::vector<std::unique_ptr<Component>> components;   // [0] is the Transform
    Transform* transformComponent = nullptr;
    bool activeSelf = true;
    bool activeInHierarchy = false;
    bool destroyed = false;
};

template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args)
{
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
    static_assert(!std::is_same_v<T, Transform>, "every object already has its Transform");
    static_assert(std::is_copy_constructible_v<T>, "components are cloned by copy construction");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& result = *component;
    static_cast<Component&>(result).cloner = &CloneAs<T>;
    AttachComponent(std::move(component));
    return result;
}

template <class T>
T* GameObject::GetComponent() const
{
    if constexpr (std::is_same_v<T, Transform>) {
        return transformComponent;
    } else {
        for (const auto& c : components) {
            if (auto* typed = detail::ComponentAs<T>(c.get()); typed && !c->IsDestroyed()) return typed;
        }
        return nullptr;
    }
}

template <class T>
std::vector<T*> GameObject::GetComponents() const
{
    std::vector<T*> out;
    for (const auto& c : components) {
        if (auto* typed = detail::ComponentAs<T>(c.get()); typed && !c->IsDestroyed()) out.push_back(typed);
    }
    return out;
}

template <class T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive) const
{
    if (!includeInactive && !activeInHierarchy) return;
    for (const auto& c : components) {
        if (auto* typed = detail::ComponentAs<T>(c.get()); typed && !c->IsDestroyed()) out.push_back(typed);
    }
    for (const GameObject* child : children) child->CollectInChildren(out, includeInactive);
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const
{
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const
{
    if (!includeInactive && !activeInHierarchy) return nullptr;
    if (T* own = GetComponent<T>()) return own;
    for (const GameObject* child : children) {
        if (T* found = child->GetComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
}

template <class T>
T* GameObject::GetComponentInParent() const
{
    for (const GameObject* o = this; o; o = o->parent) {
        if (T* found = o->GetComponent<T>()) return found;
    }
    return nullptr;
}

template <class T>
T* Component::GetComponent() const
{
    return owner->GetComponent<T>();
}

inline Transform& Component::transform() const
{
    return owner->transform();
}

} // namespace gw
