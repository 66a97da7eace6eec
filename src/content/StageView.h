#pragma once
// Shows the battlefield of the current stage and hides the other six. The seven stages lie far
// apart in one scene; hiding the ones not played keeps them out of drawing and physics, and since
// each stage's battle camera stands under its stage, showing a stage is also what makes its camera
// the one the screen draws from (the battle logic only ever switches a stage camera off and back on
// for the camera flights, never from one stage to another).
//
// The current stage is the one whose camera CanvasUI::GetCamera() returns for its `level`. Runs on
// every drawn frame, pause or not, after the level buttons' handlers (which run before Update).

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace gw {

class CanvasUI;

class StageView final : public Behaviour {
public:
    StageView() = default;
    StageView(const StageView&) = default;

    Ref<CanvasUI> canvasUI;
    std::vector<Ref<GameObject>> stages;   // in stage order, the same as CanvasUI::cameras

protected:
    void Start() override { Show(); }
    void Update(float) override { Show(); }

private:
    void Show();
};

} // namespace gw
