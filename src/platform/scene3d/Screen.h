#pragma once
// The drawable surface of the game and what draws to it: its size in pixels, the cameras, the
// lights and the user-interface canvases of the scene. A service: the front end creates it, sets
// it in the scene's services before any content is made and resizes it with the window. Cameras,
// lights and canvases register themselves while they are active and enabled; one that became
// active before the service was set stays unregistered (not drawn, not touchable) until it is
// switched off and on again.
//
// Screen coordinates, the one convention of the whole engine: pixels of the drawable surface,
// origin at the bottom-left corner, x to the right, y up. Coordinates are continuous: pixel
// (i, j) covers [i, i + 1) x [j, j + 1). Camera::WorldToScreenPoint, Camera::ScreenPointToRay,
// Input's pointer position, pointer events and the world space of canvases all use it. Front ends
// convert their window's top-left coordinates with FromWindowPoint or FromNormalizedPoint.

#include <optional>
#include <vector>

#include "platform/core/Math.h"

namespace gw {

class Camera;
class Canvas;
class Light;

// What the screen needs of a user-interface canvas (Canvas is the one kind, in the canvas library
// above this one): its place in the drawing order and a new layout when the size changes.
class ScreenLayer {
public:
    virtual int DrawingOrder() const = 0;
    virtual void ApplyScreenSize() = 0;

protected:
    ~ScreenLayer() = default;
};

class Screen {
public:
    static constexpr int DefaultWidth = 1280;
    static constexpr int DefaultHeight = 720;

    Screen() = default;
    Screen(int widthPixels, int heightPixels);
    // Destroy the scene first; everything registered leaves as the scene is destroyed.
    ~Screen();
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    int Width() const { return width; }
    int Height() const { return height; }
    Vector2 Size() const { return {static_cast<float>(width), static_cast<float>(height)}; }
    float Aspect() const { return static_cast<float>(width) / static_cast<float>(height); }
    // Lays out every canvas again. A size without area (a minimised window reports 0 x 0) is
    // ignored, so layouts and projections keep their last good size.
    void SetSize(int widthPixels, int heightPixels);

    // The player's interface scale: every canvas's own scale times this. Clamped to
    // MinInterfaceScale to MaxInterfaceScale; a change lays every canvas out again.
    static constexpr float MinInterfaceScale = 0.75f;
    static constexpr float MaxInterfaceScale = 1.5f;
    float InterfaceScale() const { return interfaceScale; }
    void SetInterfaceScale(float scale);

    // The game asks for a window mode; the front end takes the latest request once per frame and
    // applies it (a front end without windows never takes it).
    void RequestFullscreen(bool fullscreen) { fullscreenRequest = fullscreen; }
    std::optional<bool> TakeFullscreenRequest();

    // The enabled camera of highest depth; of equal depths, the one that became active last (a
    // camera switched on takes over the view). nullptr when none is active.
    Camera* CurrentCamera() const;
    // The enabled light that became active last; nullptr when none is.
    Light* CurrentLight() const;
    // Active canvases in drawing order: by sorting order, equal orders in the order they became
    // active. Later ones are drawn on top and get the pointer first.
    std::vector<Canvas*> Canvases() const;
    const std::vector<Camera*>& Cameras() const { return cameras; }
    const std::vector<Light*>& Lights() const { return lights; }

    // SDL-style window coordinates (origin top-left, y down, in window units, which differ from
    // pixels on high-density displays) to screen coordinates.
    Vector2 FromWindowPoint(Vector2 windowPoint, Vector2 windowSize) const;
    // Touch coordinates normalised to 0..1 from the top-left corner to screen coordinates.
    Vector2 FromNormalizedPoint(Vector2 normalizedTopLeft) const;

private:
    void LayOutCanvases();

    friend class Camera;
    friend class Canvas;
    friend class Light;
    void Add(Camera& camera) { cameras.push_back(&camera); }
    void Remove(Camera& camera) { std::erase(cameras, &camera); }
    void Add(Light& light) { lights.push_back(&light); }
    void Remove(Light& light) { std::erase(lights, &light); }
    void Add(Canvas& canvas, ScreenLayer& layer) { canvases.push_back({&canvas, &layer}); }
    void Remove(Canvas& canvas)
    {
        std::erase_if(canvases, [&canvas](const CanvasEntry& e) { return e.canvas == &canvas; });
    }
    struct CanvasEntry {
        Canvas* canvas;
        ScreenLayer* layer;   // the same object
    };

    int width = DefaultWidth;
    int height = DefaultHeight;
    float interfaceScale = 1;
    std::optional<bool> fullscreenRequest;
    std::vector<Camera*> cameras;     // in the order they became active
    std::vector<Light*> lights;       // same
    std::vector<CanvasEntry> canvases;   // same
};

// Which Screen a component registered with, so it leaves the same one even if the service was
// replaced meanwhile. Copies start unregistered: a clone registers on its own when it activates.
class ScreenLink {
public:
    ScreenLink() = default;
    ScreenLink(const ScreenLink&) {}
    ScreenLink& operator=(const ScreenLink&) = delete;
    Screen* screen = nullptr;
};

} // namespace gw
