// The battle controller's own tick: tutorial hands, the camera flight to the horn leader, waves,
// income, defeat and victory, the Escape key and the reveal of each level's power button.
#include "battle/CanvasUI.h"
#include "battle/LevelTable.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/canvas/Button.h"
#include "platform/canvas/Input.h"
#include "platform/canvas/Text.h"
#include "platform/core/Scene.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene3d/Camera.h"
#include "powers/HandClick.h"
#include "powers/PlaneFloor.h"
#include "units/Warrior.h"

namespace gw {

namespace {

constexpr double ReturnDelaySeconds = 3;
constexpr double MageCameraHoldSeconds = 10;
constexpr float CameraFlightSpeed = 90;      // world units per second
constexpr float CameraArrivalDistance = 30;

bool Shown(const Ref<GameObject>& object)
{
    const GameObject* o = object.Get();
    return o && o->ActiveSelf();
}

template <class T>
bool Shown(const Ref<T>& component)
{
    const T* c = component.Get();
    return c && c->gameObject().ActiveSelf();
}

void SetShown(const Ref<GameObject>& object, bool shown)
{
    if (GameObject* o = object.Get()) o->SetActive(shown);
}

// Moves a hint on the canvas over the screen point of a world position.
void FollowOnScreen(HandClick* hand, Vector3 worldPosition, const Camera* camera)
{
    if (!hand || !camera || !hand->gameObject().ActiveSelf()) return;
    const Vector3 screen = camera->WorldToScreenPoint(worldPosition);
    Transform& t = hand->transform();
    t.SetPosition({screen.x, screen.y, t.Position().z});
}

} // namespace

void CanvasUI::Tick(float deltaSeconds)
{
    const double now = Now();
    books.Observe(*this, now);
    if (!isPause) {
        // Return timer: a final result shows for three seconds, then the level menu opens.
        if (waitTime) {
            if (now - *waitTime >= ReturnDelaySeconds) HomeClick(true);
            return;
        }

        // Tutorial hands follow their handles on screen.
        const Camera* camera = GetCamera();
        if (const SphereCollider* handle = sphereClickHandle.Get()) {
            FollowOnScreen(imgHandClickArcher.Get(), handle->transform().Position(), camera);
        }
        if (const PlaneFloor* handle = planeFloorClickHandle.Get()) {
            FollowOnScreen(imgHandClickSword.Get(), handle->transform().Position(), camera);
        }

        FlyCameraToHornLeader(deltaSeconds, now);
        RunWaves(now);
    }

    // Escape: out of the settings, the quit prompt from the level menu, otherwise the level menu.
    const Input* input = scene().services.Get<Input>();
    if (input && input->KeyWentDown(Key::Escape) && !Shown(pnlMessage)) {
        if (Shown(pnlSettings)) {
            pnlSettings->SetActive(false);
        } else if (Shown(pnlLevel)) {
            pnlMessage->SetActive(true);
        } else {
            HomeClick(false);
        }
    }

    RevealPowers();
}

void CanvasUI::FlyCameraToHornLeader(float deltaSeconds, double now)
{
    Warrior* leader = mageWarrior.Get();
    Camera* leaderCamera = leader ? leader->mageCamera.Get() : nullptr;
    if (Camera* flying = cameraMagge.Get()) {
        if (!leaderCamera) return;
        Transform& t = flying->transform();
        t.LookAt(leaderCamera->transform().Position());
        // Its world forward, taken once more in its own axes: the step turns by the copy's rotation
        // a second time, so the flight bends where the copy is not level, and still arrives.
        t.Translate(t.Forward() * (CameraFlightSpeed * deltaSeconds), Space::Self);
        if (Vector3::Distance(t.Position(), leaderCamera->transform().Position()) <= CameraArrivalDistance) {
            leaderCamera->gameObject().SetActive(true);
            flying->gameObject().SetActive(false);
            cameraMagge.Reset();
            mageRunTime = now;
        }
    } else if (mageRunTime && now - *mageRunTime >= pauseTime + MageCameraHoldSeconds) {
        if (Camera* battleCamera = GetCamera()) battleCamera->gameObject().SetActive(true);
        if (leaderCamera) leaderCamera->gameObject().SetActive(false);
        mageRunTime.reset();
        if (AudioSource* music = leader ? leader->audioSourceMage.Get() : nullptr) music->Stop();
    }
}

void CanvasUI::RunWaves(double now)
{
    if (levelValue < FirstLevel || !previousTime) return;
    const auto row = static_cast<std::size_t>(levelValue + 1);
    if (row >= listLevelData.size()) return;
    const LevelData& data = listLevelData[row];

    if (enemyGold >= 100 && now - *previousTime >= data.CreateWarriorTime + pauseTime) {
        pauseTime = 0;
        previousTime = now;
        ++wavesSent;
        for (int i = 0; i < data.EnemyCount; ++i) CreateEnemyWarrior();
        gold += IncomeForLevel(levelValue);
        ShowGold();
    }

    if (enemyGold >= 100 || !listEnemyWarrior.empty()) {
        // Defeat.
        if (castleEnergy <= 0 && result == EResult::Deafult) {
            if (isRevive) {
                SetShown(pnlLostResult, true);
            } else {
                waitTime = now;
                ShowResult("YOU LOST", Color(1, 0, 0, 1));
                FinishReport(EResult::Lost);
            }
            result = EResult::Lost;
            CloseSound();
        }
        return;
    }

    // Victory: the enemy can pay no more and no orc is left.
    if (result != EResult::Deafult) return;
    waitTime = now;
    ShowResult("YOU WIN", Color(0, 0, 1, 1));
    result = EResult::Win;
    FinishReport(EResult::Win);
    if (gameData.maxLevel == levelValue + 2) {
        const int oldMax = gameData.maxLevel;
        gameData.okLevel = oldMax;
        gameData.maxLevel = std::min(oldMax + 1, static_cast<int>(levels.size()));
    }
    Save(gameData);
    SetLockImage();
    CloseSound();
}

void CanvasUI::ShowResult(const std::string& line, Color colour)
{
    HideTutorialHints();
    if (Text* text = lblResult.Get()) {
        text->color = colour;
        text->text = line;
    }
}

void CanvasUI::RevealPowers()
{
    const std::size_t count = listWarrior.size();
    auto hidden = [](const Ref<Button>& button) { return button && !button->gameObject().ActiveSelf(); };
    auto show = [](const Ref<Button>& button) { button->gameObject().SetActive(true); };
    switch (levelValue) {
    case 0:
        if (!isElfArcherClick && hidden(btElfArcher) && gold < 700 && enemyGold < 700) show(btElfArcher);
        break;
    case 2:
        if (!isArcherClick && hidden(btArcher) && gold < 400 && enemyGold < 300 && count <= 30) show(btArcher);
        break;
    case 4:
        if (!isFireClick && hidden(btFire) && gold < 100 && enemyGold < 100 && count <= 30) show(btFire);
        break;
    case 6:
        if (!isHornClick && hidden(btHorn) && gold < 100 && enemyGold < 100 && count <= 40) show(btHorn);
        break;
    case 8:
        if (!isWaterFallClick && hidden(btWaterFall) && enemyGold < 100) {
            if (const GameObject* water = waterDynamicLevel8.Get()) ControlDamage(water->transform().Position());
        }
        break;
    case 10:
        if (!isArcherClick && hidden(btArcher) && gold < 300 && enemyGold < 300 && count <= 30) show(btArcher);
        // The friendly archers' camera flight ends when its animation has played through.
        if (Camera* camera = animCameraGreenArcher.Get(); camera && camera->gameObject().ActiveSelf()) {
            const Animator* animator = camera->GetComponent<Animator>();
            if (animator && animator->NormalizedTime() >= 1) {
                camera->SetEnabled(false);
                camera->gameObject().SetActive(false);
            }
        }
        break;
    case 12:
        if (!isRocksClick && hidden(btRocks) && enemyGold < 500) show(btRocks);
        break;
    default:
        break;
    }
}

} // namespace gw
