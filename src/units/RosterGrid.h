#pragma once
// The units of one roster filed by where they stand in the ground plane, for the nearest-opponent
// searches: a search looks at the cells around the seeker, nearest first, and stops where no unit
// further out could be nearer than the best one found. Nothing is polled: the grid listens to its
// members' transforms and re-files only those that moved since the last search, and it files the
// roster anew whenever the roster itself changed (units joined or left, in any order).
//
// A member with a parent moves with its parent, unheard: such members are looked at by every search.
// Members with a walk order are listed apart, in roster order, as the searches must ask each of
// them, wherever it stands. Orders are given before a unit joins its roster; one given later is
// picked up at the member's next move.
//
// A small roster is not filed in cells at all: its searches walk it in roster order, reading where
// each member stands from one flat list instead of from the unit's object and transform.

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "units/TargetScan.h"

namespace gw {

class BaseWarrior;

class RosterGrid {
public:
    RosterGrid() = default;
    // A copy starts empty and files its own roster at its first search.
    RosterGrid(const RosterGrid&) {}
    RosterGrid& operator=(const RosterGrid&) = delete;
    ~RosterGrid() { Clear(); }

    // Rosters smaller than this are walked in roster order: the rings cost more than they spare.
    static constexpr std::size_t CellsFromMembers = 64;

    // Up to date with `roster` and its members' positions.
    template <class Unit>
    void Sync(const std::vector<Ref<Unit>>& roster)
    {
        if (!SameRoster(roster)) {
            Rebuild(roster);
        } else {
            Refile();
        }
    }

    // A member: the unit, its place in the roster and whether it follows a walk order.
    struct Member final : MoveListener {
        RosterGrid* grid = nullptr;
        ObjectId id;
        BaseWarrior* unit = nullptr;   // valid while `id` resolves
        int index = 0;                 // in the roster and in `members`
        int cell = -1;                 // -1: not filed (gone, or parented: looked at always)
        int slot = 0;                  // in its cell's list
        bool walker = false;           // in `walkers`
        bool dirty = false;
        void Moved(Transform&) override;
    };

    // Members with a walk order, in roster order.
    const std::vector<int>& Walkers() const { return walkers; }
    const Member& At(int index) const { return members[static_cast<std::size_t>(index)]; }
    // The live unit of a member, or null.
    static BaseWarrior* Live(const Member& member)
    {
        return detail::ObjectTable::Instance().Resolve(member.id) ? member.unit : nullptr;
    }

    // A walk in roster order of a roster smaller than CellsFromMembers: SyncInOrder, then Next from
    // index 0 on, and after each member it stops at, Next from the one after it.
    template <class Unit>
    void SyncInOrder(const std::vector<Ref<Unit>>& roster)
    {
        if (inCells || roster.size() != ids.size()) {
            Rebuild(roster);
        } else {
            Refile();
        }
    }
    // The index of the first member from `index` on that the walk must look at: one whose position
    // is not heard here, or one that stands at a squared distance from `from` below `squared` (so
    // that it may be nearer than the best so far); roster.size() when there is none. The roster is compared as
    // it is walked: where it differs, the members before stand where they stood, the roster is
    // filed anew, and the walk looks at the first member that differed.
    template <class Unit>
    std::size_t Next(const std::vector<Ref<Unit>>& roster, std::size_t index, Vector3 from, float squared)
    {
        // Plain locals, so that the loop keeps them in registers.
        const Ref<Unit>* entry = roster.data();
        const std::size_t count = roster.size();
        const ObjectId* known = ids.data();
        const Place* place = places.data();
        for (; index < count; ++index) {
            if (!(entry[index].Id() == known[index])) {
                Rebuild(roster);
                return index;
            }
            const Place& p = place[index];
            if (!p.heard) return index;
            const Vector3 offset = p.at - from;
            if (!(targets::SquaredLength(offset) >= squared)) return index;
        }
        return count;
    }
    // Where a member stands, to the bit its transform's, or null when it is not heard here (the
    // member is parented, or gone, or its transform tells someone else).
    const Vector3* HeardAt(std::size_t index) const
    {
        const Place& p = places[index];
        return p.heard ? &p.at : nullptr;
    }

    // Calls visit(member, at) for the members that may lie within `bound()` of `from` in the ground
    // plane, nearest cells first: every unfiled member first (`at` null), then ring after ring of
    // cells while the nearest point of the next ring is not beyond bound(), which visit may lower as
    // it goes. For a filed member `at` is where it stands now, to the bit its transform's.
    template <class Visit, class Bound>
    void ForEachNear(Vector3 from, Visit&& visit, Bound&& bound) const;

private:
    static constexpr float CellMeters = 4;

