/*
 * Keeps a copy of where a roster's units stand and, from 64 members on, sorts them into square
 * ground cells. A unit's move only queues its member; the next sync re-files the queued ones, or
 * drops everything and refills when the roster differs. A member that walks out of the cell extent
 * causes a new extent to be laid and everyone to be filed again. A member's cell and slot must
 * match its entry in the cell lists, since removal and in-place updates go straight to that entry.
 */
#include "units/RosterGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/GameObject.h"
#include "units/BaseWarrior.h"

namespace gw {

void RosterGrid::Member::Moved(Transform&)
{
    // The flag keeps a member in the queue once, however often it moves between two searches.
    if (dirty) return;
    dirty = true;
    grid->dirtyList.push_back(index);
}

void RosterGrid::Clear()
{
    for (Member& member : members) {
        // Transforms hold raw pointers to these members, so they are detached before the list is
        // emptied. Live is asked first because the unit pointer dangles once its object is gone,
        // and a listener belonging to someone else is left in place.
        if (BaseWarrior* unit = Live(member); unit && unit->transform().GetMoveListener() == &member) {
            unit->transform().SetMoveListener(nullptr);
        }
    }
    members.clear();
    placeX.clear();
    placeY.clear();
    placeZ.clear();
    placeHeard.clear();
    squares.clear();
    ids.clear();
    walkers.clear();
    unfiled.clear();
    dirtyList.clear();
    cells.clear();
    width = depth = 0;
    filed = 0;
}

void RosterGrid::Refill(std::vector<ObjectId> fresh)
{
    Clear();
    ids = std::move(fresh);
    inCells = ids.size() >= CellsFromMembers;
    // Sized before the loop hands out member addresses as listeners; growing it later would leave
    // the transforms with dangling pointers.
    members.resize(ids.size());
    placeX.resize(ids.size());
    placeY.resize(ids.size());
    placeZ.resize(ids.size());
    placeHeard.resize(ids.size());
    for (std::size_t i = 0; i < ids.size(); ++i) {
        Member& member = members[i];
        member.grid = this;
        member.id = ids[i];
        member.index = static_cast<int>(i);
        member.unit = dynamic_cast<BaseWarrior*>(static_cast<Object*>(detail::ObjectTable::Instance().Resolve(ids[i])));
        if (!member.unit) continue;
        Transform& transform = member.unit->transform();
        // A transform has one listener and the first keeps it. A unit already heard by another
        // grid, or entered twice in this roster, gets a member that hears nothing and is therefore
        // looked at by every search.
        if (!transform.GetMoveListener()) transform.SetMoveListener(&member);
        if (member.unit->targetForWalk) {
            member.walker = true;
            walkers.push_back(member.index);
        }
    }
    Lay();
}

void RosterGrid::Lay()
{
    cells.clear();
    unfiled.clear();
    filed = 0;
    width = depth = 0;
    if (!inCells) {
        for (Member& member : members) File(member);
        return;
    }
    float lowX = std::numeric_limits<float>::max(), lowZ = lowX, highX = -lowX, highZ = -lowX;
    for (Member& member : members) {
        member.cell = -1;
        const BaseWarrior* unit = Live(member);
        if (!unit) continue;
        const Vector3 p = unit->transform().Position();
        lowX = std::min(lowX, p.x);
        highX = std::max(highX, p.x);
        lowZ = std::min(lowZ, p.z);
        highZ = std::max(highZ, p.z);
    }
    constexpr float Far = 1e6f;   // metres: beyond any field; the cell numbers stay small integers
    // Fails when no member is alive or one stands too far out. The cells then stay empty and File
    // puts every live member in the unfiled list.
    if (lowX <= highX && lowX > -Far && highX < Far && lowZ > -Far && highZ < Far) {
        // Some room around what stands now, so that units walking out of it rarely lay it anew.
        constexpr float Margin = 16 * CellMeters;
        // With units from x = 0 to 10, x0 is floor(-64 / 4) = -16 and width is 18 + 16 + 1 = 35
        // columns.
        x0 = static_cast<int>(std::floor((lowX - Margin) / CellMeters));
        z0 = static_cast<int>(std::floor((lowZ - Margin) / CellMeters));
        width = static_cast<int>(std::floor((highX + Margin) / CellMeters)) - x0 + 1;
        depth = static_cast<int>(std::floor((highZ + Margin) / CellMeters)) - z0 + 1;
        // Units strewn wider than this are looked at one by one.
        constexpr int MaxCells = 1 << 18;
        if (static_cast<long long>(width) * depth <= MaxCells) {
            cells.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(depth));
        } else {
            width = depth = 0;
        }
    }
    for (Member& member : members) File(member);
}

