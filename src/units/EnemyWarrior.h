#pragma once
// An orc. It fights the nearest player unit it may attack; with none, it marches on the gate of the
// current stage and strikes the castle there. It keeps no target between ticks.

#include "units/BaseWarrior.h"

namespace gw {

class EnemyWarrior : public BaseWarrior {
public:

    Vector3 vectorEnemyGate;   // the point it turns to while it marches; recomputed every tick

protected:
    void Start() override;

private:
    void Tick(float deltaSeconds) override;
    void MarchOnTheCastle(float deltaSeconds, CanvasUI& ui);
};

} // namespace gw
