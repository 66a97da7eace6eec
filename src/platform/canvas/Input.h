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

// Keys by what they mean on a keyboard: `Plus` is the + (or =) key and the keypad's +, `Digit1` the
// 1 key above the letters or on the keypad, `W` the key that writes w on the player's layout.
enum class Key {
    Escape, Return, Space, F11, F12,
    LeftBracket, RightBracket, Plus, Minus,
    Digit1, Digit2, Digit3, Digit4,
    Left, Right, Up, Down, W, A, S, D,
};
constexpr std::size_t KeyCount = static_cast<std::size_t>(Key::D) + 1;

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
    // Mouse-wheel notches since the last frame, positive away from the player.
    void Scroll(float notches) { scrolled += notches; }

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
    float ScrollThisFrame() const { return scrolled; }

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
    float scrolled = 0;
};

} // namespace gw
