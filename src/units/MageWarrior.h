#pragma once
// The mounted mage of the water-fall power. A copy of the hidden template rides to his tent at 5
// metres per second, casts for 4 seconds and then releases the water once (CanvasUI::MageWaterFall),
// switches his own camera off and is gone 10 seconds later. He is not a fighting unit: no roster,
// no damage either way. He ignores the pause and has no gravity step; his timers are scene-clock
// seconds.
//
// Clips by index of the clip player: 0 standing (after the cast), 2 riding, 3 casting.

#include <optional>
#include <string>
#include <vector>

#include "battle/TickedBehaviour.h"
#include "platform/core/Ref.h"

namespace gw {

class Animation;
class CanvasUI;
class Camera;
class CharacterController;
class GameObject;

class MageWarrior : public TickedBehaviour {
public:
    MageWarrior() = default;
    MageWarrior(const MageWarrior&) = default;

    Ref<CanvasUI> canvasUI;
    Ref<GameObject> tent;                       // where he rides to and casts
    Ref<Camera> camera;                         // his own view; switched off once the cast is done
    Ref<Animation> anim;                        // found at start-up
    Ref<CharacterController> m_CharacterController;
    std::vector<std::string> listAnimName;      // the clip player's clip names, in its order
    std::optional<double> fightTime;            // when the cast began; empty until he is at the tent
    bool isBrock = false;                       // the cast is done and the water released

protected:
    void Start() override;

private:
    void Tick(float deltaSeconds) override;
    void PlayClip(std::size_t index);
};

} // namespace gw
