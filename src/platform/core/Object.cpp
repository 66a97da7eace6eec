/*
 * Hands out slots with generations and ends them again. Reserve picks a slot, Bind attaches the
 * content, and Retire raises the generation and puts the slot up for reuse. CloneRemap gathers
 * pairs of ids, which Seal must sort before Apply can look them up.
 */
#include "platform/core/Object.h"

#include <algorithm>

#include "platform/core/Assert.h"

namespace gw::detail {

thread_local const CloneRemap* activeCloneRemap = nullptr;

ObjectTable::ObjectTable()
{
    slots.resize(1);   // slot 0 stays empty so a zeroed id never resolves
}

ObjectId ObjectTable::Reserve()
{
    std::uint32_t slot;
    if (!freeSlots.empty()) {
        slot = freeSlots.back();
        freeSlots.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(slots.size());
        slots.push_back({});
    }
    ++live;
    // Until Bind runs, this id resolves to null.
    return {slot, slots[slot].generation};
}

ObjectId ObjectTable::Register(Object* object)
{
    const ObjectId id = Reserve();
    Bind(id, object);
    return id;
}

void ObjectTable::Bind(ObjectId id, Object* object)
{
    GW_ASSERT(id.slot < slots.size() && slots[id.slot].generation == id.generation,
              "binding content to a slot that was not reserved for it");
    slots[id.slot].object = object;
}

void ObjectTable::Retire(ObjectId id)
{
    if (id.slot == 0 || id.slot >= slots.size()) return;
    Slot& s = slots[id.slot];
    // A second Retire of the same id stops here, because the first raised the generation;
    // otherwise the slot would enter freeSlots twice and go to two owners.
    if (s.generation != id.generation) return;
    s.object = nullptr;
    if (++s.generation == 0) s.generation = 1;   // 0 would match an empty Ref's generation
    freeSlots.push_back(id.slot);
    --live;
}

void CloneRemap::Add(ObjectId from, ObjectId to)
{
    pairs.emplace_back(from, to);
    sealed = false;
}

void CloneRemap::Seal()
{
    std::sort(pairs.begin(), pairs.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    sealed = true;
}

void CloneRemap::Apply(ObjectId& id) const
{
    GW_ASSERT(sealed, "CloneRemap used before Seal()");
    auto it = std::lower_bound(pairs.begin(), pairs.end(), id,
                               [](const auto& pair, ObjectId key) { return pair.first < key; });
    // Ids without a pair stay as they are.
    if (it != pairs.end() && it->first == id) id = it->second;
}

} // namespace gw::detail
