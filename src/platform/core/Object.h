#pragma once
// Identity of scene content. Every game object and component owns one slot of a process-wide table;
// a Ref is a slot number plus the generation the slot had when the Ref was made. Destroying the
// content bumps the generation at once, so every Ref to it reads as empty and none can dangle, even
// after its memory is freed or the slot is reused.
//
// The table belongs to the main thread: scene content and Refs are never touched from other threads.

#include <cstdint>
#include <vector>

namespace gw {

class Scene;

struct ObjectId {
    std::uint32_t slot = 0;              // 0 is never a live slot
    std::uint32_t generation = 0;
    constexpr bool operator==(const ObjectId&) const = default;
    constexpr auto operator<=>(const ObjectId&) const = default;
};

class Object {
public:
    virtual ~Object() = default;
    ObjectId Id() const { return id; }

protected:
    Object() = default;
    // A copy is new content: it gets its own identity from the scene, never the original's.
    Object(const Object&) {}
    Object& operator=(const Object&) { return *this; }

private:
    friend class Scene;
    friend class GameObject;
    ObjectId id;
};

namespace detail {

class ObjectTable {
public:
    // Defined here so that Ref::Get() inlines it: the unit searches resolve a Ref per roster entry,
    // tens of thousands per tick.
    static ObjectTable& Instance()
    {
        static ObjectTable table;
        return table;
    }

    ObjectId Register(Object* object);
    // A slot whose identity is known before its content exists (cloning needs the new identities
    // before it copies the references that point at them).
    ObjectId Reserve();
    void Bind(ObjectId id, Object* object);
    // Ends the identity: Refs to it read as empty from now on and the slot may be reused.
    void Retire(ObjectId id);

    Object* Resolve(ObjectId id) const
    {
        if (id.slot == 0 || id.slot >= slots.size()) return nullptr;
        const Slot& s = slots[id.slot];
        return s.generation == id.generation ? s.object : nullptr;
    }
    std::size_t LiveCount() const { return live; }

private:
    ObjectTable();
    struct Slot {
        Object* object = nullptr;
        std::uint32_t generation = 1;
    };
    std::vector<Slot> slots;
    std::vector<std::uint32_t> freeSlots;
    std::size_t live = 0;
};

// While a subtree is being cloned, references copied with it are redirected from the original's
// content to the copy's. Set only inside Scene::Instantiate.
class CloneRemap {
public:
    void Add(ObjectId from, ObjectId to);
    void Apply(ObjectId& id) const;
    bool Empty() const { return pairs.empty(); }

private:
    std::vector<std::pair<ObjectId, ObjectId>> pairs;   // sorted by `from` once Seal() ran
    friend class gw::Scene;
    void Seal();
    bool sealed = false;
};

extern thread_local const CloneRemap* activeCloneRemap;

} // namespace detail
} // namespace gw
