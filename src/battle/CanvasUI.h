#pragma once
// The battle controller: the one behaviour that owns a battle. It holds the level table, both
// sides' gold, the castle's energy, the result, the pause and the timers, the two unit rosters and
// every reference to the user interface and the scenery; every other behaviour of the game reads or
// writes its fields directly.
//
// Its operations are grouped by the subsystem that owns them, each group in its own source file:
//   battle/  BattleTick, EnemyWaves, BattleSetup, BattleEnd, ProgressStore, StartUp
//   units/   TargetSearch, AttackPacing, MageWarrior (the release of the water)
//   powers/  Placement, Fire, Water, Rocks, Reinforcements
//   links/   Links          ads/  VideoReward
//
// Timers are nullable timestamps in seconds on the scene's clock (monotonic, so a change of the
// device clock never floods or freezes a battle).

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/BattleBooks.h"
#include "battle/BattleReport.h"
#include "battle/EResult.h"
#include "battle/LevelData.h"
#include "battle/LevelStars.h"
#include "battle/TickedBehaviour.h"
#include "platform/canvas/PointerHandler.h"
#include "platform/canvas/Sprite.h"
#include "platform/core/Color.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/persistence/GameData.h"
#include "powers/CamData.h"
#include "powers/PlacementCheck.h"
#include "units/RosterGrid.h"

namespace gw {

class AudioClip;
class AudioSource;
class BaseWarrior;
class BTWarrior;
class Button;
class Camera;
class CapsuleCollider;
class EnemyWarrior;
class Gate;
class HandClick;
class HealthBar;
class Image;
class Light;
class MageWarrior;
class PlaneFloor;
class PnlTRX;
class RadialDial;
class RewardedVideoService;
class RockWater;
class SphereCollider;
class SystemServices;
struct TargetEnemyWarrior;
struct TargetWarrior;
class Text;
class Warrior;

using Timestamp = std::optional<double>;   // seconds on the scene clock; empty: not running

class CanvasUI : public TickedBehaviour, public PointerHandler {
public:
    CanvasUI();
    CanvasUI(const CanvasUI&) = default;

    // ---- battle state (code) --------------------------------------------------------------------
    int level() const { return levelValue; }
    void level(int value) { levelValue = value; }
    int gold = 0;
    int enemyGold = 0;
    float castleEnergy = 0;
    float maxEastleEnergy = 0;
    EResult result = EResult::Deafult;
    bool IsPause() const { return isPause; }
    void IsPause(bool value) { isPause = value; }
    // The length of the latest pause, set by the continue button, cleared by a wave and set-up.
    double PauseTime() const { return pauseTime; }
    Timestamp previousTime;
    Timestamp waitTime;
    Timestamp mageRunTime;
    bool isMageAudioPause = false;
    bool isRevive = true;
    int createWarriorIndex = 0;
    int wavesSent = 0;   // waves released in this battle, for the wave card; nothing reads it
    float fightDistance = 60;
    GameData gameData;
    std::vector<LevelData> listLevelData;

    // The books of the battle under way, opened by battle set-up and watched every tick.
    BattleBooks books;
    // The battle just fought, from its result until the next battle starts; the report card shows it.
    std::optional<BattleReport> lastReport;
    // The best stars of each won level, from the stars file beside the progress file (never in it).
    LevelStars levelStars;

    // Power flags: set by the power buttons, cleared by battle set-up.
    bool isHornClick = false;
    bool isFireClick = false;
    bool isRocksClick = false;
    bool isWaterFallClick = false;
    bool isArcherClick = false;
    bool isElfArcherClick = false;

    // ---- rosters, templates and live copies -----------------------------------------------------
    std::vector<Ref<EnemyWarrior>> listEnemyWarrior;
    std::vector<Ref<Warrior>> listWarrior;
    // The two rosters by where their units stand, for the target searches; kept up by them.
    RosterGrid warriorGrid;
    RosterGrid enemyGrid;
    std::vector<Ref<EnemyWarrior>> listFirstEnemyWarrior;
    std::vector<Ref<Warrior>> listFirstWarrior;
    Ref<Warrior> greenCalavary;
    Ref<Warrior> greenCalavaryMage;
    Ref<Warrior> greenArcher;
    Ref<Warrior> elfCalavary;
    Ref<Warrior> elfArcher;
    Ref<Warrior> elfHaevyWarrior;
    Ref<MageWarrior> mountedMageWarrior;
    Ref<Warrior> mageWarrior;
    Ref<MageWarrior> mageWarriorClone;
    Ref<Warrior> elfCalavaryWarrior;
    std::vector<Ref<RockWater>> rockClones;
    std::vector<Ref<GameObject>> listCloneRocks;

