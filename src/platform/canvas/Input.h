#pragma once
// What the player did with the pointer and the keys, as the game reads it during a frame. A
// service, filled by the front end: the desktop maps SDL's left mouse button or first finger onto
// the pointer, and the Android back button onto Escape; the headless runner and tests script it.
//
// Per frame, in this order: BeginFrame() forgets the previous frame's transitions, the front end
// reports what happened since, then Engine::Frame() runs and every hook of that frame (fixed steps
// included) sees the same state. One pointer only: presses while it is held and releases while it
// is up are ignored, so a second finger or button cannot start a second press.
//
// Positions are screen coordinates (Screen.h).

#include <array>
#include <cstddef>
#include <vector>

#include "platform/core/Math.h"

namespace gw {

enum class Key { Escape, Return, Space, Home, F11, F12 };
constexpr std::size_t KeyCount = static_cast<std::size_t>(Key::F12) + 1;

struct PointerTransition {
    bool pressed;                  // true: went down; false: went up
    Vector2 position;
};

class Input {
public:
    // Front end side.
    void BeginFrame();
    void Press(Vector2 screenPoint);
    void MoveTo(Vector2 screenPoint);
    void Release(Vector2 screenPoint);
    // Auto-repeat may be forwarded: only a key that was up goes down.
    void PressKey(Key key);
    void ReleaseKey(Key key);

    // Game side. The position is the last one reported, also while the pointer is up.
    Vector2 PointerPosition() const { return position; }
    bool PointerHeld() const { return held; }
    bool PointerPressedThisFrame() const;
    bool PointerReleasedThisFrame() const;
    // Where the current press began, or the last one if the pointer is up.
    Vector2 PressPosition() const { return pressPosition; }
    // This frame's presses and releases in the order they happened; a quick tap between two
    // frames is a press and a release in the same frame.
    const std::vector<PointerTransition>& PointerTransitions() const { return transitions; }

    bool KeyWentDown(Key key) const { return keys[Index(key)].wentDown; }
    bool KeyHeld(Key key) const { return keys[Index(key)].held; }

private:
    struct KeyState {
        bool held = false;
        bool wentDown = false;
    };
    static std::size_t Index(Key key) { return static_cast<std::size_t>(key); }

    Vector2 position;
    Vector2 pressPosition;
    bool held = false;
    std::vector<PointerTransition> transitions;
    std::array<KeyState, KeyCount> keys{};
};

} // namespace gw
