/*
 * Polls the keyboard and wheel on each update and passes them on as calls to the battle UI and the
 * joystick. Update first works out whether the battle is in front and gives that to the hint, then
 * deals with Space, and only then lets the unit keys and the camera keys through. keysSteering and
 * wheelPushLeft remember that a push began here, so the joystick is let go once when it ends and a
 * drag by finger alone is not cut short.
 */
#include "powers/BattleKeys.h"

#include "battle/CanvasUI.h"
#include "platform/canvas/Button.h"
#include "platform/canvas/Input.h"
#include "platform/core/GameObject.h"
#include "platform/core/GameSpeed.h"
#include "platform/core/Scene.h"
#include "platform/services/SystemServices.h"
#include "powers/BTWarrior.h"
#include "powers/Joystick.h"

namespace gw {

namespace {

bool Shown(const Ref<GameObject>& object)
{
    const GameObject* o = object.Get();
    return o && o->ActiveInHierarchy();
}

bool Shown(const Component* component)
{
    return component && component->gameObject().ActiveInHierarchy();
}

// A phone has no keys to tell about.
bool HasKeyboard(const SystemServices* system)
{
    // Without the service the platform counts as one with a keyboard.
    if (!system) return true;
    const std::string platform = system->PlatformName();
    return platform != "Android" && platform != "iOS";
}

} // namespace

void BattleKeys::Update(float deltaSeconds)
{
    CanvasUI* ui = canvasUI.Get();
    const Input* input = scene().services.Get<Input>();
    if (!ui || !input) return;
    // Keys follow the player's hand, not the battle's clock: at x3 each of a shown frame's three
    // frames does a third of what one frame does at x1.
    const GameSpeed* speed = scene().services.Get<GameSpeed>();
    const float rampShare = speed ? 1.0f / static_cast<float>(speed->Current()) : 1.0f;
    const float shownSeconds = deltaSeconds * rampShare;

    const bool prompt = Shown(ui->pnlMessage);
    const bool battleShown = ui->previousTime && !ui->IsPause() && ui->result == EResult::Deafult &&
                             Shown(ui->pnlGame) && !Shown(ui->pnlLevel) && !prompt;
    // Runs ahead of the returns below, so the line is also hidden on the frame the battle leaves
    // the front.
    ShowHint(battleShown, shownSeconds);

    if (input->KeyWentDown(Key::Space) && !prompt) {
        if (battleShown) {
            ui->OnClickHome();
            return;
        }
        // The button itself must be shown too, so Space cannot continue where the menu offers no
        // continue.
        if (ui->IsPause() && Shown(ui->pnlLevel) && Shown(ui->btContinue.Get())) {
            ui->OnClickContinue();
            return;
        }
    }
    if (!battleShown) {
        // A push still under way would keep moving the camera, as the joystick's tick does not
        // look at the pause.
        if (keysSteering || wheelPushLeft > 0) {
            if (Joystick* stick = joystick.Get()) stick->LetGo();
        }
        keysSteering = false;
        wheelPushLeft = 0;
        return;
    }
    ChooseKind();
    SteerCamera(shownSeconds, rampShare);
}

void BattleKeys::ChooseKind()
{
    const CanvasUI* ui = canvasUI.Get();
    const Input* input = scene().services.Get<Input>();
    constexpr Key keys[CanvasUI::UnitKindCount] = {Key::Digit1, Key::Digit2, Key::Digit3, Key::Digit4};
    // The index is both the key's place in the list and the kind given to KindButton, so the two
    // orders must match.
    for (int kind = 0; kind < CanvasUI::UnitKindCount; ++kind) {
        if (!input->KeyWentDown(keys[kind])) continue;
        // Only a button the player could press: a hidden one chooses nothing.
        if (BTWarrior* button = ui->KindButton(kind); Shown(button)) button->OnClickUp.Invoke();
    }
}

void BattleKeys::SteerCamera(float shownSeconds, float rampShare)
{
    Joystick* stick = joystick.Get();
    const Input* input = scene().services.Get<Input>();
    if (!stick) return;
    const bool vertical = stick->IsVertical();
    // +1 pushes the knob right or up, -1 left or down.
    int push = 0;
    if (vertical) {
        push += input->KeyHeld(Key::Up) || input->KeyHeld(Key::W) ? 1 : 0;
        push -= input->KeyHeld(Key::Down) || input->KeyHeld(Key::S) ? 1 : 0;
    } else {
        push += input->KeyHeld(Key::Right) || input->KeyHeld(Key::D) ? 1 : 0;
        push -= input->KeyHeld(Key::Left) || input->KeyHeld(Key::A) ? 1 : 0;
    }
    const float notches = vertical ? input->ScrollThisFrame() : 0;
    const float half = stick->HalfTravel();

    // Held keys win over the wheel and cancel its countdown. Opposite keys add up to 0 and count
    // as none held.
    if (push != 0) {
        stick->Steer(static_cast<float>(push) * half, rampShare);
        keysSteering = true;
        wheelPushLeft = 0;
        return;
    }
    if (notches != 0) {
        // A notch takes a full ramp step, with no share for the game speed, since it comes once
        // and not on every frame.
        stick->Steer(notches > 0 ? half : -half);
        wheelPushLeft = WheelPushSeconds;
        keysSteering = false;
        return;
    }
    // No further steering happens while this runs down, so the command stays as the notch left it:
    // at 0.05 shown seconds a frame, 0.25 lasts about five frames.
    if (wheelPushLeft > 0) {
        wheelPushLeft -= shownSeconds;
        if (wheelPushLeft <= 0) stick->LetGo();
        return;
    }
    // Lets go only on the first frame without keys; doing so on each idle frame would stop a
    // finger's drag.
    if (keysSteering) {
        stick->LetGo();
        keysSteering = false;
    }
}

void BattleKeys::ShowHint(bool battleShown, float shownSeconds)
{
    GameObject* line = hint.Get();
    if (!line) return;
    const bool showing = battleShown && !hintDone && HasKeyboard(scene().services.Get<SystemServices>());
    if (showing) {
        hintShownFor += shownSeconds;
        // Reaching the limit also hides the line in this same call, through the test at the end.
        if (hintShownFor >= HintSeconds) hintDone = true;
    } else if (hintShownFor > 0) {
        hintDone = true;   // left before its time: the next battle is no longer the first
    }
    line->SetActive(showing && !hintDone);
}

} // namespace gw
