#include "units/EnemyWarrior.h"

#include "battle/CanvasUI.h"
#include "platform/core/Scene.h"
#include "powers/Gate.h"
#include "units/TargetWarrior.h"
#include "units/Warrior.h"

namespace gw {

namespace {

constexpr float ArcherReach = 15;            // world units
constexpr float GateReachFactor = 1.5f;      // of the reach: close enough to strike the castle

// Levels whose orcs march on the gate itself; on the others they march straight along z to the
// gate's z and the distance to the gate is their signed z offset from it.
bool MarchesOnTheGatePoint(int level)
{
    switch (level) {
    case -1: case 0: case 1: case 2: case 3: case 4: case 9: case 10:
        return true;
    default:
        return false;
    }
}

} // namespace

void EnemyWarrior::Start()
{
    TakeComponentsAndClips();
    if (IsArcher()) fightDistance = ArcherReach;
}

void EnemyWarrior::Tick(float deltaSeconds)
{
    CanvasUI* ui = canvasUI.Get();
    if (!ui || ui->IsPause()) return;
    Fall(deltaSeconds);
    if (!TakeDamageOrDie(*ui)) return;

    const TargetWarrior found = ui->FindWarrior(*this);
    Warrior* target = found.Warrior_.Get();
    if (!target) {
        MarchOnTheCastle(deltaSeconds, *ui);
        return;
    }
    FaceTowards(target->transform().Position());
    if (found.Distance > fightDistance) {
        RunForward(deltaSeconds);
        return;
    }
    Attack(*target, *ui);
}

void EnemyWarrior::MarchOnTheCastle(float deltaSeconds, CanvasUI& ui)
{
    const Gate* gate = ui.GetGate();
    if (!gate) return;
    const Vector3 gatePosition = gate->transform().Position();
    const Vector3 position = transform().Position();
    float gateDistance = 0;
    if (MarchesOnTheGatePoint(ui.level())) {
        vectorEnemyGate = gatePosition;
        gateDistance = Vector3::Distance(position, gatePosition);
    } else {
        vectorEnemyGate = {position.x, position.y, gatePosition.z};
        gateDistance = position.z - gatePosition.z;   // signed: past the gate counts as there
    }
    FaceTowards(vectorEnemyGate);
    if (gateDistance > GateReachFactor * fightDistance) {
        RunForward(deltaSeconds);
        return;
    }
    // At the gate. Archers stand and neither shoot nor harm the castle.
    if (IsArcher()) {
        PlayStanding();
        return;
    }
    // Once per attack clip, at its start; no archer factor, no sound.
    if (IsAttackRunning()) return;
    StartAttack();
    ui.DamageCastle(hit);
}

} // namespace gw
