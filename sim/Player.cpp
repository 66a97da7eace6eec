#include "sim/Player.h"

#include "sim/BasicPlayer.h"
#include "sim/RandomPlayer.h"

namespace gw::sim {

std::unique_ptr<Player> MakePlayer(const std::string& name, std::uint64_t seed)
{
    if (name == "idle") return std::make_unique<IdlePlayer>();
    if (name == "basic") return std::make_unique<BasicPlayer>();
    if (name == "random") return std::make_unique<RandomPlayer>(seed);
    return nullptr;
}

std::string PlayerNames()
{
    return "idle|basic|random";
}

} // namespace gw::sim
