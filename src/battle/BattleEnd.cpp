// The ways out of a battle (the level menu, the lost-result panel, the quit prompt) and the sound
// that goes with them.
#include "ads/RewardedVideoService.h"
#include "battle/CanvasUI.h"
#include "links/PanelNewGame.h"
#include "platform/audio/AudioSource.h"
#include "platform/canvas/Button.h"
#include "platform/canvas/Text.h"
#include "platform/core/Scene.h"
#include "platform/services/SystemServices.h"
#include "units/Warrior.h"

namespace gw {

namespace {

constexpr int ReviveGold = 400;
constexpr int AllLevelsCompleted = 14;

void SetShown(const Ref<GameObject>& object, bool shown)
{
    if (GameObject* o = object.Get()) o->SetActive(shown);
}

} // namespace

void CanvasUI::HomeClick(bool isWinOrLost)
{
    if (isWinOrLost && gameData.okLevel == AllLevelsCompleted) {
        if (PanelNewGame* panel = scene().FindObjectOfType<PanelNewGame>(true)) panel->Show();
    }
    waitTime.reset();
    isPause = true;
    previousTime = Now();   // the moment of pausing: resuming measures the pause from here
    SetShown(pnlLevel, true);
    if (Warrior* leader = mageWarrior.Get()) {
        AudioSource* music = leader->audioSourceMage.Get();
        if (music && music->IsPlaying()) {
            music->Pause();
            isMageAudioPause = true;
        }
    }
    if (result == EResult::Deafult) {
        if (Button* resume = btContinue.Get()) resume->gameObject().SetActive(true);
    }
    if (AudioSource* music = audioSourceGamePlay.Get()) music->Stop();
}

void CanvasUI::OnClickHome()
{
    HomeClick(false);
}

void CanvasUI::PauseForLostFocus()
{
    if (previousTime && !IsPause() && result == EResult::Deafult) OnClickHome();
}

void CanvasUI::OnClickRevive()
{
    if (Button* revive = btRevive.Get()) revive->interactable = false;
    if (RewardedVideoService* videos = rewardedVideoManager.Get()) {
        videos->ShowVideo([self = Ref<CanvasUI>(this)] {
            if (CanvasUI* controller = self.Get()) controller->Revive();
        });
    }
}

void CanvasUI::Revive()
{
    gold += ReviveGold;
    ShowGold();
    result = EResult::Deafult;
    castleEnergy = maxEastleEnergy * 0.5f;
    RedrawCastleBar();
    SetShown(pnlLostResult, false);
    // The level menu opened over the video (Escape) found the battle lost and offered no way back;
    // now that it is open again, the player needs one.
    if (isPause) {
        if (Button* resume = btContinue.Get()) resume->gameObject().SetActive(true);
    }
}

void CanvasUI::OnClickCloseResultPanel()
{
    SetShown(pnlLostResult, false);
    // Turning the revive down makes the defeat final.
    FinishReport(EResult::Lost);
    HomeClick(true);
}

void CanvasUI::OnClickBtYes()
{
    if (SystemServices* system = scene().services.Get<SystemServices>()) system->Quit();
}

void CanvasUI::OnClickBtNo()
{
    SetShown(pnlMessage, false);
}

void CanvasUI::PlayRandomMsc()
{
    const int index = scene().random.Range(0, 3);
    AudioSource* music = audioSourceGamePlay.Get();
    if (!music) return;
    music->Stop();
    if (static_cast<std::size_t>(index) < clips.size()) music->clip = clips[static_cast<std::size_t>(index)];
    music->Play();
}

void CanvasUI::CloseSound()
{
    if (const GameObject* waterfall = waterFallLevel8.Get(); waterfall && waterfall->ActiveSelf()) {
        AudioSource* sound = waterfall->GetComponent<AudioSource>();
        if (sound && sound->IsPlaying()) sound->Stop();
    }
    for (const Ref<Warrior>& unit : listWarrior) {
        const Warrior* w = unit.Get();
        if (!w || w->energy < 0) continue;
        if (AudioSource* music = w->audioSourceMage.Get()) music->Stop();
    }
}

void CanvasUI::IsFail(const std::string& /*message*/)
{
    if (Button* video = btVideo.Get()) video->gameObject().SetActive(false);
}

void CanvasUI::IsLeft() {}

void CanvasUI::ShowMessage(const std::string& message)
{
    if (Text* text = lblResult.Get()) text->text = message;
}

} // namespace gw
