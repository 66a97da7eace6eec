/*
 * Measures how long orcs have stood still by keeping an anchor point for each and restarting its
 * time when the orc gets far enough away. WatchedPlayer feeds it: a new battle clears the tracks,
 * and every turn is observed before the wrapped player acts. Standing then lists the result in the
 * order of the last roster.
 */
#include "sim/OrcWatch.h"

#include <cstdio>

#include "battle/CanvasUI.h"
#include "sim/PlayerView.h"
#include "units/EnemyWarrior.h"

namespace gw::sim {

void OrcWatch::Observe(const CanvasUI& ui, double nowSeconds)
{
    roster.clear();
    for (const Ref<EnemyWarrior>& orc : ui.listEnemyWarrior) {
        const EnemyWarrior* unit = orc.Get();
        if (!unit) continue;
        roster.push_back(orc);
        const Vector3 at = unit->transform().Position();
        // Looked up before a track is made: a new one copies the orc's name.
        auto it = tracks.find(orc);
        // Noted before the emplace, which makes the iterator valid in either case.
        const bool added = it == tracks.end();
        if (added) it = tracks.emplace(orc, Track{unit->gameObject().name, at, at, nowSeconds, nowSeconds}).first;
        Track& track = it->second;
        track.position = at;
        track.lastSeenSeconds = nowSeconds;
        // Measured from the anchor, not from the last frame, so slow steps add up: from x 10, a
        // move to 10.3 is still standing, but 10.6 sets a new anchor and restarts the time.
        if (!added && Vector3::Distance(at, track.anchor) >= MovedMeters) {
            track.anchor = at;
            track.sinceSeconds = nowSeconds;
        }
    }
    // The dead leave the roster for good.
    std::erase_if(tracks, [&](const auto& entry) { return entry.second.lastSeenSeconds != nowSeconds; });
}

std::vector<StandingOrc> OrcWatch::Standing() const
{
    std::vector<StandingOrc> standing;
    for (const Ref<EnemyWarrior>& orc : roster) {
        const auto it = tracks.find(orc);
        // After Clear the roster still holds the old orcs but no tracks, so nothing is listed
        // until the next Observe.
        if (it == tracks.end()) continue;
        const Track& t = it->second;
        standing.push_back({t.kind, t.position, t.lastSeenSeconds - t.sinceSeconds});
    }
    return standing;
}

std::string Describe(const StandingOrc& orc)
{
    char line[160];
    // A very long kind name is cut to fit the buffer, which may drop the figures after it.
    std::snprintf(line, sizeof line, "%s at (%.1f, %.1f, %.1f), still for %.0f s", orc.kind.c_str(), orc.position.x,
                  orc.position.y, orc.position.z, orc.stillSeconds);
    return line;
}

void WatchedPlayer::BeginBattle(PlayerView& view)
{
    // Battle seconds start over with each battle, so old tracks would give false standing times.
    watch.Clear();
    player.BeginBattle(view);
}

void WatchedPlayer::Act(PlayerView& view, double battleSeconds)
{
    watch.Observe(view.Ui(), battleSeconds);
    player.Act(view, battleSeconds);
}

} // namespace gw::sim
