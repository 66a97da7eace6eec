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
#include <cstdint>
#include <cstring>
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
    void SyncInOrder(const std::vector<Ref<Unit>>& roster, Vector3 from)
    {
        if (inCells || !SameRoster(roster)) {
            Rebuild(roster);
        } else {
            Refile();
        }
        Measure(from);
    }
    // The index of the first member from `index` on that the walk must look at: one whose position
    // is not heard here, or one that stands at a squared distance from the walk's `from` below
    // `squared` (so that it may be nearer than the best so far); the roster's size when there is
    // none.
    std::size_t Next(std::size_t index, float squared) const
    {
        // Plain locals, so that the loop keeps them in registers.
        const unsigned char* heard = placeHeard.data();
        const float* measured = squares.data();
        const std::size_t count = squares.size();
        for (; index < count; ++index) {
            if (!heard[index] || !(measured[index] >= squared)) return index;
        }
        return count;
    }
    // Where a member stands, to the bit its transform's; false when it is not heard here (the
    // member is parented, or gone, or its transform tells someone else).
    bool HeardAt(std::size_t index, Vector3& at) const
    {
        if (!placeHeard[index]) return false;
        at = {placeX[index], placeY[index], placeZ[index]};
        return true;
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
        // An identity is two words without padding, equal exactly when its eight bytes are: one
        // comparison a member, for a check that runs at every search.
        // (memcpy, not std::bit_cast: the web toolchain's library has no bit_cast yet.)
        const auto bits = [](ObjectId id) {
            static_assert(sizeof(ObjectId) == sizeof(std::uint64_t));
            std::uint64_t word;
            std::memcpy(&word, &id, sizeof word);
            return word;
        };
        for (std::size_t i = 0; i < ids.size(); ++i) {
            if (bits(roster[i].Id()) != bits(ids[i])) return false;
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

    // The squared distances of every member's place from `from`, coordinate by coordinate as
    // targets::SquaredLength takes them, in one pass the compiler can run several lanes wide.
    void Measure(Vector3 from);
    void SetPlace(std::size_t index, Vector3 at, bool heard);

    std::vector<ObjectId> ids;     // the roster as last filed
    std::vector<Member> members;   // never reallocated while listening
    // Where each member stood at its last move, by roster index and one array per coordinate:
    // apart from the members, so that a walk in roster order reads a few floats per member. A
    // member's place holds its local position while it is heard: live, unparented, and its moves
    // reach this grid.
    std::vector<float> placeX, placeY, placeZ;
    std::vector<unsigned char> placeHeard;
    std::vector<float> squares;    // by Measure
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