    template <class Unit>
    bool SameRoster(const std::vector<Ref<Unit>>& roster) const
    {
        if (roster.size() != ids.size()) return false;
        for (std::size_t i = 0; i < ids.size(); ++i) {
            if (!(roster[i].Id() == ids[i])) return false;
        }
        return true;
    }
    template <class Unit>
    void Rebuild(const std::vector<Ref<Unit>>& roster)
    {
        std::vector<ObjectId> fresh;
        fresh.reserve(roster.size());
        for (const Ref<Unit>& entry : roster) fresh.push_back(entry.Id());
        Refill(std::move(fresh));
    }
    void Refill(std::vector<ObjectId> fresh);
    void Refile();
    void Clear();
    static bool Hears(const Member& member, const BaseWarrior& unit);
    void File(Member& member);
    void Unfile(Member& member);
    bool CellOf(Vector3 position, int& cell) const;   // false outside the extent
    void Lay();                                       // extent and cells anew for every member

    std::vector<ObjectId> ids;     // the roster as last filed
    std::vector<Member> members;   // never reallocated while listening
    // Where each member stood at its last move, by roster index: apart from the members, so that a
    // walk in roster order reads one small record per member.
    struct Place {
        Vector3 at;                // the member's local position, while it is heard
        bool heard = false;        // a live, unparented member whose moves reach this grid
    };
    std::vector<Place> places;
    bool inCells = false;
    std::vector<int> walkers;
    std::vector<int> unfiled;      // parented members
    std::vector<int> dirtyList;
    // Cells over the extent [x0, x0 + width) x [z0, z0 + depth), in cells, row by row along x.
    struct Entry {
        Vector3 at;                // the member's local position, as of its last move
        int index = 0;
    };
    std::vector<std::vector<Entry>> cells;
    int x0 = 0, z0 = 0, width = 0, depth = 0;
    int filed = 0;                 // members in cells
};

template <class Visit, class Bound>
void RosterGrid::ForEachNear(Vector3 from, Visit&& visit, Bound&& bound) const
{
    for (int index : unfiled) visit(members[static_cast<std::size_t>(index)], nullptr);
    if (cells.empty()) return;
    const float fx = from.x / CellMeters, fz = from.z / CellMeters;
    if (!(std::fabs(fx) < 1e6f && std::fabs(fz) < 1e6f)) {
        // A seeker off any field: every filed member, one by one.
        for (const std::vector<Entry>& cell : cells) {
            for (const Entry& entry : cell) visit(members[static_cast<std::size_t>(entry.index)], &entry.at);
        }
        return;
    }
    const int cx = static_cast<int>(std::floor(fx)), cz = static_cast<int>(std::floor(fz));
    int left = filed;   // filed members not yet visited
    for (int ring = 0; left > 0; ++ring) {
        if (ring > 0) {
            // Nothing in this ring is nearer than the edge of the square of the rings inside it; a
            // little less, for the rounding of the distances compared with it.
            const float inner = static_cast<float>(ring - 1);
            const float gap = CellMeters * std::min(std::min(fx - (static_cast<float>(cx) - inner),
                                                             static_cast<float>(cx) + inner + 1 - fx),
                                                    std::min(fz - (static_cast<float>(cz) - inner),
                                                             static_cast<float>(cz) + inner + 1 - fz));
            if (gap * 0.999f - 1e-3f > bound()) return;
            if (8 * ring > left) {
                // Few members left for many cells: the ones outside the square, one by one.
                for (const Member& member : members) {
                    if (member.cell < 0) continue;
                    const int x = member.cell % width + x0, z = member.cell / width + z0;
                    if (std::abs(x - cx) >= ring || std::abs(z - cz) >= ring) {
                        visit(member, &cells[static_cast<std::size_t>(member.cell)][static_cast<std::size_t>(member.slot)].at);
                    }
                }
                return;
            }
        }
        for (int x = std::max(cx - ring, x0); x <= std::min(cx + ring, x0 + width - 1); ++x) {
            const bool edgeColumn = x == cx - ring || x == cx + ring;
            for (int z = cz - ring; z <= cz + ring; z += edgeColumn ? 1 : 2 * ring) {
                if (z >= z0 && z < z0 + depth) {
                    const std::vector<Entry>& cell = cells[static_cast<std::size_t>((z - z0) * width + (x - x0))];
                    left -= static_cast<int>(cell.size());
                    for (const Entry& entry : cell) visit(members[static_cast<std::size_t>(entry.index)], &entry.at);
                }
                if (ring == 0) break;
            }
        }
    }
}

} // namespace gw
