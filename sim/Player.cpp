#include "sim/Player.h"

#include "sim/BasicPlayer.h"

namespace gw::sim {

std::unique_ptr<Player> MakePlayer(const std::string& name)
{
    if (name == "idle") return std::make_unique<IdlePlayer>();
    if (name == "basic") return std::make_unique<BasicPlayer>();
    return nullptr;
}

std::string PlayerNames()
{
    return "idle|basic";
}

} // namespace gw::sim
