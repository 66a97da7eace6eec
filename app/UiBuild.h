#pragma once
// Small helpers for building canvases in code, as the front end's overlays are.

#include <string>

#include "platform/canvas/Canvas.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/Text.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace gw::app {

// Where an element sits in its parent: anchor point (0..1 of the parent), the element's own
// pivot, its offset from the anchor and its size, in canvas units.
struct Place {
    Vector2 anchor{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 offset;
    Vector2 size{100, 100};
};

// A full-screen one for stretching backgrounds.
inline constexpr Place FullScreen{{0, 0}, {0, 0}, {0, 0}, {0, 0}};

inline GameObject& UiCanvas(Scene& scene, const std::string& name, int sortingOrder)
{
    GameObject& object = scene.CreateObject(name);
    object.AddComponent<RectTransform>();
    object.AddComponent<Canvas>().sortingOrder = sortingOrder;
    return object;
}

inline GameObject& UiElement(Scene& scene, GameObject& parent, const std::string& name, const Place& place)
{
    GameObject& object = scene.CreateObject(name, &parent);
    auto& rect = object.AddComponent<RectTransform>();
    if (place.size == Vector2{0, 0}) {
        rect.SetLayout({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
        rect.SetAnchoredPosition({0, 0});
    } else {
        rect.SetLayout(place.anchor, place.anchor, place.pivot, place.size);
        rect.SetAnchoredPosition(place.offset);
    }
    return object;
}

inline Image& UiImage(Scene& scene, GameObject& parent, const std::string& name, const Place& place, Color color)
{
    auto& image = UiElement(scene, parent, name, place).AddComponent<Image>();
    image.color = color;
    return image;
}

inline Text& UiText(Scene& scene, GameObject& parent, const std::string& name, const Place& place,
                    const std::string& text, float fontSize, TextAnchor alignment = TextAnchor::MiddleCenter)
{
    auto& label = UiElement(scene, parent, name, place).AddComponent<Text>();
    label.text = text;
    label.fontSize = fontSize;
    label.alignment = alignment;
    label.raycastTarget = false;
    return label;
}

} // namespace gw::app
