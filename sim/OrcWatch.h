#pragma once
// Where each orc of the enemy roster stands and for how long it has not moved, kept by watching
// the battle controller before every frame; the stuck-battle search reports it for a battle that
// never ends. It only reads.

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "sim/Player.h"

namespace gw {
class CanvasUI;
class EnemyWarrior;
} // namespace gw

namespace gw::sim {

struct StandingOrc {
    std::string kind;            // the template's name
    Vector3 position;
    double stillSeconds = 0;     // game time since it last moved MovedMeters
};

class OrcWatch {
public:
    // Less than this from where it stood counts as standing still: an orc turning on the spot or
    // swinging its sword has not moved.
    static constexpr float MovedMeters = 0.5f;

    void Clear() { tracks.clear(); }
    // `nowSeconds`: game time, the same reckoning on every call.
    void Observe(const CanvasUI& ui, double nowSeconds);
    // The orcs in the roster at the last Observe, in roster order.
    std::vector<StandingOrc> Standing() const;

private:
    struct Track {
        std::string kind;
        Vector3 anchor;          // where it stood when it last moved
        Vector3 position;
        double sinceSeconds = 0;
        double lastSeenSeconds = 0;
    };
    std::vector<Ref<EnemyWarrior>> roster;
    std::unordered_map<Ref<EnemyWarrior>, Track> tracks;
};

std::string Describe(const StandingOrc& orc);

// A player with the watch taking its look before each of its turns, that is before every frame.
class WatchedPlayer final : public Player {
public:
    WatchedPlayer(Player& player_, OrcWatch& watch_) : player(player_), watch(watch_) {}
    std::string Name() const override { return player.Name(); }
    void BeginBattle(PlayerView& view) override;
    void Act(PlayerView& view, double battleSeconds) override;
    bool AnswersLostPanel() const override { return player.AnswersLostPanel(); }

private:
    Player& player;
    OrcWatch& watch;
};

} // namespace gw::sim