    // Attack-pacing lists: starts of recent attack sounds, in real seconds since start.
    std::vector<float> listArrowHumanTime;
    std::vector<float> listArrowOrcTime;
    std::vector<float> listSwordHumanTime;
    std::vector<float> listswordOrcTime;

    // ---- spawn points and anchors (scene) -------------------------------------------------------
    std::vector<Ref<CapsuleCollider>> listCapsuleEnemy0;
    std::vector<Ref<CapsuleCollider>> listCapsuleEnemy1;
    std::vector<Ref<CapsuleCollider>> listCapsuleEnemy2;
    std::vector<Ref<CapsuleCollider>> listCapsuleEnemy3;
    std::vector<Ref<CapsuleCollider>> listCapsuleEnemy4;
    std::vector<Ref<CapsuleCollider>> listCapsuleEnemy5;
    std::vector<Ref<CapsuleCollider>> listCapsuleEnemy6;
    std::vector<Ref<Gate>> gates;
    std::vector<Ref<CapsuleCollider>> listCapsuleCameraEndZ;
    Ref<CapsuleCollider> mageCapsuleCastle;
    Ref<CapsuleCollider> targetCapsuleForElves;
    Ref<CapsuleCollider> elfCalavaryCapsule;
    Ref<GameObject> frendlyCapsuleCastle;
    Ref<GameObject> frendlyCapsuleCastleArcher;
    Ref<GameObject> frendlyArchersGreen;
    Ref<GameObject> frendlyCapsuleLevel0;
    Ref<GameObject> frendlyCapsulesLevel0Heavy;

    // ---- cameras --------------------------------------------------------------------------------
    std::vector<Ref<Camera>> cameras;
    Ref<Camera> firstCamera;
    Ref<Camera> elfCamera;
    Ref<Camera> animCameraGreenArcher;
    Ref<Camera> cameraMagge;
    std::vector<Vector3> listCameraVector;
    std::map<Ref<Camera>, CamData> dicCamData;

    // ---- user interface (scene) -----------------------------------------------------------------
    Ref<BTWarrior> btArrow, btHeavy, btCavalry, btElf;
    Ref<GameObject> btArrowPanel, btHeavyPanel, btCavalryPanel, btElfPanel;
    Ref<Button> btHorn, btFire, btRocks, btWaterFall, btArcher, btElfArcher;
    Ref<Button> btHome, btContinue, btVideo, btRevive, btCloseLostResultPanel, btYes, btNo;
    Ref<Button> btLevel_1, btLevel0, btLevel1, btLevel2, btLevel3, btLevel4, btLevel5, btLevel6,
        btLevel7, btLevel8, btLevel9, btLevel10, btLevel11, btLevel12;
    Ref<Button> btSiblingGame1, btSiblingGame2, btSiblingGame3, btSiblingGame4, btSiblingGame5,
        btSiblingGame6, btShare;
    Ref<Button> btStar, btRateUs, btLater;
    Ref<GameObject> pnlLevel, pnlGame, pnlMessage, pnlLostResult, pnlRateUs;
    Ref<GameObject> pnlSettings;   // may be empty; Escape closes it before anything else
    Ref<PnlTRX> pnlTRX;
    Ref<Text> txtGold;
    Ref<Text> lblResult;
    Ref<HealthBar> castleHealthBar;
    Ref<RadialDial> enemyGoldDial;
    std::vector<Ref<Image>> listLockImage;
    std::vector<Ref<Image>> listOKImage;
    Ref<Image> imgStore1, imgStore2;
    Sprite spriteGoogle;
    Ref<HandClick> imgHandClickArcher, imgHandClickSword;
    Ref<Image> imgArrowSelectArcher, imgArrowSelectSword;
    Ref<SphereCollider> sphereClickHandle;
    Ref<PlaneFloor> planeFloorClickHandle;
    Ref<RewardedVideoService> rewardedVideoManager;
    bool isShowMyAds = true;

    // ---- scenery (scene) ------------------------------------------------------------------------
    std::vector<Ref<GameObject>> levels;
    Ref<GameObject> level0And1, level7And8, level9And10, level11And12;
    Ref<GameObject> level1ForGame, level7ForGame, level8ForGame;
    Ref<Light> light1, light2, light3, light4;
    Ref<GameObject> plane, fires, tent, house;
    Ref<GameObject> tentLevel8, waterFallLevel8, waterDynamicLevel8;
    std::vector<Ref<GameObject>> roksLevel8;
    std::vector<Ref<RockWater>> rocks;

