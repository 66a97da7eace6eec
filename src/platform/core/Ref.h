#pragma once
// Weak handle to scene content (a game object or a component). Empty once its target is destroyed;
// cheap to copy, compare, hash and order. Game code holds scene content only through these.

#include <cstddef>
#include <functional>
#include <type_traits>

#include "platform/core/Assert.h"
#include "platform/core/Object.h"

namespace gw {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target)
    {
        if (target) id = static_cast<const Object*>(target)->Id();
    }
    Ref(T& target) : Ref(&target) {}
    template <class U>
        requires(std::is_base_of_v<T, U> && !std::is_same_v<T, U>)
    Ref(const Ref<U>& other) : id(other.id) {}

    // Copies made while a subtree is cloned point at the clone's content (see CloneRemap).
    Ref(const Ref& other) : id(other.id) { Remap(); }
    Ref& operator=(const Ref& other)
    {
        id = other.id;
        Remap();
        return *this;
    }

    // nullptr once the target is destroyed.
    T* Get() const { return static_cast<T*>(detail::ObjectTable::Instance().Resolve(id)); }
    T* operator->() const
    {
        T* target = Get();
        GW_ASSERT(target, "dereferenced an empty Ref; test it (or call Get()) first");
        return target;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return Get() != nullptr; }

    // Identity comparison: two Refs to the same (possibly destroyed) target are equal.
    bool operator==(const Ref& other) const { return id == other.id; }
    auto operator<=>(const Ref& other) const { return id <=> other.id; }
    ObjectId Id() const { return id; }
    void Reset() { id = {}; }

private:
    template <class>
    friend class Ref;
    void Remap()
    {
        if (detail::activeCloneRemap) detail::activeCloneRemap->Apply(id);
    }
    ObjectId id;
};

} // namespace gw

template <class T>
struct std::hash<gw::Ref<T>> {
    std::size_t operator()(const gw::Ref<T>& r) const noexcept
    {
        const gw::ObjectId id = r.Id();
        return std::hash<std::uint64_t>{}((std::uint64_t{id.slot} << 32) | id.generation);
    }
};
