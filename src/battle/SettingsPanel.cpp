/*
 * Loads the player's settings, pushes them into the sound, screen, speed and scene objects, and
 * keeps the panel's rows in step with them. Awake loads and applies before Start binds the
 * buttons. A click on a row copies the current settings, alters one field and hands the copy to
 * Change, which compares, stores, applies, redraws and saves in that order. The button handlers
 * hold a Ref to the panel and look it up at each click, so a click after the panel is gone does
 * nothing.
 */
#include "battle/SettingsPanel.h"

#include <algorithm>

#include "platform/audio/AudioMix.h"
#include "platform/canvas/Button.h"
#include "platform/canvas/Text.h"
#include "platform/core/GameObject.h"
#include "platform/core/GameSpeed.h"
#include "platform/core/Scene.h"
#include "platform/scene3d/Screen.h"
#include "platform/services/SystemServices.h"
#include "powers/PlacementPreview.h"
#include "units/UnitHealthBars.h"

namespace gw {

namespace {

// Joins row and part into one child path, such as "music/less". Null comes back when the root, the
// child or its Button is missing, and the binders then skip that button.
Button* RowButton(const Ref<GameObject>& rows, const char* row, const char* part)
{
    GameObject* root = rows.Get();
    GameObject* object = root ? root->FindChild(std::string(row) + "/" + part) : nullptr;
    return object ? object->GetComponent<Button>() : nullptr;
}

void ShowValue(const Ref<GameObject>& rows, const char* row, const std::string& value)
{
    GameObject* root = rows.Get();
    GameObject* object = root ? root->FindChild(std::string(row) + "/value") : nullptr;
    Text* text = object ? object->GetComponentInChildren<Text>(true) : nullptr;
    if (text) text->text = value;
}

std::string OnOff(bool on)
{
    return on ? "ON" : "OFF";
}

} // namespace

std::string SettingsPanel::FilePath() const
{
    const SystemServices* system = scene().services.Get<SystemServices>();
    const std::string folder = system ? system->PersistentDataPath() : std::string();
    // An empty result means there is nowhere to keep settings; Awake and Change test for it before
    // touching a file. No separator is added here, so the folder or SettingsFileName has to carry
    // it.
    return folder.empty() ? std::string() : folder + SettingsFileName;
}

void SettingsPanel::Awake()
{
    // Before any Start: the first battle, the canvases and the sound all begin as the player left them.
    const std::string path = FilePath();
    // With no path the member's defaults stay, and they are still applied below.
    if (!path.empty()) settings = GameSettings::Load(path).settings;
    // Apply reads `previous` only when `first` is false, so a default object will do here.
    Apply(GameSettings{}, true);
}

void SettingsPanel::Start()
{
    const Ref<SettingsPanel> self(this);
    if (Button* gear = btSettings.Get()) {
        gear->onClick.Add([self] {
            SettingsPanel* p = self.Get();
            GameObject* shown = p ? p->panel.Get() : nullptr;
            if (!shown) return;
            // The rows are refreshed before the panel is activated, so it opens with the current
            // values.
            p->ShowValues();
            shown->SetActive(true);
        });
    }
    if (Button* close = btClose.Get()) {
        close->onClick.Add([self] {
            SettingsPanel* p = self.Get();
            if (GameObject* shown = p ? p->panel.Get() : nullptr) shown->SetActive(false);
        });
    }
    BindStep("music", &GameSettings::musicVolume, VolumeStep, 0, 100);
    BindStep("effects", &GameSettings::effectsVolume, VolumeStep, 0, 100);
    BindStep("scale", &GameSettings::interfaceScale, ScaleStep, GameSettings::MinScale, GameSettings::MaxScale);
    BindStep("speed", &GameSettings::startSpeed, 1, GameSpeed::Slowest, GameSpeed::Fastest);
    BindToggle("fullscreen", &GameSettings::fullscreen);
    BindToggle("healthBars", &GameSettings::healthBars);
    BindToggle("hints", &GameSettings::placementHints);
    ShowValues();
}

void SettingsPanel::BindStep(const char* row, int GameSettings::*field, int step, int min, int max)
{
    const Ref<SettingsPanel> self(this);
    for (const int direction : {-1, 1}) {
        Button* button = RowButton(rows, row, direction < 0 ? "less" : "more");
        if (!button) continue;
        button->onClick.Add([self, field, step, min, max, direction] {
            SettingsPanel* p = self.Get();
            if (!p) return;
            GameSettings changed = p->settings;
            // The value is read at the click, not at binding. With step 10 and range 0 to 100,
            // "more" takes 95 to 100, and "less" then gives 90.
            changed.*field = std::clamp(changed.*field + direction * step, min, max);
            p->Change(changed);
        });
    }
}

// The row's "value" object is both the label that ShowValues writes and the button bound here.
void SettingsPanel::BindToggle(const char* row, bool GameSettings::*field)
{
    const Ref<SettingsPanel> self(this);
    Button* button = RowButton(rows, row, "value");
    if (!button) return;
    button->onClick.Add([self, field] {
        SettingsPanel* p = self.Get();
        if (!p) return;
        GameSettings changed = p->settings;
        changed.*field = !(changed.*field);
        p->Change(changed);
    });
}

void SettingsPanel::Change(const GameSettings& changed)
{
    // Catches a step at the end of a range: "more" at 100 clamps back to 100, and nothing is
    // applied or written again.
    if (changed == settings) return;
    // Apply needs the old fullscreen value for its comparison, while the new values must already
    // be in `settings`, which Apply and ShowValues read.
    const GameSettings previous = settings;
    settings = changed;
    Apply(previous, false);
    ShowValues();
    // Every change writes the whole file, so a damaged one is mended by the first change.
    if (const std::string path = FilePath(); !path.empty()) settings.Save(path);
}

void SettingsPanel::Apply(const GameSettings& previous, bool first)
{
    // Each service or object is looked up on its own, so a missing one leaves the others to be
    // set.
    Scene& s = scene();
    if (AudioMix* mix = s.services.Get<AudioMix>()) {
        // Percent becomes a fraction: 70 gives a gain of 0.7, and 100 gives 1.
        mix->SetGain(AudioGroup::Music, static_cast<float>(settings.musicVolume) / 100.0f);
        mix->SetGain(AudioGroup::Effects, static_cast<float>(settings.effectsVolume) / 100.0f);
        mix->Apply(s);
    }
    if (Screen* screen = s.services.Get<Screen>()) {
        screen->SetInterfaceScale(static_cast<float>(settings.interfaceScale) / 100.0f);
        // The window starts as the desktop opens it; only a wish for fullscreen, or a change, asks.
        if (first ? settings.fullscreen : settings.fullscreen != previous.fullscreen) {
            screen->RequestFullscreen(settings.fullscreen);
        }
    }
    if (GameSpeed* speed = s.services.Get<GameSpeed>()) speed->atBattleStart = settings.startSpeed;
    if (UnitHealthBars* bars = s.FindObjectOfType<UnitHealthBars>(true)) bars->gameObject().SetActive(settings.healthBars);
    if (PlacementPreview* hints = s.FindObjectOfType<PlacementPreview>(true)) {
        hints->gameObject().SetActive(settings.placementHints);
    }
}

void SettingsPanel::ShowValues()
{
    ShowValue(rows, "music", std::to_string(settings.musicVolume) + "%");
    ShowValue(rows, "effects", std::to_string(settings.effectsVolume) + "%");
    ShowValue(rows, "scale", std::to_string(settings.interfaceScale) + "%");
    ShowValue(rows, "speed", "x" + std::to_string(settings.startSpeed));
    ShowValue(rows, "fullscreen", OnOff(settings.fullscreen));
    ShowValue(rows, "healthBars", OnOff(settings.healthBars));
    ShowValue(rows, "hints", OnOff(settings.placementHints));
}

} // namespace gw
