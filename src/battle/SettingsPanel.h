#pragma once
// The level menu's settings: a gear button opens the panel, its close button (or Escape, which
// the battle controller routes here) leaves it. Every change applies at once and is saved to
// "settings.json" in the data folder, which start-up reads first. The rows are found by name
// under `rows`, each with a "value" text and its buttons:
//   music, effects, scale, speed   "less" and "more" step the number
//   fullscreen, healthBars, hints  "value" is itself the button that turns it on or off
// A row missing from the scene is skipped.

#include <string>

#include "battle/GameSettings.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace gw {

class Button;
class GameObject;

class SettingsPanel final : public Behaviour {
public:
    SettingsPanel() = default;
    SettingsPanel(const SettingsPanel&) = default;

    Ref<Button> btSettings;     // the gear on the level menu
    Ref<GameObject> panel;      // shown while open
    Ref<Button> btClose;
    Ref<GameObject> rows;

    const GameSettings& Settings() const { return settings; }
    // Applies and saves `changed` as if the player had set it on the panel.
    void Change(const GameSettings& changed);

    // Percent steps of the number rows.
    static constexpr int VolumeStep = 10;
    static constexpr int ScaleStep = 25;

protected:
    void Awake() override;
    void Start() override;

private:
    void Apply(const GameSettings& previous, bool first);
    void ShowValues();
    void BindStep(const char* row, int GameSettings::*field, int step, int min, int max);
    void BindToggle(const char* row, bool GameSettings::*field);
    std::string FilePath() const;

    GameSettings settings;
};

} // namespace gw