    // ---- sound ----------------------------------------------------------------------------------
    std::vector<std::shared_ptr<const AudioClip>> clips;
    Ref<AudioSource> audioSourceGamePlay;
    Ref<AudioSource> audioSourceGame;
    std::shared_ptr<const AudioClip> clipIncorrect;
    std::shared_ptr<const AudioClip> clipHorn;
    std::shared_ptr<const AudioClip> clipBattle;

    // Chooses the hook every TickedBehaviour of the game, the controller included, ticks from:
    // false, the per-frame hook with the frame's delta; true, the fixed-step hook with the step's
    // delta. Nothing sets it.
    static bool isFixed;

    // ---- stage lookups --------------------------------------------------------------------------
    // Entries of the per-stage lists at the stage of the current `level`; empty when absent.
    Camera* GetCamera() const;
    Vector3 GetCameraPosition() const;
    // The battle camera of the current stage back at the pose of the start-up snapshot; a camera
    // without one keeps its pose. Battle set-up, and the joystick's way back (a double tap on its
    // knob, the Home key).
    void RestoreCameraPose();
    Gate* GetGate() const;
    CapsuleCollider* GetCapsuleCollider() const;

    // ---- units: target search, castle damage, attack-sound pacing (units/) ----------------------
    // The nearest opponent a unit should fight: what a linear scan of the other side's roster in
    // roster order gives, where only a strictly nearer unit replaces the best one (the earliest of
    // equals wins); found through the rosters' grids.
    TargetWarrior FindWarrior(EnemyWarrior& enemyWarrior);
    TargetEnemyWarrior FindEnemyWarrior(Warrior& warrior);
    // Takes a Warrior or an EnemyWarrior out of its roster (the first occurrence); anything else,
    // nullptr included, is ignored. Called by a unit as it dies.
    void RemoveWarrior(Behaviour* behaviour);
    // Not clamped: the energy may fall below 0; the battle tick reads 0 or less as the defeat.
    void DamageCastle(float damage);
    // Starts of attack sounds by kind and side, in real seconds since start. The Get operations drop
    // entries older than one second and count the rest; 2147483647 for a side that is neither Human
    // nor Orc.
    void AddArrowTime(const BaseWarrior& baseWarrior);
    void AddswordTime(const BaseWarrior& baseWarrior);
    int GetArrowTime(const BaseWarrior& baseWarrior);
    int GetSwordTime(const BaseWarrior& baseWarrior);

    // ---- battle set-up, end and progress --------------------------------------------------------
    void OnClickLevel_1();
    void OnClickLevel0();
    void OnClickLevel1();
    void OnClickLevel2();
    void OnClickLevel3();
    void OnClickLevel4();
    void OnClickLevel5();
    void OnClickLevel6();
    void OnClickLevel7();
    void OnClickLevel8();
    void OnClickLevel9();
    void OnClickLevel10();
    void OnClickLevel11();
    void OnClickLevel12();
    void OnClickContinue();
    // What the level button of `level` (-1 to 12) does, for front ends that start a battle
    // directly; other levels are ignored.
    void StartLevelFromMenu(int level);
    void HomeClick(bool isWinOrLost);
    void OnClickHome();
    // The window or page lost the player's attention: a battle under way pauses as the home button
    // would pause it; the menu, a paused battle and a result stay as they are.
    void PauseForLostFocus();
    void OnClickRevive();
    void Revive();
    void OnClickCloseResultPanel();
    void OnClickBtYes();
    void OnClickBtNo();
    void PlayRandomMsc();
    void CloseSound();
    void IsFail(const std::string& message);
    void IsLeft();
    void ShowMessage(const std::string& message);
    void Load();
    void Save(const GameData& record);
    void SetLockImage();
    // The stars file: read at start-up (a damaged one counts as no stars), written after a win
    // that beats a level's best.
    void LoadStars();
    // Shows each level's best stars beside its completed mark.
    void ShowStars();

    // ---- unit placement -------------------------------------------------------------------------
    // The unit kinds: the values of `createWarriorIndex` and the indexes of `listFirstWarrior`.
    enum UnitKind : int { Heavy = 0, Archer = 1, Cavalry = 2, Elf = 3 };
    static constexpr int UnitKindCount = 4;
    // What a placed warrior costs, by kind; the unit buttons show the same prices.
    static constexpr std::array<int, UnitKindCount> GoldCost = {100, 120, 150, 160};
    // The unit-kind button that selects `kind`; nullptr for any other value or a missing button.
    BTWarrior* KindButton(int kind) const;
    void OnClickBtArrow();
    void OnClickBtHeavy();
    void OnClickBtCavalry();
    void OnClickBtElf();
    void ClearColor();
    // Pays for and places one warrior of the selected kind at a world point; refused with the
    // refusal cue on a spot the kind may not take or without the gold; nothing once there is a
    // result. `isOnGate` covers tower spots too.
    void CreateWarrior(Vector3 position, bool isOnGate, bool isNoArcher, bool isOnTower);
    // What CreateWarrior would do with these flags for the selected kind; the placement preview
    // asks the same, so it can never promise what the tap then refuses.
    PlacementVerdict CheckPlacement(bool isOnGate, bool isNoArcher) const;
    // The marker a tap at the screen point would resolve, through GetCamera(); empty when the ray
    // hits nothing. An object whose first behaviour is no marker gives a spot without one.
    std::optional<PlacementSpot> SpotAt(Vector2 screenPoint) const;
    // Presses that begin on the battle screen's own panels (not on a button or the joystick) come
    // here; their release is a tap on the battlefield.
    void OnPointerUp(const PointerEvent& event) override;

