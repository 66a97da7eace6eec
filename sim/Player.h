#pragma once
// A scripted player: before every frame of a battle it may tap, through the PlayerView only, as a
// person would. It never calls the game's handlers; what it looks at it reads from the game
// through the view (see each player for what).

#include <cstdint>
#include <memory>
#include <string>

namespace gw::sim {

class PlayerView;

class Player {
public:
    virtual ~Player() = default;
    virtual std::string Name() const = 0;
    // The level's battle has just started (its first frame has run).
    virtual void BeginBattle(PlayerView& /*view*/) {}
    // Before a frame; `battleSeconds` is the game time since the battle started.
    virtual void Act(PlayerView& view, double battleSeconds) = 0;
    // Whether the player does anything on the lost-result panel. One that does not has lost the
    // moment the panel appears.
    virtual bool AnswersLostPanel() const = 0;
};

// Watches the battle and never touches the screen.
class IdlePlayer final : public Player {
public:
    std::string Name() const override { return "idle"; }
    void Act(PlayerView&, double) override {}
    bool AnswersLostPanel() const override { return false; }
};

// "idle", "basic" or "random"; nullptr for any other name. `seed` feeds the players that draw
// (random), apart from the game's own random source. Without `powers` the player never presses a
// power button, whatever the level offers.
std::unique_ptr<Player> MakePlayer(const std::string& name, std::uint64_t seed = 1, bool powers = true);
// The names MakePlayer knows, for messages: "idle|basic|random".
std::string PlayerNames();

} // namespace gw::sim
