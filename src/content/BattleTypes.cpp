// The battle controller's scene fields. Fields the code fills (rosters, live copies, timers, the
// camera snapshot, the music player) are not content and cannot be set from a file.
#include "ads/RewardedVideoService.h"
#include "battle/BattleReportCard.h"
#include "battle/CanvasUI.h"
#include "battle/GameSpeedButton.h"
#include "battle/ResultBanner.h"
#include "battle/SettingsPanel.h"
#include "battle/WaveCard.h"
#include "content/ContentReaders.h"
#include "content/ContentTypes.h"
#include "links/PnlTRX.h"
#include "platform/audio/AudioSource.h"
#include "platform/canvas/BarBatch.h"
#include "platform/canvas/Button.h"
#include "platform/canvas/HealthBar.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/RadialDial.h"
#include "platform/canvas/Text.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene3d/Camera.h"
#include "platform/scene3d/Light.h"
#include "powers/BTWarrior.h"
#include "powers/Gate.h"
#include "powers/HandClick.h"
#include "powers/PlaneFloor.h"
#include "powers/RockWater.h"
#include "units/EnemyWarrior.h"
#include "units/MageWarrior.h"
#include "units/Warrior.h"

namespace gw {

void RegisterBattleTypes(TypeRegistry& types)
{
    auto ui = types.Register<CanvasUI>("CanvasUI");
    using C = CanvasUI;

    // Templates, spawn points and anchors.
    ui.Field("listFirstEnemyWarrior", &C::listFirstEnemyWarrior)
        .Field("listFirstWarrior", &C::listFirstWarrior)
        .Field("greenCalavary", &C::greenCalavary)
        .Field("greenCalavaryMage", &C::greenCalavaryMage)
        .Field("greenArcher", &C::greenArcher)
        .Field("elfCalavary", &C::elfCalavary)
        .Field("elfArcher", &C::elfArcher)
        .Field("elfHaevyWarrior", &C::elfHaevyWarrior)
        .Field("mountedMageWarrior", &C::mountedMageWarrior)
        .Field("listCapsuleEnemy0", &C::listCapsuleEnemy0)
        .Field("listCapsuleEnemy1", &C::listCapsuleEnemy1)
        .Field("listCapsuleEnemy2", &C::listCapsuleEnemy2)
        .Field("listCapsuleEnemy3", &C::listCapsuleEnemy3)
        .Field("listCapsuleEnemy4", &C::listCapsuleEnemy4)
        .Field("listCapsuleEnemy5", &C::listCapsuleEnemy5)
        .Field("listCapsuleEnemy6", &C::listCapsuleEnemy6)
        .Field("gates", &C::gates)
        .Field("listCapsuleCameraEndZ", &C::listCapsuleCameraEndZ)
        .Field("mageCapsuleCastle", &C::mageCapsuleCastle)
        .Field("targetCapsuleForElves", &C::targetCapsuleForElves)
        .Field("elfCalavaryCapsule", &C::elfCalavaryCapsule)
        .Field("frendlyCapsuleCastle", &C::frendlyCapsuleCastle)
        .Field("frendlyCapsuleCastleArcher", &C::frendlyCapsuleCastleArcher)
        .Field("frendlyArchersGreen", &C::frendlyArchersGreen)
        .Field("frendlyCapsuleLevel0", &C::frendlyCapsuleLevel0)
        .Field("frendlyCapsulesLevel0Heavy", &C::frendlyCapsulesLevel0Heavy);

    // Cameras.
    ui.Field("cameras", &C::cameras)
        .Field("firstCamera", &C::firstCamera)
        .Field("elfCamera", &C::elfCamera)
        .Field("animCameraGreenArcher", &C::animCameraGreenArcher);

    // User interface.
    ui.Field("btArrow", &C::btArrow)
        .Field("btHeavy", &C::btHeavy)
        .Field("btCavalry", &C::btCavalry)
        .Field("btElf", &C::btElf)
        .Field("btArrowPanel", &C::btArrowPanel)
        .Field("btHeavyPanel", &C::btHeavyPanel)
        .Field("btCavalryPanel", &C::btCavalryPanel)
        .Field("btElfPanel", &C::btElfPanel)
        .Field("btHorn", &C::btHorn)
        .Field("btFire", &C::btFire)
        .Field("btRocks", &C::btRocks)
        .Field("btWaterFall", &C::btWaterFall)
        .Field("btArcher", &C::btArcher)
        .Field("btElfArcher", &C::btElfArcher)
        .Field("btHome", &C::btHome)
        .Field("btContinue", &C::btContinue)
        .Field("btVideo", &C::btVideo)
        .Field("btRevive", &C::btRevive)
        .Field("btCloseLostResultPanel", &C::btCloseLostResultPanel)
        .Field("btYes", &C::btYes)
        .Field("btNo", &C::btNo)
        .Field("btLevel_1", &C::btLevel_1)
        .Field("btLevel0", &C::btLevel0)
        .Field("btLevel1", &C::btLevel1)
        .Field("btLevel2", &C::btLevel2)
        .Field("btLevel3", &C::btLevel3)
        .Field("btLevel4", &C::btLevel4)
        .Field("btLevel5", &C::btLevel5)
        .Field("btLevel6", &C::btLevel6)
        .Field("btLevel7", &C::btLevel7)
        .Field("btLevel8", &C::btLevel8)
        .Field("btLevel9", &C::btLevel9)
        .Field("btLevel10", &C::btLevel10)
        .Field("btLevel11", &C::btLevel11)
        .Field("btLevel12", &C::btLevel12)
        .Field("btSiblingGame1", &C::btSiblingGame1)
        .Field("btSiblingGame2", &C::btSiblingGame2)
        .Field("btSiblingGame3", &C::btSiblingGame3)
        .Field("btSiblingGame4", &C::btSiblingGame4)
        .Field("btSiblingGame5", &C::btSiblingGame5)
        .Field("btSiblingGame6", &C::btSiblingGame6)
        .Field("btShare", &C::btShare)
        .Field("btStar", &C::btStar)
        .Field("btRateUs", &C::btRateUs)
        .Field("btLater", &C::btLater)
        .Field("pnlLevel", &C::pnlLevel)
        .Field("pnlSettings", &C::pnlSettings)
        .Field("pnlGame", &C::pnlGame)
        .Field("pnlMessage", &C::pnlMessage)
        .Field("pnlLostResult", &C::pnlLostResult)
        .Field("pnlRateUs", &C::pnlRateUs)
        .Field("pnlTRX", &C::pnlTRX)
        .Field("txtGold", &C::txtGold)
        .Field("lblResult", &C::lblResult)
        .Field("castleHealthBar", &C::castleHealthBar)
        .Field("enemyGoldDial", &C::enemyGoldDial)
        .Field("listLockImage", &C::listLockImage)
        .Field("listOKImage", &C::listOKImage)
        .Field("imgStore1", &C::imgStore1)
        .Field("imgStore2", &C::imgStore2)
        .Field("spriteGoogle", &C::spriteGoogle)
        .Field("imgHandClickArcher", &C::imgHandClickArcher)
        .Field("imgHandClickSword", &C::imgHandClickSword)
        .Field("imgArrowSelectArcher", &C::imgArrowSelectArcher)
        .Field("imgArrowSelectSword", &C::imgArrowSelectSword)
        .Field("sphereClickHandle", &C::sphereClickHandle)
        .Field("planeFloorClickHandle", &C::planeFloorClickHandle)
        .Field("rewardedVideoManager", &C::rewardedVideoManager);

    // Scenery.
    ui.Field("levels", &C::levels)
        .Field("level0And1", &C::level0And1)
        .Field("level7And8", &C::level7And8)
        .Field("level9And10", &C::level9And10)
        .Field("level11And12", &C::level11And12)
        .Field("level1ForGame", &C::level1ForGame)
        .Field("level7ForGame", &C::level7ForGame)
        .Field("level8ForGame", &C::level8ForGame)
        .Field("light1", &C::light1)
        .Field("light2", &C::light2)
        .Field("light3", &C::light3)
        .Field("light4", &C::light4)
        .Field("plane", &C::plane)
        .Field("fires", &C::fires)
        .Field("tent", &C::tent)
        .Field("house", &C::house)
        .Field("tentLevel8", &C::tentLevel8)
        .Field("waterFallLevel8", &C::waterFallLevel8)
        .Field("waterDynamicLevel8", &C::waterDynamicLevel8)
        .Field("roksLevel8", &C::roksLevel8)
        .Field("rocks", &C::rocks);

    // Sound.
    ui.Field("clips", &C::clips)
        .Field("audioSourceGame", &C::audioSourceGame)
        .Field("clipIncorrect", &C::clipIncorrect)
        .Field("clipHorn", &C::clipHorn)
        .Field("clipBattle", &C::clipBattle);

    // The battle screen's aids beyond the controller's own interface.
    types.Register<WaveCard>("WaveCard")
        .Field("canvasUI", &WaveCard::canvasUI)
        .Field("text", &WaveCard::text)
        .Field("kindNames", &WaveCard::kindNames);
    types.Register<GameSpeedButton>("GameSpeedButton")
        .Field("canvasUI", &GameSpeedButton::canvasUI)
        .Field("button", &GameSpeedButton::button)
        .Field("label", &GameSpeedButton::label);
    types.Register<SettingsPanel>("SettingsPanel")
        .Field("btSettings", &SettingsPanel::btSettings)
        .Field("panel", &SettingsPanel::panel)
        .Field("btClose", &SettingsPanel::btClose)
        .Field("rows", &SettingsPanel::rows);
    types.Register<BattleReportCard>("BattleReportCard")
        .Field("canvasUI", &BattleReportCard::canvasUI)
        .Field("card", &BattleReportCard::card)
        .Field("title", &BattleReportCard::title)
        .Field("stars", &BattleReportCard::stars)
        .Field("summary", &BattleReportCard::summary)
        .Field("orcs", &BattleReportCard::orcs)
        .Field("warriors", &BattleReportCard::warriors)
        .Field("graph", &BattleReportCard::graph);
    types.Register<ResultBanner>("ResultBanner")
        .Field("line", &ResultBanner::line)
        .Field("plate", &ResultBanner::plate);
}

} // namespace gw
