#include "battle/GameSpeedButton.h"

#include <string>

#include "battle/CanvasUI.h"
#include "platform/canvas/Button.h"
#include "platform/canvas/Input.h"
#include "platform/canvas/Text.h"
#include "platform/core/GameObject.h"
#include "platform/core/GameSpeed.h"
#include "platform/core/Scene.h"

namespace gw {

void GameSpeedButton::Start()
{
    if (Button* b = button.Get()) {
        b->onClick.Add([this] {
            if (GameSpeed* speed = scene().services.Get<GameSpeed>()) speed->Cycle();
            ShowSpeed();
        });
    }
    ShowSpeed();
}

void GameSpeedButton::Update(float)
{
    GameSpeed* speed = scene().services.Get<GameSpeed>();
    const Input* input = scene().services.Get<Input>();
    const CanvasUI* ui = canvasUI.Get();
    if (speed && input && ui && ui->previousTime && !ui->IsPause()) {
        if (input->KeyWentDown(Key::RightBracket) || input->KeyWentDown(Key::Plus)) speed->Faster();
        if (input->KeyWentDown(Key::LeftBracket) || input->KeyWentDown(Key::Minus)) speed->Slower();
    }
    ShowSpeed();
}

void GameSpeedButton::ShowSpeed()
{
    const GameSpeed* speed = scene().services.Get<GameSpeed>();
    Text* text = label.Get();
    if (!speed || !text) return;
    text->text = "x" + std::to_string(speed->Current());
}

} // namespace gw
