// Starting a battle from a level button, and resuming a paused one.
#include "battle/CanvasUI.h"
#include "battle/LevelTable.h"
#include "platform/audio/AudioSource.h"
#include "platform/canvas/Button.h"
#include "platform/canvas/HealthBar.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/Text.h"
#include "platform/core/GameSpeed.h"
#include "platform/core/Scene.h"
#include "platform/scene3d/Camera.h"
#include "platform/scene3d/Light.h"
#include "powers/HandClick.h"
#include "powers/RockWater.h"
#include "units/EnemyWarrior.h"
#include "units/MageWarrior.h"
#include "units/Warrior.h"

namespace gw {

namespace {

constexpr float CastleFullEnergy = 500;

void SetShown(GameObject* object, bool shown)
{
    if (object) object->SetActive(shown);
}

// A component reference acts on the object that carries it, a GameObject reference on the object
// itself. An empty reference changes nothing.
template <class T>
void SetShown(const Ref<T>& ref, bool shown)
{
    if constexpr (std::is_same_v<T, GameObject>) {
        SetShown(ref.Get(), shown);
    } else if (T* c = ref.Get()) {
        c->gameObject().SetActive(shown);
    }
}

template <class T>
void DestroyAll(Scene& scene, std::vector<Ref<T>>& list)
{
    for (const Ref<T>& entry : list) {
        if constexpr (std::is_same_v<T, GameObject>) {
            scene.Destroy(entry.Get());
        } else if (T* c = entry.Get()) {
            scene.Destroy(c->gameObject());
        }
    }
    list.clear();
}

// A light is on when its component is enabled and its object shown.
void SwitchLight(const Ref<Light>& light, bool on)
{
    if (Light* l = light.Get()) {
        l->SetEnabled(on);
        l->gameObject().SetActive(on);
    }
}

} // namespace

void CanvasUI::OnClickLevel_1() { NewGame(-1); }
void CanvasUI::OnClickLevel0() { NewGame(0); }
void CanvasUI::OnClickLevel1() { NewGame(1); }
void CanvasUI::OnClickLevel2() { NewGame(2); }
void CanvasUI::OnClickLevel3() { NewGame(3); }
void CanvasUI::OnClickLevel4() { NewGame(4); }
void CanvasUI::OnClickLevel5() { NewGame(5); }
void CanvasUI::OnClickLevel6() { NewGame(6); }
void CanvasUI::OnClickLevel7() { NewGame(7); }
void CanvasUI::OnClickLevel8() { NewGame(8); }
void CanvasUI::OnClickLevel9() { NewGame(9); }
void CanvasUI::OnClickLevel10() { NewGame(10); }
void CanvasUI::OnClickLevel11() { NewGame(11); }
void CanvasUI::OnClickLevel12() { NewGame(12); }

void CanvasUI::StartLevelFromMenu(int level)
{
    // ShowNewLevel reads table row level + 1 through at(), which throws for a missing row, so a
    // level outside the range is dropped here.
    if (level >= FirstLevel && level <= LastLevel) NewGame(level);
}

void CanvasUI::NewGame(int newLevel)
{
    // Tutorial hints, even for a level that turns out to be locked.
    ShowTutorialHints(newLevel);
    // Lock.
    if (newLevel + 2 > gameData.maxLevel) {
        // With maxLevel 3, level 1 gets past the test (1 + 2 = 3) and level 2 ends here (2 + 2 =
        // 4). Returning now leaves the running battle, its rosters and its scenery as they were.
        RefusalCue();
        return;
    }
    // What the previous battle left; `level` still names that battle here.
    ClearPreviousBattle();
    // The new level's numbers and screen.
    ShowNewLevel(newLevel);
    // The scenery shared by several levels, then the level's own scenery, copies and light.
    ResetSharedScenery();
    // Must follow the reset, which hides the shared roots and would otherwise hide what this step
    // has just shown.
    ShowLevelScenery();
    // Camera, revive, timer, music.
    BeginBattle();
}

void CanvasUI::ShowTutorialHints(int newLevel)
{
    // Shown the first time the training level is played; hidden for every other level.
    if (newLevel == -1 && gameData.isCompleteLevel1) return;
    HideTutorialHints();
    SetShown(imgArrowSelectArcher, newLevel == -1);
}

void CanvasUI::HideTutorialHints()
{
    SetShown(imgArrowSelectArcher, false);
    SetShown(imgHandClickArcher, false);
    SetShown(imgArrowSelectSword, false);
    SetShown(imgHandClickSword, false);
}

void CanvasUI::ClearPreviousBattle()
{
    Scene& s = scene();
    DestroyAll(s, rockClones);
    isWaterFallClick = isArcherClick = isElfArcherClick = isHornClick = isFireClick = isRocksClick = false;
    isMageAudioPause = false;
    mageRunTime.reset();
    SetShown(fires, false);
    // The battle camera can still be off if the last battle was left before the horn leader's
    // camera had its full hold, as FlyCameraToHornLeader turns it back on after that.
    if (Camera* previousCamera = GetCamera(); previousCamera && !previousCamera->gameObject().ActiveSelf()) {
        previousCamera->gameObject().SetActive(true);
    }
    if (Warrior* leader = mageWarrior.Get(); leader && leader->gameObject().ActiveSelf()) {
        SetShown(leader->mageCamera, false);
        mageWarrior.Reset();
    }
    // While cameraMagge is set, the tick treats a flight as under way; dropping it ends the
    // flight.
    if (Camera* copy = cameraMagge.Get()) {
        copy->gameObject().SetActive(false);
        cameraMagge.Reset();
    }
    SetShown(btVideo, true);
    isPause = false;
    // RunWaves adds pauseTime to the wait for a wave, so a leftover value would delay the first
    // wave of the new battle.
    pauseTime = 0;
    // Deafult marks an undecided battle: RunWaves declares a defeat or a victory only from this
    // value.
    result = EResult::Deafult;
    DestroyAll(s, listEnemyWarrior);
    DestroyAll(s, listWarrior);
    listArrowOrcTime.clear();
    listArrowHumanTime.clear();
    listSwordHumanTime.clear();
    listswordOrcTime.clear();
    if (Text* text = lblResult.Get()) text->text.clear();
}

void CanvasUI::ShowNewLevel(int newLevel)
{
    const LevelData& data = listLevelData.at(static_cast<std::size_t>(newLevel + 1));
    enemyGold = data.EnemyGold;
    gold = data.Gold;
    ShowGold();
    for (const Ref<GameObject>& root : levels) SetShown(root.Get(), false);
    // From here on GetCamera(), GetGate() and the other stage lookups answer for the new level, so
    // work on the old stage has to be finished before this line.
    levelValue = newLevel;
    // Stage roots are indexed like the table rows: level -1 at 0, level 12 at 13. If the list has
    // no such entry, the stage roots stay hidden.
    if (static_cast<std::size_t>(newLevel + 1) < levels.size()) {
        SetShown(levels[static_cast<std::size_t>(newLevel + 1)].Get(), true);
    }
    SetShown(pnlLevel, false);
    // The resume button belongs to the battle just replaced; left shown, it would later resume a
    // battle that has ended.
    SetShown(btContinue, false);
    SetShown(firstCamera, false);
    castleEnergy = maxEastleEnergy = CastleFullEnergy;
    RedrawCastleBar();
    // RevealPowers shows a level's power button again once its conditions are met, for instance at
    // level 0 when both sides' gold is below 700. It looks for a hidden button whose click flag is
    // clear.
    for (const Ref<Button>* power : {&btHorn, &btFire, &btWaterFall, &btArcher, &btElfArcher, &btRocks}) {
        SetShown(*power, false);
    }
}

void CanvasUI::ResetSharedScenery()
{
    Scene& s = scene();
    SetShown(plane, levelValue == 3);
    SetShown(waterFallLevel8, false);
    DestroyAll(s, listCloneRocks);
    if (MageWarrior* mage = mageWarriorClone.Get(); mage && mage->gameObject().ActiveSelf()) {
        s.Destroy(mage->gameObject());
        mageWarriorClone.Reset();
    }
    // Only the height is reset; x and z stay, and at level 8 RevealPowers passes this object's
    // position to ControlDamage as the water line.
    if (GameObject* water = waterDynamicLevel8.Get()) {
        water->SetActive(false);
        Vector3 p = water->transform().Position();
        p.y = 0;
        water->transform().SetPosition(p);
    }
    for (const Ref<GameObject>* shared : {&level0And1, &level9And10, &level11And12, &level7And8}) {
        SetShown(*shared, false);
    }
}

void CanvasUI::BeginBattle()
{
    // The battle camera of the new stage back at the pose it had at start-up.
    RestoreCameraPose();
    if (Button* revive = btRevive.Get()) revive->interactable = true;
    if (GameSpeed* speed = scene().services.Get<GameSpeed>()) speed->StartBattle();
    // Waves are timed from here: with a CreateWarriorTime of 20, the first is due 20 seconds after
    // the start, provided the enemy has at least 100 gold.
    previousTime = Now();
    wavesSent = 0;
    books.Begin(*this, Now());
    lastReport.reset();
    PlayRandomMsc();
    SetShown(elfCamera, false);
}

void CanvasUI::ShowLevelScenery()
{
    Scene& s = scene();
    // Levels 5 to 12 keep light4; the cases below choose another light for levels -1 to 4. Levels
    // 5 and 6 have no case and show no shared scenery.
    const Ref<Light>* lightOn = &light4;
    switch (levelValue) {
    case -1:
        SetShown(level0And1, true);
        SetShown(level1ForGame, true);
        lightOn = &light1;
        break;
    case 0:
        SetShown(level0And1, true);
        SetShown(level1ForGame, false);
        lightOn = &light1;
        break;
    case 1:
    case 2:
        lightOn = &light2;
        break;
    case 3:
        SetShown(plane, true);
        lightOn = &light3;
        break;
    case 4:
        lightOn = &light3;
        break;
    case 7:
        SetShown(level7And8, true);
        SetShown(level7ForGame, true);
        SetShown(level8ForGame, false);
        SetShown(tentLevel8, false);
        break;
    case 8:
        SetShown(level7And8, true);
        SetShown(level8ForGame, true);
        SetShown(tentLevel8, true);
        SetShown(level7ForGame, false);
        // The battle gets copies, and the originals stay as templates for the next time level 8 is
        // played. The copies are listed so that ResetSharedScenery can destroy them.
        for (const Ref<GameObject>& rock : roksLevel8) {
            const GameObject* original = rock.Get();
            if (!original) continue;
            GameObject& copy = s.Instantiate(*original);
            copy.transform().SetPositionAndRotation(original->transform().Position(), original->transform().Rotation());
            listCloneRocks.emplace_back(copy);
            copy.SetActive(true);
        }
        break;
    case 9:
    case 10:
        SetShown(level9And10, true);
        break;
    case 11:
        SetShown(level11And12, true);
        break;
    case 12:
        SetShown(level11And12, true);
        for (const Ref<RockWater>& rock : rocks) {
            const RockWater* original = rock.Get();
            if (!original) continue;
            RockWater& copy = s.Instantiate(*original);
            copy.transform().SetPositionAndRotation(original->transform().Position(), original->transform().Rotation());
            copy.gameObject().SetActive(true);
            rockClones.emplace_back(copy);
        }
        break;
    default:
        break;
    }
    // Comparing addresses picks out one member, so one light goes on and the other three go off,
    // whatever the last level used.
    for (const Ref<Light>* light : {&light1, &light2, &light3, &light4}) SwitchLight(*light, light == lightOn);
}

void CanvasUI::OnClickContinue()
{
    isPause = false;
    // The time since previousTime is added to the wait in RunWaves, so the next wave comes a full
    // CreateWarriorTime after the resume. With previousTime 100, a resume at 130 and a
    // CreateWarriorTime of 20, pauseTime is 30 and the wave is due at 100 + 20 + 30 = 150.
    if (previousTime) pauseTime = Now() - *previousTime;
    SetShown(pnlLevel, false);
    SetShown(btContinue, false);
    if (isMageAudioPause) {
        isMageAudioPause = false;
        if (Warrior* leader = mageWarrior.Get()) {
            if (AudioSource* music = leader->audioSourceMage.Get()) music->Play();
        }
    }
    if (AudioSource* music = audioSourceGamePlay.Get()) music->Play();
}

} // namespace gw
