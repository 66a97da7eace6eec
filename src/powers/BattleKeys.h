#pragma once
// The keyboard and the mouse wheel of a desktop, on the battle screen. Each key goes the way its
// on-screen control goes, so it does exactly what the control does:
//   1 to 4           the unit buttons (heavy warrior, archer, cavalry, elf), as a release on them
//   arrows, W A S D  the joystick, pushed along the axis it has on this stage (sideways on levels
//                    up to 6, up and down from 7 on): held, it ramps as a drag does; let go, it
//                    stops as a release does
//   mouse wheel      the joystick's vertical axis where the stage has one: each notch a short push
//   Space            the pause (the level menu, as the home button) and back (as its continue)
// The game-speed keys are the speed button's own (GameSpeedButton.h). Keys count only while the
// battle screen is in front; the pause key also on the level menu of a battle left running.
//
// The first battle of a run also shows `hint`, a line that lists the keys, for a few seconds.

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace gw {

class CanvasUI;
class Joystick;

class BattleKeys final : public Behaviour {
public:
    BattleKeys() = default;
    BattleKeys(const BattleKeys&) = default;

    static constexpr double HintSeconds = 12;          // of the battle's shown time
    static constexpr double WheelPushSeconds = 0.25;   // how long a notch pushes the joystick

    Ref<CanvasUI> canvasUI;
    Ref<Joystick> joystick;   // may be empty: no camera keys
    Ref<GameObject> hint;     // may be empty

protected:
    void Update(float deltaSeconds) override;

private:
    void ChooseKind();
    void SteerCamera(float shownSeconds, float rampShare);
    void ShowHint(bool battleShown, float shownSeconds);

    bool keysSteering = false;
    double wheelPushLeft = 0;   // shown seconds the last notch still pushes for
    bool hintDone = false;      // once a run
    double hintShownFor = 0;
};

} // namespace gw
