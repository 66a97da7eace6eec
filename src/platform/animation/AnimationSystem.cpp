#include "platform/animation/AnimationSystem.h"

#include <algorithm>

#include "platform/animation/AnimationPlayer.h"

namespace gw {

AnimationSystem::~AnimationSystem()
{
    // Normally the scene, and with it every player, is gone first; if not, none may point here.
    for (AnimationPlayer* player : players) player->system = nullptr;
}

void AnimationSystem::Join(AnimationPlayer& player)
{
    if (player.system == this) return;
    if (player.system) player.system->Leave(player);
    player.system = this;
    players.push_back(&player);
}

void AnimationSystem::Leave(AnimationPlayer& player)
{
    if (player.system != this) return;
    player.system = nullptr;
    std::erase(players, &player);
}

void AnimationSystem::BeforeUpdate(float deltaSeconds)
{
    for (AnimationPlayer* player : players) player->Advance(deltaSeconds);
}

void AnimationSystem::AfterUpdate(float /*deltaSeconds*/)
{
    if (!writePoses) return;
    for (AnimationPlayer* player : players) {
        if (player->poseSeen) player->WritePose();
    }
}

} // namespace gw