    // ---- special powers -------------------------------------------------------------------------
    // Each acts at its own levels only (the horn 5 and 6, the archers 1, 2 and 10, the elves 0) and
    // does nothing elsewhere; the button handler has used the power up either way.
    void CreateFrendly();
    void CreateFrendlyArcher();
    void CreateFrendlyElfArcher();
    // Switches from the battle camera to the elf column's camera.
    void StartElfArcherAnim();
    void Fire();
    // Every living unit of both rosters standing in the rectangle (world x and z, bounds inclusive)
    // gets `damage` pending, by the rule of Demage.
    void FireDamage(float damage, float xl, float xr, float zt, float zb);
    void WaterFall();
    // Reveals the water-fall button once every live orc is near the water line at `waterCenter`.
    void ControlDamage(Vector3 waterCenter);
    // Every unit of both rosters in the water's area about `waterCenter` (closer than 30 along x and
    // 20 along z, standing at height 1 or lower) gets `damage` pending, by the rule of Demage.
    void DamageAllWarrior(Vector3 waterCenter, float damage);
    // Called once by the mounted mage when his cast is done: the tent of level 8 goes, the dam rocks
    // fall (and are destroyed 15 s later), the waterfall and the moving water start.
    void MageWaterFall();
    void Rocks();

    // ---- links and rewards ----------------------------------------------------------------------
    // Installed exactly when the package manager finds a launch intent; any failure is "not
    // installed", and an unreachable manager is logged.
    static bool LaunchControlPackage(SystemServices& system, const std::string& packagename);
    // Starts the installed app, or opens its store page.
    static void Launch(SystemServices& system, const std::string& packagename);
    // Shows the button of each game that is not installed and hides the others.
    void LaunchControl(const std::vector<std::string>& packagenames, const std::vector<Ref<Button>>& bts);
    static std::string ShareText();
    void MoreGames();
    void OnClickRateUs();
    void OnClickRateUsOK();
    void OnClickLater();
    void PrivacyPolicy();
    void OnClickTRX();
    void IsReward();

protected:
    void Start() override;

private:
    void Bind(const Ref<Button>& button, const char* name, void (CanvasUI::*handler)());
    void BindPower(const Ref<Button>& button, const char* name, bool CanvasUI::*flag, void (CanvasUI::*power)());
    void OnClickVideo();
    void OnClickShare();
    void OpenSiblingGame(int number);
    std::vector<std::string> SiblingPackageIds() const;
    void SelectKind(int kind, const Ref<GameObject>& panel);
    // The battle tick: timers, waves and the end of a battle (BattleTick.cpp).
    void Tick(float deltaSeconds) override;
    void FlyCameraToHornLeader(float deltaSeconds, double now);
    void RunWaves(double now);
    void ShowResult(const std::string& line, Color colour);
    void CreateEnemyWarrior();
    const std::vector<Ref<CapsuleCollider>>& SpawnPointsOfStage() const;
    void NewGame(int newLevel);
    // The steps of NewGame, in its order.
    void ShowTutorialHints(int newLevel);
    // A final result ends the tutorial's battle too: no hint stays up to point at the result.
    void HideTutorialHints();
    void ClearPreviousBattle();
    void ShowNewLevel(int newLevel);
    void ResetSharedScenery();
    void ShowLevelScenery();
    void BeginBattle();
    void RefusalCue();
    // Shows castleEnergy of maxEastleEnergy on the health bar.
    void RedrawCastleBar();
    void ShowGold();
    void RevealPowers();
    double Now() const;
    std::string ProgressFilePath() const;
    std::string StarsFilePath() const;
    // The report of the battle that just ended with `result`; a win records its stars.
    void FinishReport(EResult ending);

    int levelValue = 0;
    bool isPause = false;
    double pauseTime = 0;
    bool progressUnreadable = false;   // the file found at start-up; kept aside by the first save
};

} // namespace gw
