#pragma once
// A player who taps about without a plan, to shake out battles a plan would never reach: at
// random moments it picks a random unit kind it can afford, presses its button and taps a random
// point of a random marker the view shows (a tower spot, a gate, a ground patch), whether or not
// that kind may stand there; now and then it presses a power button that is up. On the lost-result
// panel it revives once when it may, then gives up; a video it watches to the end.
//
// It acts through the PlayerView only, as the basic player does, and draws from a random source
// of its own, seeded, so that the game's draws stay the game's and a seed replays a battle.

#include <cstdint>

#include "platform/core/Random.h"
#include "sim/Player.h"

namespace gw {
class Behaviour;
} // namespace gw

namespace gw::sim {

class RandomPlayer final : public Player {
public:
    // Game seconds between two actions, drawn uniformly.
    static constexpr float MinPauseSeconds = 0.2f;
    static constexpr float MaxPauseSeconds = 6;
    // How many random points of a marker it tries before it gives up this turn.
    static constexpr int PointsTried = 8;

    explicit RandomPlayer(std::uint64_t seed, bool powers = true);

    std::string Name() const override { return "random"; }
    void BeginBattle(PlayerView& view) override;
    void Act(PlayerView& view, double battleSeconds) override;
    bool AnswersLostPanel() const override { return true; }

private:
    // Each returns true when it used this turn's tap.
    bool FirePower(PlayerView& view);
    bool Place(PlayerView& view);
    // A random point over a random marker that a tap at it would meet, or false.
    bool TapRandomMarker(PlayerView& view);

    Random random;
    bool firesPowers = true;
    double nextActionSeconds = 0;
    int selected = -1;   // the unit kind whose button was pressed last, as CanvasUI numbers them
    bool tapPending = false;   // the kind is selected: the next turn taps the field
    bool reviveTried = false;
};

} // namespace gw::sim
