#pragma once
// A unit of the player's side: the placed archers, heavy swordsmen, cavalry and elves, and the
// reinforcements of the special powers. It fights the nearest orc; on the gate or a tower it stays
// and shoots; a reinforcement may first hold for 6 s or walk before it fights.

#include <optional>

#include "platform/core/GameObject.h"
#include "units/BaseWarrior.h"

namespace gw {

class Camera;

class Warrior : public BaseWarrior {
public:
    Warrior() = default;
    Warrior(const Warrior&) = default;

    Ref<Camera> mageCamera;              // carried by reinforcement leaders; may be empty
    Ref<AudioSource> audioSourceMage;    // battle music of a reinforcement group; may be empty
    bool isOnGate = false;               // on the castle gate or a tower
    bool isOnTower = false;              // on a tower spot (isOnGate is set too)
    std::optional<double> WaitTime;      // while set (scene-clock seconds), the unit stands still

    bool IsOnGate() const { return isOnGate; }
    bool IsOnTower() const { return isOnTower; }
    // Placement calls these before the unit's start-up; on the walls the reach is 30 (archers get
    // 40 at start-up).
    void SetOnGate(bool onGate);
    void SetOnTower(bool onTower) { isOnTower = onTower; }

    // Whether the unit follows an unfinished walk order. Asking can finish the order, for every unit
    // that shares it, once the unit's z has crossed the order's z (equal z is not crossed).
    bool IsToTarget();

protected:
    void Start() override;

private:
    void Tick(float deltaSeconds) override;
    // False while the hold order still runs (the tick ends).
    bool HoldIsOver(const CanvasUI& ui);
    void WalkOnly(float deltaSeconds, const CanvasUI& ui);
    void StartBattleMusic(const CanvasUI& ui);
};

inline bool Warrior::IsToTarget()
{
    TargetForWalk* order = targetForWalk.get();
    if (!order || order->isBreakTarget) return false;
    if (order->posControlType != EPosControlType::zControl) return true;
    const float z = transform().Position().z;
    const float targetZ = order->targetVector3.z;
    if (order->isLess ? z < targetZ : z > targetZ) {
        order->isBreakTarget = true;
        return false;
    }
    return true;
}

} // namespace gw
