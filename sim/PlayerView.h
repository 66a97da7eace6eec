#pragma once
// What a person in front of the screen can see and do, for the scripted players: where an element
// of the interface is on screen and whether a press there would reach it (shown, not covered),
// what the texts say, where a place of the battlefield appears through the view, which marker a
// tap there would meet; and taps, reported to the world's input for its next frame.
//
// Nothing here calls the game's handlers: a tap goes through the same canvas routing and
// battlefield ray as a finger on the glass.

#include <optional>
#include <string>

#include "platform/core/Math.h"

namespace gw {
class Behaviour;
class Button;
class CanvasUI;
class Component;
class GameObject;
class Text;
} // namespace gw

namespace gw::sim {

class HeadlessWorld;

class PlayerView {
public:
    PlayerView(HeadlessWorld& world, CanvasUI& ui);

    // The centre of the element's rectangle when a press there would reach the element itself;
    // empty when it is hidden, off screen or covered. `element` may be null.
    std::optional<Vector2> PressPoint(const Component* element) const;
    bool CanPress(const Component* element) const { return PressPoint(element).has_value(); }
    // A tap on the element's centre; false, and nothing reported, when it cannot be pressed.
    bool Press(const Component* element);
    // A quick tap: press and release at the same point within the next frame.
    void Tap(Vector2 screenPoint);

    // The first shown button under `root` whose label reads `label`, as a person finds "CLOSE" on
    // a panel; nullptr when there is none.
    static const Button* ButtonLabelled(const GameObject* root, const std::string& label);

    // Shown in the hierarchy (the element may still be covered).
    static bool Shown(const GameObject* object);
    static bool Shown(const Component* component);
    // The text an element shows; empty when it is hidden.
    static std::string TextShown(const Text* text);

    // Whether the screen shows the battle camera of the stage, the view taps on the field are cast
    // from; false during the camera flights of the powers.
    bool ShowsBattleView() const;
    // Where a world point appears on screen through the current view; empty when it is behind the
    // camera or off screen.
    std::optional<Vector2> ScreenPointOf(Vector3 worldPoint) const;
    // What a tap at the screen point would meet on the battlefield: the first behaviour of the
    // first object the view's ray hits (nullptr when there is none) and the point it meets, when
    // the battle screen itself takes the press there (no button or panel over it).
    struct FieldHit {
        const Behaviour* marker = nullptr;
        Vector3 point;
    };
    std::optional<FieldHit> FieldAt(Vector2 screenPoint) const;
    // Whether a press at the screen point goes to the battlefield rather than to a button or a
    // panel over it (one that came up after the point was chosen, say).
    bool ReachesField(Vector2 screenPoint) const;
    const Behaviour* FieldMarkerAt(Vector2 screenPoint) const;

    // The game itself, for what the helpers above do not cover: players read it, they never call
    // its handlers or change it.
    CanvasUI& Ui() const { return ui; }
    HeadlessWorld& World() const { return world; }

private:
    HeadlessWorld& world;
    CanvasUI& ui;
};

} // namespace gw::sim
