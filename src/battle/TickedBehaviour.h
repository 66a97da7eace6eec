#pragma once
// A behaviour of the game whose tick runs from one engine hook only: once per drawn frame with the
// frame's delta, or once per fixed step with the step's delta, as CanvasUI::isFixed chooses. Never
// both in one frame, so a behaviour ticks at one pace whichever the game runs on.
//
// The flag is read at every hook, not once at start-up. It stays CanvasUI's: this header does not
// include CanvasUI, so the controller can derive from it.

#include "platform/core/Behaviour.h"

namespace gw {

class TickedBehaviour : public Behaviour {
protected:
    TickedBehaviour() = default;
    TickedBehaviour(const TickedBehaviour&) = default;

    // The one tick; `deltaSeconds` is the frame's or the fixed step's game time.
    virtual void Tick(float deltaSeconds) = 0;

private:
    void Update(float deltaSeconds) final;
    void FixedUpdate(float deltaSeconds) final;
};

} // namespace gw
