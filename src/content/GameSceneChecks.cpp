#include "content/GameSceneChecks.h"

#include <vector>

#include "ads/PanelAd.h"
#include "ads/RewardedVideoService.h"
#include "battle/CanvasUI.h"
#include "content/ClickBinding.h"
#include "content/PlacementAids.h"
#include "content/ShapeMesh.h"
#include "content/StageView.h"
#include "links/PnlTRX.h"
#include "platform/animation/Animation.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/canvas/Button.h"
#include "platform/canvas/HealthBar.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/RadialDial.h"
#include "platform/canvas/Text.h"
#include "platform/core/Scene.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene3d/Camera.h"
#include "platform/scene3d/Light.h"
#include "platform/scene3d/MeshRenderer.h"
#include "powers/ArcherTower.h"
#include "powers/BTWarrior.h"
#include "powers/CubeFire.h"
#include "powers/ElfCameraCS.h"
#include "powers/Gate.h"
#include "powers/HandClick.h"
#include "powers/PlaneFloor.h"
#include "powers/RockWater.h"
#include "powers/WaterTrap.h"
#include "units/EnemyWarrior.h"
#include "units/MageWarrior.h"
#include "units/Warrior.h"

namespace gw {

namespace {

constexpr std::size_t Stages = 7;
constexpr std::size_t Levels = 14;
constexpr std::size_t MusicTracks = 3;
constexpr std::size_t SpawnPointsPerStage = 3;

// The clip layout the units' start-up indexes (attack and death ranges inclusive).
struct ClipLayout {
    std::size_t clips;
    int firstAttack, lastAttack, firstDeath, lastDeath;
};
constexpr ClipLayout ArcherClips{9, 5, 5, 7, 8};
constexpr ClipLayout MeleeClips{11, 6, 7, 9, 10};
constexpr std::size_t MageClips = 4;   // standing, -, riding, casting

// Stops at the first fault; every check after it is skipped.
class Checker {
public:
    Checker(const RootFiles& files_) : files(files_) {}

    bool Failed() const { return !error.empty(); }
    const std::string& Error() const { return error; }

    void Fail(const GameObject& at, const std::string& what)
    {
        if (!Failed()) error = Located(files, at, what);
    }

    template <class T>
    bool Need(const GameObject& owner, const std::string& field, const Ref<T>& ref)
    {
        if (!ref) Fail(owner, field + " is not set");
        return static_cast<bool>(ref);
    }

