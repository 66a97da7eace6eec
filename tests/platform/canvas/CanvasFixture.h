/*
 * Builds a small canvas scene and drives it with simulated pointer input. The constructor
 * registers the screen and input as scene services and adds the routing system to the engine.
 * Tests then place elements under the root and call Press, Move or Release, each of which hands
 * one change to the input and runs one frame. A recorder added to an element keeps the events that
 * reach it, for checking afterwards.
 */
#pragma once
// A canvas on a Screen with Input and pointer routing, stepped one engine frame at a time.

#include <string>
#include <vector>

#include "platform/canvas/Button.h"
#include "platform/canvas/Canvas.h"
#include "platform/canvas/CanvasInput.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/Input.h"
#include "platform/canvas/PointerHandler.h"
#include "platform/canvas/RectTransform.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/scene3d/Screen.h"

namespace gw::test {

// Keeps every notification it gets: 'd' down, 'D' drag, 'u' up.
class PointerRecorder final : public Component, public PointerHandler {
public:
    PointerRecorder() = default;
    PointerRecorder(const PointerRecorder&) = default;

    struct Note {
        char kind;
        PointerEvent event;
    };
    std::vector<Note> notes;

    // One letter per note in order of arrival, so a press, two drags and a release read "dDDu".
    std::string Kinds() const
    {
        std::string kinds;
        for (const Note& n : notes) kinds += n.kind;
        return kinds;
    }
    void OnPointerDown(const PointerEvent& e) override { notes.push_back({'d', e}); }
    void OnDrag(const PointerEvent& e) override { notes.push_back({'D', e}); }
    void OnPointerUp(const PointerEvent& e) override { notes.push_back({'u', e}); }
};

struct UiFixture {
    // Screen and input come before the scene, which is given their addresses, and the scene comes
    // before the engine and routing built from it. Members are destroyed in reverse, so none of
    // them goes before its users.
    Screen screen;
    Input input;
    Scene scene;
    Engine engine{scene};
    CanvasInput routing{scene};
    GameObject* root = nullptr;
    Canvas* canvas = nullptr;

    explicit UiFixture(int width = 1280, int height = 720) : screen(width, height)
    {
        scene.services.Set(&screen);
        scene.services.Set(&input);
        engine.AddSystem(routing);
        root = &scene.CreateObject("Canvas");
        root->AddComponent<RectTransform>();
        canvas = &root->AddComponent<Canvas>();
    }

    // An element pinned to its parent's bottom-left corner: `area` in the parent's canvas units.
    GameObject& Element(const std::string& name, Rect area, GameObject* parent = nullptr)
    {
        GameObject& object = scene.CreateObject(name, parent ? parent : root);
        auto& rect = object.AddComponent<RectTransform>();
        // With anchors and pivot at zero, the anchored position is the offset between the two
        // bottom-left corners: {100, 50, 40, 40} gives a 40 by 40 element, 100 right and 50 up.
        rect.SetLayout({0, 0}, {0, 0}, {0, 0}, area.Size());
        rect.SetAnchoredPosition(area.Min());
        return object;
    }
    // Element with an Image that takes presses.
    GameObject& Panel(const std::string& name, Rect area, GameObject* parent = nullptr)
    {
        GameObject& object = Element(name, area, parent);
        object.AddComponent<Image>();
        return object;
    }
    Button& MakeButton(const std::string& name, Rect area, GameObject* parent = nullptr)
    {
        GameObject& object = Panel(name, area, parent);
        auto& button = object.AddComponent<Button>();
        button.targetGraphic = object.GetComponent<Image>();
        return button;
    }

    void Frame()
    {
        engine.Frame(1.0 / 64);
        // Comes after the engine's frame, so that input queued by the test is still pending when
        // routing runs.
        input.BeginFrame();
    }
    void Press(Vector2 p)
    {
        input.Press(p);
        Frame();
    }
    void Move(Vector2 p)
    {
        input.MoveTo(p);
        Frame();
    }
    void Release(Vector2 p)
    {
        input.Release(p);
        Frame();
    }
    void Tap(Vector2 p)
    {
        Press(p);
        Release(p);
    }
};

} // namespace gw::test
