/*
 * Turns a player's name into a new player that the caller owns, and gives the list of names for
 * messages.
 */
#include "sim/Player.h"

#include "sim/BasicPlayer.h"
#include "sim/RandomPlayer.h"

namespace gw::sim {

std::unique_ptr<Player> MakePlayer(const std::string& name, std::uint64_t seed, bool powers)
{
    if (name == "idle") return std::make_unique<IdlePlayer>();
    if (name == "basic") return std::make_unique<BasicPlayer>(powers);
    if (name == "random") return std::make_unique<RandomPlayer>(seed, powers);
    return nullptr;
}

std::string PlayerNames()
{
    // These must match the names that MakePlayer compares with.
    return "idle|basic|random";
}

} // namespace gw::sim