bool RosterGrid::CellOf(Vector3 position, int& cell) const
{
    const float fx = std::floor(position.x / CellMeters), fz = std::floor(position.z / CellMeters);
    // Compared as floats before the casts, since converting an out-of-range float to int is
    // undefined; the negated form also turns NaN away.
    if (!(fx >= static_cast<float>(x0) && fx < static_cast<float>(x0 + width) && fz >= static_cast<float>(z0) &&
          fz < static_cast<float>(z0 + depth))) {
        return false;
    }
    cell = (static_cast<int>(fz) - z0) * width + (static_cast<int>(fx) - x0);
    return true;
}

bool RosterGrid::Hears(const Member& member, const BaseWarrior& unit)
{
    return unit.transform().GetMoveListener() == &member && !unit.gameObject().Parent();
}

// In cell mode the member must be in no list yet, so Unfile or Lay comes first. A unit that is
// gone ends up in none.
void RosterGrid::File(Member& member)
{
    member.dirty = false;
    const auto index = static_cast<std::size_t>(member.index);
    placeHeard[index] = 0;
    const BaseWarrior* unit = Live(member);
    if (!unit) return;
    const Vector3 p = unit->transform().LocalPosition();
    const bool hears = Hears(member, *unit);
    SetPlace(index, p, hears);
    if (!inCells) return;
    // A member that does not tell us of its moves, or moves with a parent, is looked at always.
    const bool heard = hears && !cells.empty() && std::isfinite(p.x) && std::isfinite(p.z);
    int cell = -1;
    if (!heard) {
        unfiled.push_back(member.index);
    } else if (!CellOf(p, cell)) {
        // Cannot recurse without end: a heard member has no parent, so its local position is the
        // world position from which Lay took the new extent.
        Lay();   // walked out of the extent: files this member too
        return;
    } else {
        std::vector<Entry>& list = cells[static_cast<std::size_t>(cell)];
        member.slot = static_cast<int>(list.size());
        list.push_back({p, member.index});
        ++filed;
    }
    member.cell = heard ? cell : -1;
}

void RosterGrid::SetPlace(std::size_t index, Vector3 at, bool heard)
{
    placeX[index] = at.x;
    placeY[index] = at.y;
    placeZ[index] = at.z;
    placeHeard[index] = heard ? 1 : 0;
}

void RosterGrid::Measure(Vector3 from)
{
    const std::size_t count = placeX.size();
    squares.resize(count);
    const float* x = placeX.data();
    const float* y = placeY.data();
    const float* z = placeZ.data();
    float* out = squares.data();
    for (std::size_t i = 0; i < count; ++i) {
        const float dx = x[i] - from.x, dy = y[i] - from.y, dz = z[i] - from.z;
        // Unheard members get a meaningless value here; Next checks placeHeard before it reads the
        // distance.
        out[i] = dx * dx + dy * dy + dz * dz;
    }
}

void RosterGrid::Unfile(Member& member)
{
    if (member.cell >= 0) {
        std::vector<Entry>& list = cells[static_cast<std::size_t>(member.cell)];
        // The last entry fills the gap, so removal needs no shifting, but that entry's member must
        // learn its new slot. Taking slot 0 from A, B, C leaves C, B with C's slot set to 0.
        const Entry last = list.back();
        list[static_cast<std::size_t>(member.slot)] = last;
        members[static_cast<std::size_t>(last.index)].slot = member.slot;
        list.pop_back();
        member.cell = -1;
        --filed;
    } else if (auto it = std::find(unfiled.begin(), unfiled.end(), member.index); it != unfiled.end()) {
        unfiled.erase(it);
    }
}

void RosterGrid::Refile()
{
    // Lay() may run in the middle and file everyone; the rest of the list then finds them clean.
    for (std::size_t i = 0; i < dirtyList.size(); ++i) {
        Member& member = members[static_cast<std::size_t>(dirtyList[i])];
        if (!member.dirty) continue;
        const BaseWarrior* unit = Live(member);
        if (unit && !member.walker && unit->targetForWalk) {
            member.walker = true;
            // Inserted by index to keep roster order: 5 joining 2 and 9 gives 2, 5, 9.
            walkers.insert(std::upper_bound(walkers.begin(), walkers.end(), member.index), member.index);
        }
        if (!inCells) {
            File(member);
            continue;
        }
        int cell = -1;
        const Vector3 p = unit ? unit->transform().LocalPosition() : Vector3();
        // The common short step: the entry stays where it is and only its position changes. A unit
        // that is gone, parented or in another cell takes the full way below.
        if (unit && member.cell >= 0 && !unit->gameObject().Parent() && std::isfinite(p.x) && std::isfinite(p.z) &&
            CellOf(p, cell) && cell == member.cell) {
            cells[static_cast<std::size_t>(cell)][static_cast<std::size_t>(member.slot)].at = p;   // same cell
            SetPlace(static_cast<std::size_t>(member.index), p, placeHeard[static_cast<std::size_t>(member.index)] != 0);
            member.dirty = false;
            continue;
        }
        Unfile(member);
        File(member);
    }
    dirtyList.clear();
}

} // namespace gw
