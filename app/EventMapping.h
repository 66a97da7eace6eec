#pragma once
// SDL's events as the game sees them: the left mouse button and the first finger drive the one
// pointer of Input, keys map onto Input's keys, and the rest becomes an action for the front end.
// Mouse events that SDL makes up from touches are dropped, so a tap is one press, not two.

#include <SDL.h>

#include "platform/canvas/Input.h"
#include "platform/core/Math.h"
#include "platform/scene3d/Screen.h"

namespace gw::app {

enum class FrontEndAction {
    None,
    Quit,               // the window was closed
    ToggleFullscreen,   // F11, Alt+Enter
    Screenshot,         // F12
    FocusLost,
    Resized,            // read the drawable size again
};

class EventMapping {
public:
    // `windowSize`: the window in SDL's window units (mouse coordinates use them).
    FrontEndAction Apply(const SDL_Event& event, Input& input, const Screen& screen, Vector2 windowSize);

private:
    FrontEndAction Key(const SDL_KeyboardEvent& key, bool down, Input& input);
    bool fingerDown = false;
    SDL_FingerID finger = 0;   // the finger that holds the pointer while fingerDown
};

} // namespace gw::app
