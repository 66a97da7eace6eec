#pragma once
// The battle screen's game-speed button: a press goes x1, x2, x3 and round again; on a keyboard `]`
// or `+` go faster and `[` or `-` slower while a battle runs. Its label shows the speed the game
// runs at, whoever changed it. The speed itself is the scene's GameSpeed service; without it the
// button does nothing.

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace gw {

class Button;
class CanvasUI;
class Text;

class GameSpeedButton final : public Behaviour {
public:
    GameSpeedButton() = default;
    GameSpeedButton(const GameSpeedButton&) = default;

    Ref<CanvasUI> canvasUI;   // keys count only while its battle runs unpaused
    Ref<Button> button;
    Ref<Text> label;          // "x1", "x2" or "x3"; may be empty

protected:
    void Start() override;
    void Update(float deltaSeconds) override;

private:
    void ShowSpeed();
};

} // namespace gw
