// The controller's start-up: progress, button bindings, scenery, camera poses and level marks.
#include <stdexcept>

#include "ads/RewardedVideoService.h"
#include "battle/CanvasUI.h"
#include "platform/audio/AudioSource.h"
#include "platform/canvas/Button.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/RadialDial.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/scene3d/Camera.h"
#include "powers/BTWarrior.h"

namespace gw {

namespace {

// A scene reference start-up cannot do without; its absence ends start-up (see Start).
template <class T>
T& Need(const Ref<T>& ref, const char* name)
{
    // The name goes into the message, so the line Start logs tells which reference was unset, as
    // in "btHome is not set".
    T* target = ref.Get();
    if (!target) throw std::runtime_error(std::string(name) + " is not set");
    return *target;
}

} // namespace

// The button must exist now, or Need throws; the controller is looked up at each click through the
// captured Ref, so a click after it has gone does nothing.
void CanvasUI::Bind(const Ref<Button>& button, const char* name, void (CanvasUI::*handler)())
{
    Need(button, name).onClick.Add([self = Ref<CanvasUI>(this), handler] {
        if (CanvasUI* controller = self.Get()) (controller->*handler)();
    });
}

// Works as Bind does, but raises the power's flag and hides its button before calling the power,
// so the power runs with both already changed. Nothing here shows the button again or lowers the
// flag.
void CanvasUI::BindPower(const Ref<Button>& button, const char* name, bool CanvasUI::*flag,
                         void (CanvasUI::*power)())
{
    Need(button, name).onClick.Add([self = Ref<CanvasUI>(this), button, flag, power] {
        CanvasUI* controller = self.Get();
        if (!controller) return;
        controller->*flag = true;
        // The button is looked up afresh at the click, and the power still runs if it has gone.
        if (Button* b = button.Get()) b->gameObject().SetActive(false);
        (controller->*power)();
    });
}

// The steps run in a fixed order, and the first unset reference that goes through Need ends them:
// later steps are not done, while bindings already made stay in place.
void CanvasUI::Start()
{
    // Store badges.
    for (const Ref<Image>* badge : {&imgStore1, &imgStore2}) {
        // This loop stands outside the try and does not use Need, so a missing badge is passed
        // over.
        if (Image* image = badge->Get()) image->sprite = spriteGoogle;
    }
    try {
        // The music player.
        // May stay empty: an absent audio source is skipped wherever the music is played.
        audioSourceGamePlay = Need(pnlGame, "pnlGame").GetComponent<AudioSource>();

        // Progress; an unreadable file is logged and the defaults stand. Then the stars, which
        // never hold up start-up either.
        Load();
        LoadStars();

        // The elf button and the bindings of the battle screen and the level menu.
        Need(btElf, "btElf").gameObject().SetActive(true);
        // These two buttons are required only when isRevive is set; otherwise they may be unset
        // without ending start-up.
        if (isRevive) {
            Bind(btCloseLostResultPanel, "btCloseLostResultPanel", &CanvasUI::OnClickCloseResultPanel);
            Bind(btRevive, "btRevive", &CanvasUI::OnClickRevive);
        }
        // These references are BTWarrior rather than Button and are bound to OnClickUp, so Bind
        // does not fit and the loop repeats its pattern.
        const std::pair<const Ref<BTWarrior>*, void (CanvasUI::*)()> unitButtons[] = {
            {&btArrow, &CanvasUI::OnClickBtArrow},
            {&btHeavy, &CanvasUI::OnClickBtHeavy},
            {&btCavalry, &CanvasUI::OnClickBtCavalry},
            {&btElf, &CanvasUI::OnClickBtElf},
        };
        for (const auto& [button, handler] : unitButtons) {
            // The handler is copied by an init-capture because C++17 does not let a lambda capture
            // a structured binding by name.
            Need(*button, "unit button").OnClickUp.Add([self = Ref<CanvasUI>(this), handler = handler] {
                if (CanvasUI* controller = self.Get()) (controller->*handler)();
            });
        }
        Bind(btHome, "btHome", &CanvasUI::OnClickHome);
        Bind(btContinue, "btContinue", &CanvasUI::OnClickContinue);
        Bind(btYes, "btYes", &CanvasUI::OnClickBtYes);
        Bind(btNo, "btNo", &CanvasUI::OnClickBtNo);
        // btLevel_1 and btLevel1 are two separate buttons, each with its own handler, so the
        // underscore matters when editing this table.
        const std::pair<const Ref<Button>*, void (CanvasUI::*)()> levelButtons[] = {
            {&btLevel_1, &CanvasUI::OnClickLevel_1}, {&btLevel0, &CanvasUI::OnClickLevel0},
            {&btLevel1, &CanvasUI::OnClickLevel1},   {&btLevel2, &CanvasUI::OnClickLevel2},
            {&btLevel3, &CanvasUI::OnClickLevel3},   {&btLevel4, &CanvasUI::OnClickLevel4},
            {&btLevel5, &CanvasUI::OnClickLevel5},   {&btLevel6, &CanvasUI::OnClickLevel6},
            {&btLevel7, &CanvasUI::OnClickLevel7},   {&btLevel8, &CanvasUI::OnClickLevel8},
            {&btLevel9, &CanvasUI::OnClickLevel9},   {&btLevel10, &CanvasUI::OnClickLevel10},
            {&btLevel11, &CanvasUI::OnClickLevel11}, {&btLevel12, &CanvasUI::OnClickLevel12},
        };
        // All entries share one name, so the logged message does not tell which level button was
        // unset.
        for (const auto& [button, handler] : levelButtons) Bind(*button, "level button", handler);

        // Level scenery hidden; the cameras' start positions.
        for (const Ref<GameObject>& root : levels) Need(root, "levels entry").SetActive(false);
        for (const Ref<Camera>& camera : cameras) {
            // An unset camera throws instead of being passed over, so position i belongs to camera
            // i as long as the list began empty.
            listCameraVector.push_back(Need(camera, "cameras entry").transform().Position());
        }

        // Sibling games, the video button and the six powers.
        const Ref<Button>* siblings[] = {&btSiblingGame1, &btSiblingGame2, &btSiblingGame3,
                                         &btSiblingGame4, &btSiblingGame5, &btSiblingGame6};
        for (int k = 0; k < 6; ++k) {
            // The index is captured by value, and the games are numbered from 1: the button at
            // index 0 opens game 1, and the one at index 5 opens game 6.
            Need(*siblings[k], "sibling-game button").onClick.Add([self = Ref<CanvasUI>(this), k] {
                if (CanvasUI* controller = self.Get()) controller->OpenSiblingGame(k + 1);
            });
        }
        Bind(btVideo, "btVideo", &CanvasUI::OnClickVideo);
        // Nothing checks that the button, flag and handler in one call belong to the same power; a
        // mixed-up flag would still compile.
        BindPower(btHorn, "btHorn", &CanvasUI::isHornClick, &CanvasUI::CreateFrendly);
        BindPower(btFire, "btFire", &CanvasUI::isFireClick, &CanvasUI::Fire);
        BindPower(btWaterFall, "btWaterFall", &CanvasUI::isWaterFallClick, &CanvasUI::WaterFall);
        BindPower(btArcher, "btArcher", &CanvasUI::isArcherClick, &CanvasUI::CreateFrendlyArcher);
        BindPower(btElfArcher, "btElfArcher", &CanvasUI::isElfArcherClick, &CanvasUI::CreateFrendlyElfArcher);
        BindPower(btRocks, "btRocks", &CanvasUI::isRocksClick, &CanvasUI::Rocks);

        // The dial, the level marks and the sibling buttons.
        Need(enemyGoldDial, "enemyGoldDial").SetValue(50);
        SetLockImage();
        ShowStars();
        // Hiding comes first, so without isShowMyAds none of them is left showing. With it,
        // LaunchControl receives them all hidden, in the same order as the game numbers above.
        for (const Ref<Button>* sibling : siblings) Need(*sibling, "sibling-game button").gameObject().SetActive(false);
        if (isShowMyAds) {
            std::vector<Ref<Button>> buttons;
            for (const Ref<Button>* sibling : siblings) buttons.push_back(*sibling);
            LaunchControl(SiblingPackageIds(), buttons);
        }

        // Share, and the cameras' start poses for every battle set-up.
        Bind(btShare, "btShare", &CanvasUI::OnClickShare);
        for (const Ref<Camera>& camera : cameras) {
            const Transform& t = Need(camera, "cameras entry").transform();
            // Unlike listCameraVector this keeps the rotation too, and it is keyed by the camera,
            // so a camera listed twice overwrites its entry instead of adding one.
            dicCamData[camera] = CamData{t.Position(), t.Rotation()};
        }
    } catch (const std::exception& e) {
        // The exception goes no further than this log line, so Start returns normally even when
        // start-up was cut short.
        Log::Error("START: start-up stopped: %s", e.what());
    }
}

// Hides the button before asking for the video, so a second click cannot make a second request.
// The reward is left to the callback given to ShowVideo, which does nothing if the controller has
// gone by then.
void CanvasUI::OnClickVideo()
{
    if (Button* video = btVideo.Get()) video->gameObject().SetActive(false);
    if (RewardedVideoService* videos = rewardedVideoManager.Get()) {
        videos->ShowVideo([self = Ref<CanvasUI>(this)] {
            if (CanvasUI* controller = self.Get()) controller->IsReward();
        });
    }
}

} // namespace gw
