/*
 * Records pointer and key reports as held state plus the changes of the current frame. Press and
 * Release add a transition only when the held state flips, so the two kinds alternate; BeginFrame
 * drops the changes but keeps what is held.
 */
#include "platform/canvas/Input.h"

#include <algorithm>

namespace gw {

void Input::BeginFrame()
{
    transitions.clear();
    for (KeyState& key : keys) key.wentDown = false;
    scrolled = 0;
}

void Input::Press(Vector2 screenPoint)
{
    position = screenPoint;
    // An ignored press still moves the pointer, but pressPosition keeps the first press's point.
    if (held) return;
    held = true;
    pressPosition = screenPoint;
    transitions.push_back({true, screenPoint});
}

void Input::MoveTo(Vector2 screenPoint)
{
    position = screenPoint;
}

void Input::Release(Vector2 screenPoint)
{
    position = screenPoint;
    if (!held) return;
    held = false;
    transitions.push_back({false, screenPoint});
}

void Input::PressKey(Key key)
{
    KeyState& state = keys[Index(key)];
    if (state.held) return;
    state.held = true;
    state.wentDown = true;
}

void Input::ReleaseKey(Key key)
{
    // wentDown stays set, so a key tapped within one frame is still seen.
    keys[Index(key)].held = false;
}

bool Input::PointerPressedThisFrame() const
{
    return std::any_of(transitions.begin(), transitions.end(), [](const PointerTransition& t) { return t.pressed; });
}

bool Input::PointerReleasedThisFrame() const
{
    return std::any_of(transitions.begin(), transitions.end(), [](const PointerTransition& t) { return !t.pressed; });
}

} // namespace gw
