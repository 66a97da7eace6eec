#include "units/Warrior.h"

#include "battle/CanvasUI.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "platform/physics/CharacterController.h"
#include "platform/scene3d/Camera.h"
#include "units/EnemyWarrior.h"
#include "units/TargetEnemyWarrior.h"

namespace gw {

namespace {
constexpr float WallReach = 30;           // world units, for any unit set on the walls
constexpr float ArcherReach = 15;
constexpr float WallArcherReach = 40;
constexpr float WallMinimumDistance = 5;  // units on the walls do not fight what is closer
constexpr double HoldSeconds = 6;         // plus the latest pause
constexpr float WalkSpeedFactor = 0.25f;  // of `speed`, during the walk-only phase
} // namespace

void Warrior::SetOnGate(bool onGate)
{
    if (onGate) fightDistance = WallReach;
    isOnGate = onGate;
}

void Warrior::Start()
{
    TakeComponentsAndClips();
    walkAnimName = ClipName(1);
    // Placement sets the wall flags before start-up, so an archer on the walls ends with 40.
    if (IsArcher()) fightDistance = isOnGate || isOnTower ? WallArcherReach : ArcherReach;
}

void Warrior::Tick(float deltaSeconds)
{
    CanvasUI* ui = canvasUI.Get();
    if (!ui || ui->IsPause()) return;
    Fall(deltaSeconds);
    // A unit on hold takes no damage yet: only the last blow of the hold stays pending.
    if (!HoldIsOver(*ui)) return;
    if (!TakeDamageOrDie(*ui)) return;
    if (isOnlyWalk) {
        WalkOnly(deltaSeconds, *ui);
        return;
    }

    const TargetEnemyWarrior found = ui->FindEnemyWarrior(*this);
    EnemyWarrior* enemy = found.EnemyWarrior_.Get();
    if (!enemy) {
        if (IsToTarget()) {
            // On along the current facing: the order's point only decides when it is crossed.
            RunForward(deltaSeconds);
            if (const AudioSource* music = audioSourceMage.Get(); music && !music->IsPlaying()) StartBattleMusic(*ui);
        } else {
            PlayStanding();
        }
        return;
    }

    FaceTowards(enemy->transform().Position());
    if (isOnGate) {
        // Units on the walls never run.
        if (found.Distance > fightDistance || found.Distance < WallMinimumDistance) {
            PlayStanding();
            return;
        }
    } else if (found.Distance > fightDistance) {
        RunForward(deltaSeconds);
        return;
    }
    Attack(*enemy, *ui);
}

bool Warrior::HoldIsOver(const CanvasUI& ui)
{
    if (!WaitTime) return true;
    PlayStanding();
    if (Now() - *WaitTime <= ui.PauseTime() + HoldSeconds) return false;
    StartBattleMusic(ui);
    WaitTime.reset();
    return true;
}

void Warrior::WalkOnly(float deltaSeconds, const CanvasUI& ui)
{
    // Straight on, without turning, at a quarter of the running speed.
    MoveBy(transform().Forward() * deltaSeconds * speed * WalkSpeedFactor);
    PlayClip(walkAnimName);
    if (Now() - walkTime <= onlyWalkTimeSecond) return;
    isOnlyWalk = false;
    if (Camera* battleCamera = ui.GetCamera()) battleCamera->gameObject().SetActive(true);
    if (Camera* own = mageCamera.Get()) own->gameObject().SetActive(false);
}

void Warrior::StartBattleMusic(const CanvasUI& ui)
{
    AudioSource* music = audioSourceMage.Get();
    if (!music) return;
    music->clip = ui.clipBattle;
    music->loop = true;
    music->Play();
}

} // namespace gw