    template <class T>
    void NeedList(const GameObject& owner, const std::string& field, const std::vector<Ref<T>>& list,
                  std::size_t count, bool exactly, const std::string& meaning)
    {
        if (Failed()) return;
        if (exactly ? list.size() != count : list.size() < count) {
            Fail(owner, field + " has " + std::to_string(list.size()) + " entries; it needs " +
                            (exactly ? "" : "at least ") + std::to_string(count) + ", " + meaning);
            return;
        }
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (!list[i]) return Fail(owner, field + " entry " + std::to_string(i) + " is not set");
        }
    }

private:
    const RootFiles& files;
    std::string error;
};

// A template must be inactive itself: its copies start with its flag, and their creators activate
// them only after setting them up.
void Inactive(Checker& check, const GameObject& o, const std::string& what)
{
    if (o.ActiveSelf()) check.Fail(o, what + " must be inactive: it is a template");
}

void CheckClips(Checker& check, const GameObject& o, const Animation& anim, const ClipLayout& layout, const char* kind)
{
    const auto& clips = anim.Clips();
    if (clips.size() < layout.clips) {
        return check.Fail(o, std::string(kind) + " template has " + std::to_string(clips.size()) + " clips; it needs at least " +
                                 std::to_string(layout.clips));
    }
    const auto mustEnd = [&](int first, int last, const char* what) {
        for (int i = first; i <= last; ++i) {
            if (clips[static_cast<std::size_t>(i)]->IsLooping()) {
                check.Fail(o, std::string(what) + " clip " + std::to_string(i) + " \"" + clips[static_cast<std::size_t>(i)]->name +
                                  "\" loops; it must end");
            }
        }
    };
    mustEnd(layout.firstAttack, layout.lastAttack, "attack");
    mustEnd(layout.firstDeath, layout.lastDeath, "death");
}

void CheckUnitTemplate(Checker& check, const CanvasUI& ui, const BaseWarrior* unit, EWarriorType side)
{
    if (check.Failed() || !unit) return;
    const GameObject& o = unit->gameObject();
    Inactive(check, o, "a unit");
    if (unit->warriorType != side) {
        check.Fail(o, side == EWarriorType::Orc ? "an orc template needs warriorType Orc" : "a player template needs warriorType Human");
    }
    if (unit->canvasUI.Get() != &ui) check.Fail(o, "canvasUI must be the battle controller");
    if (!o.GetComponent<CharacterController>()) check.Fail(o, "a unit needs a CharacterController on its own object");
    if (!o.GetComponent<AudioSource>()) check.Fail(o, "a unit needs an AudioSource on its own object");
    const Animation* anim = o.GetComponent<Animation>();
    if (!anim) return check.Fail(o, "a unit needs a clip player on its own object (a model with clips)");
    if (unit->warriorFightType == EWarriorFightType::Archer) {
        CheckClips(check, o, *anim, ArcherClips, "an archer");
    } else {
        CheckClips(check, o, *anim, MeleeClips, "a melee");
    }
}

void CheckPerStageAndPerLevel(Checker& check, const CanvasUI& c, const GameObject& o)
{
    const std::string stages = "one per stage";
    check.NeedList(o, "CanvasUI.cameras", c.cameras, Stages, true, stages);
    check.NeedList(o, "CanvasUI.gates", c.gates, Stages, true, stages);
    check.NeedList(o, "CanvasUI.listCapsuleCameraEndZ", c.listCapsuleCameraEndZ, Stages, true, stages);
    const std::vector<Ref<CapsuleCollider>>* spawns[] = {&c.listCapsuleEnemy0, &c.listCapsuleEnemy1, &c.listCapsuleEnemy2,
                                                         &c.listCapsuleEnemy3, &c.listCapsuleEnemy4, &c.listCapsuleEnemy5,
                                                         &c.listCapsuleEnemy6};
    for (std::size_t s = 0; s < Stages; ++s) {
        check.NeedList(o, "CanvasUI.listCapsuleEnemy" + std::to_string(s), *spawns[s], SpawnPointsPerStage, false,
                       "spawn points at the far end of the stage");
    }

    const std::string levels = "one per level from -1 to 12";
    check.NeedList(o, "CanvasUI.levels", c.levels, Levels, true, levels);
    check.NeedList(o, "CanvasUI.listLockImage", c.listLockImage, Levels, true, levels);
    check.NeedList(o, "CanvasUI.listOKImage", c.listOKImage, Levels, true, levels);
    const std::vector<Ref<Button>> buttons = {c.btLevel_1, c.btLevel0,  c.btLevel1,  c.btLevel2, c.btLevel3,
                                              c.btLevel4,  c.btLevel5,  c.btLevel6,  c.btLevel7, c.btLevel8,
                                              c.btLevel9,  c.btLevel10, c.btLevel11, c.btLevel12};
    for (std::size_t i = 0; i < buttons.size() && !check.Failed(); ++i) {
        check.Need(o, "CanvasUI.btLevel" + (i == 0 ? std::string("_1") : std::to_string(i - 1)), buttons[i]);
    }
    for (std::size_t i = 0; i < c.listLockImage.size() && !check.Failed(); ++i) {
        if (!c.listLockImage[i]->gameObject().ActiveSelf()) {
            check.Fail(o, "CanvasUI.listLockImage entry " + std::to_string(i) + " must start shown (only code hides it)");
        }
        if (c.listOKImage[i]->gameObject().ActiveSelf()) {
            check.Fail(o, "CanvasUI.listOKImage entry " + std::to_string(i) + " must start hidden (only code shows it)");
        }
    }
}

void CheckReferences(Checker& check, const CanvasUI& c, const GameObject& o)
{
#define GW_NEED(field) check.Need(o, "CanvasUI." #field, c.field)
    GW_NEED(greenCalavary); GW_NEED(greenCalavaryMage); GW_NEED(greenArcher); GW_NEED(elfCalavary);
    GW_NEED(elfArcher); GW_NEED(elfHaevyWarrior); GW_NEED(mountedMageWarrior);
    GW_NEED(mageCapsuleCastle); GW_NEED(targetCapsuleForElves); GW_NEED(elfCalavaryCapsule);
    GW_NEED(frendlyCapsuleCastle); GW_NEED(frendlyCapsuleCastleArcher); GW_NEED(frendlyArchersGreen);
    GW_NEED(frendlyCapsuleLevel0); GW_NEED(frendlyCapsulesLevel0Heavy);
    GW_NEED(firstCamera); GW_NEED(elfCamera); GW_NEED(animCameraGreenArcher);
    GW_NEED(btArrow); GW_NEED(btHeavy); GW_NEED(btCavalry); GW_NEED(btElf);
    GW_NEED(btArrowPanel); GW_NEED(btHeavyPanel); GW_NEED(btCavalryPanel); GW_NEED(btElfPanel);
    GW_NEED(btHorn); GW_NEED(btFire); GW_NEED(btRocks); GW_NEED(btWaterFall); GW_NEED(btArcher); GW_NEED(btElfArcher);
    GW_NEED(btHome); GW_NEED(btContinue); GW_NEED(btVideo); GW_NEED(btRevive); GW_NEED(btCloseLostResultPanel);
    GW_NEED(btYes); GW_NEED(btNo);
    GW_NEED(btSiblingGame1); GW_NEED(btSiblingGame2); GW_NEED(btSiblingGame3); GW_NEED(btSiblingGame4);
    GW_NEED(btSiblingGame5); GW_NEED(btSiblingGame6); GW_NEED(btShare); GW_NEED(btStar); GW_NEED(btRateUs); GW_NEED(btLater);
    GW_NEED(pnlLevel); GW_NEED(pnlGame); GW_NEED(pnlMessage); GW_NEED(pnlLostResult); GW_NEED(pnlRateUs); GW_NEED(pnlTRX);
    GW_NEED(txtGold); GW_NEED(lblResult); GW_NEED(castleHealthBar); GW_NEED(enemyGoldDial);
    GW_NEED(imgStore1); GW_NEED(imgStore2); GW_NEED(imgHandClickArcher); GW_NEED(imgHandClickSword);
    GW_NEED(imgArrowSelectArcher); GW_NEED(imgArrowSelectSword); GW_NEED(sphereClickHandle);
    GW_NEED(planeFloorClickHandle); GW_NEED(rewardedVideoManager);
    GW_NEED(level0And1); GW_NEED(level7And8); GW_NEED(level9And10); GW_NEED(level11And12);
    GW_NEED(level1ForGame); GW_NEED(level7ForGame); GW_NEED(level8ForGame);
    GW_NEED(light1); GW_NEED(light2); GW_NEED(light3); GW_NEED(light4);
    GW_NEED(plane); GW_NEED(fires); GW_NEED(tent); GW_NEED(house);
    GW_NEED(tentLevel8); GW_NEED(waterFallLevel8); GW_NEED(waterDynamicLevel8);
    GW_NEED(audioSourceGame);
#undef GW_NEED
    if (check.Failed()) return;
    if (c.spriteGoogle.Empty()) check.Fail(o, "CanvasUI.spriteGoogle is not set");
    if (!c.clipIncorrect || !c.clipHorn || !c.clipBattle) {
        check.Fail(o, "CanvasUI.clipIncorrect, clipHorn and clipBattle must all be set");
    }
    if (c.clips.size() < MusicTracks) {
        check.Fail(o, "CanvasUI.clips has " + std::to_string(c.clips.size()) + " entries; it needs at least " +
                          std::to_string(MusicTracks) + " battle tracks");
    }
    for (std::size_t i = 0; i < c.clips.size(); ++i) {
        if (!c.clips[i]) check.Fail(o, "CanvasUI.clips entry " + std::to_string(i) + " is not set");
    }
    if (check.Failed()) return;
    if (!c.pnlGame->GetComponent<AudioSource>()) check.Fail(*c.pnlGame, "pnlGame carries the music: it needs an AudioSource");
    if (!c.pnlLevel->ActiveSelf()) check.Fail(*c.pnlLevel, "the level menu is the first screen: it must start shown");
}

void CheckTemplates(Checker& check, const CanvasUI& c, const GameObject& o)
{
    check.NeedList(o, "CanvasUI.listFirstWarrior", c.listFirstWarrior, 4, false, "heavy, archer, cavalry and elf");
    check.NeedList(o, "CanvasUI.listFirstEnemyWarrior", c.listFirstEnemyWarrior, 3, false,
                   "the orc kinds bought for 100, 120 and 150");
    if (check.Failed()) return;
    for (const auto& w : c.listFirstWarrior) CheckUnitTemplate(check, c, w.Get(), EWarriorType::Human);
    for (const auto& e : c.listFirstEnemyWarrior) CheckUnitTemplate(check, c, e.Get(), EWarriorType::Orc);
    for (const Ref<Warrior>* w : {&c.greenCalavary, &c.greenCalavaryMage, &c.greenArcher, &c.elfCalavary, &c.elfArcher,
                                  &c.elfHaevyWarrior}) {
        CheckUnitTemplate(check, c, w->Get(), EWarriorType::Human);
    }
    if (check.Failed()) return;
    const Warrior& leader = *c.greenCalavaryMage;
    check.Need(leader.gameObject(), "Warrior.mageCamera", leader.mageCamera);
    check.Need(leader.gameObject(), "Warrior.audioSourceMage", leader.audioSourceMage);

    const GameObject& mage = c.mountedMageWarrior->gameObject();
    Inactive(check, mage, "the mounted mage");
    if (mage.GetComponent<MageWarrior>()->canvasUI.Get() != &c) check.Fail(mage, "canvasUI must be the battle controller");
    if (!mage.GetComponent<CharacterController>()) check.Fail(mage, "the mounted mage needs a CharacterController");
    const Animation* anim = mage.GetComponent<Animation>();
    if (!anim || anim->ClipCount() < MageClips) {
        check.Fail(mage, "the mounted mage needs at least " + std::to_string(MageClips) + " clips (stand, -, ride, cast)");
    }

    // Boulders and dam rocks hang still on kinematic bodies until their power lets them go.
    const auto held = [&](const GameObject& rock, const std::string& what) {
        Inactive(check, rock, what);
        const Rigidbody* body = rock.GetComponent<Rigidbody>();
        if (!body || !body->isKinematic) check.Fail(rock, what + " needs a kinematic Rigidbody");
    };
    for (std::size_t i = 0; i < c.roksLevel8.size() && !check.Failed(); ++i) {
        if (!c.roksLevel8[i]) return check.Fail(o, "CanvasUI.roksLevel8 entry " + std::to_string(i) + " is not set");
        held(*c.roksLevel8[i], "a dam rock");
    }
    for (std::size_t i = 0; i < c.rocks.size() && !check.Failed(); ++i) {
        if (!c.rocks[i]) return check.Fail(o, "CanvasUI.rocks entry " + std::to_string(i) + " is not set");
        const GameObject& rock = c.rocks[i]->gameObject();
        held(rock, "a boulder");
        bool trigger = false;
        for (const Collider* collider : rock.GetComponents<Collider>()) trigger = trigger || collider->isTrigger;
        if (!trigger) check.Fail(rock, "a boulder needs a trigger collider to strike units");
    }
}

// What each power finds on its scene objects.
void CheckPowers(Checker& check, const CanvasUI& c)
{
    // Fire: every child of the group is a cube that sizes its rectangle from a renderer.
    const GameObject& fires = *c.fires;
    if (fires.ChildCount() == 0) check.Fail(fires, "the fire power needs at least one fire cube under it");
    for (const GameObject* cube : fires.Children()) {
        if (check.Failed()) return;
        const CubeFire* fire = cube->GetComponent<CubeFire>();
        if (!fire) return check.Fail(*cube, "a fire cube needs a CubeFire");
        if (fire->canvasUI.Get() != &c) check.Fail(*cube, "CubeFire.canvasUI must be the battle controller");
        if (!cube->GetComponent<MeshRenderer>() && !cube->GetComponent<ShapeMesh>()) {
            check.Fail(*cube, "a fire cube sizes its area from its renderer: it needs a ShapeMesh or a mesh of its own");
        }
    }

    // Water: the moving water rises by its own behaviour.
    const GameObject& water = *c.waterDynamicLevel8;
    const WaterTrap* trap = water.GetComponent<WaterTrap>();
    if (!trap) return check.Fail(water, "the moving water needs a WaterTrap");
    if (trap->canvasUI.Get() != &c) return check.Fail(water, "WaterTrap.canvasUI must be the battle controller");

    // The mounted mage rides to the tent the water power removes, watched by his own camera.
    const MageWarrior& mage = *c.mountedMageWarrior;
    if (!check.Need(mage.gameObject(), "MageWarrior.tent", mage.tent)) return;
    if (!check.Need(mage.gameObject(), "MageWarrior.camera", mage.camera)) return;
    if (mage.tent.Get() != c.tentLevel8.Get()) check.Fail(mage.gameObject(), "MageWarrior.tent must be CanvasUI.tentLevel8");

    // The two animated cameras end by the normalised time of their animation.
    const GameObject& elves = c.elfCamera->gameObject();
    const Animator* elfFlight = elves.GetComponent<Animator>();
    if (!elves.GetComponent<ElfCameraCS>()) check.Fail(elves, "the elf camera needs an ElfCameraCS to switch itself off");
    if (!elfFlight || elfFlight->StateCount() == 0) check.Fail(elves, "the elf camera needs an Animator with its flight");
    const GameObject& archers = c.animCameraGreenArcher->gameObject();
    const Animator* archerFlight = archers.GetComponent<Animator>();
    if (!archerFlight || !archerFlight->HasState("CamAnimGreenArcher")) {
        check.Fail(archers, "the friendly archers' camera needs an Animator with the state \"CamAnimGreenArcher\"");
    }
}

void CheckPanels(Checker& check, const Scene& scene, const CanvasUI& c)
{
    const RewardedVideoService& videos = *c.rewardedVideoManager;
    if (!check.Need(videos.gameObject(), "RewardedVideoService.panelAd", videos.panelAd)) return;
    const PanelAd& house = *videos.panelAd;
    if (house.listIcon.size() < 2 || house.listImage.size() < 2) {
        check.Fail(house.gameObject(), "PanelAd.listIcon and listImage need two sprites each (games 5 and 2)");
    }
    check.Need(house.gameObject(), "PanelAd.imgIcon", house.imgIcon);
    check.Need(house.gameObject(), "PanelAd.img", house.img);
    for (const ClickBinding* binding : scene.FindObjectsOfType<ClickBinding>(true)) {
        if (check.Failed()) return;
        if (const std::string problem = binding->Problem(); !problem.empty()) check.Fail(binding->gameObject(), problem);
    }
}

// Placement classifies a tap by the first behaviour of the object hit: the marker must be it.
void CheckMarkers(Checker& check, const Scene& scene)
{
    const auto first = [](const GameObject& o) -> const Behaviour* {
        for (const auto& c : o.Components()) {
            if (const auto* b = dynamic_cast<const Behaviour*>(c.get())) return b;
        }
        return nullptr;
    };
    const auto mustLead = [&](const Behaviour& marker, const char* type) {
        if (!check.Failed() && first(marker.gameObject()) != &marker) {
            check.Fail(marker.gameObject(), std::string(type) + " must be the object's first behaviour, or taps miss it");
        }
        if (!check.Failed() && !marker.GetComponent<Collider>()) {
            check.Fail(marker.gameObject(), std::string(type) + " needs a collider for taps to hit");
        }
    };
    for (const PlaneFloor* m : scene.FindObjectsOfType<PlaneFloor>(true)) mustLead(*m, "PlaneFloor");
    for (const ArcherTower* m : scene.FindObjectsOfType<ArcherTower>(true)) mustLead(*m, "ArcherTower");
    for (const Gate* m : scene.FindObjectsOfType<Gate>(true)) mustLead(*m, "Gate");
}

// The stage shown is the one of the current camera, so each stage's camera must stand in it.
void CheckStageView(Checker& check, const Scene& scene, const CanvasUI& c)
{
    const std::vector<StageView*> views = scene.FindObjectsOfType<StageView>(true);
    if (views.size() != 1) return check.Fail(c.gameObject(), "the scene needs exactly one StageView");
    const StageView& view = *views[0];
    const GameObject& o = view.gameObject();
    if (view.canvasUI.Get() != &c) return check.Fail(o, "StageView.canvasUI must be the battle controller");
    check.NeedList(o, "StageView.stages", view.stages, Stages, true, "one per stage");
    for (std::size_t i = 0; i < Stages && !check.Failed(); ++i) {
        if (!c.cameras[i]->gameObject().IsChildOf(*view.stages[i])) {
            check.Fail(o, "the camera of stage " + std::to_string(i) + " (CanvasUI.cameras entry " + std::to_string(i) +
                              ") is not in StageView.stages entry " + std::to_string(i));
        }
    }
}

} // namespace

std::string Located(const RootFiles& files, const GameObject& object, const std::string& what)
{
    const GameObject* root = &object;
    while (root->Parent()) root = root->Parent();
    auto it = files.find(root);
    return (it == files.end() ? std::string("(scene)") : it->second) + ": " + ObjectPath(object) + ": " + what;
}

std::string CheckGameScene(const Scene& scene, const RootFiles& files)
{
    Checker check(files);
    const std::vector<CanvasUI*> controllers = scene.FindObjectsOfType<CanvasUI>(true);
    if (controllers.size() != 1) {
        return "scene/main.json: the scene needs exactly one CanvasUI; it has " + std::to_string(controllers.size());
    }
    const CanvasUI& c = *controllers[0];
    const GameObject& o = c.gameObject();
    CheckReferences(check, c, o);
    if (!check.Failed()) CheckPerStageAndPerLevel(check, c, o);
    if (!check.Failed()) CheckTemplates(check, c, o);
    if (!check.Failed()) CheckPowers(check, c);
    if (!check.Failed()) CheckPanels(check, scene, c);
    if (!check.Failed()) CheckMarkers(check, scene);
    if (!check.Failed()) CheckStageView(check, scene, c);
    return check.Error();
}

} // namespace gw
