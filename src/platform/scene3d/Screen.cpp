/*
 * Holds the drawable size and interface scale, picks the camera and light in charge and puts the
 * canvases in drawing order. The registration lists keep activation order, and both the selections
 * and the tie-breaks lean on it. Both setters drop a call that changes nothing before they reach
 * the shared canvas layout.
 */
#include "platform/scene3d/Screen.h"

#include <algorithm>
#include <utility>

#include "platform/core/Assert.h"
#include "platform/scene3d/Camera.h"
#include "platform/scene3d/Light.h"

namespace gw {

Screen::Screen(int widthPixels, int heightPixels)
{
    // A size without area leaves the default 1280 x 720, because SetSize ignores it.
    SetSize(widthPixels, heightPixels);
}

Screen::~Screen()
{
    GW_ASSERT(cameras.empty() && lights.empty() && canvases.empty(),
              "Screen destroyed while scene content is registered with it; destroy the scene first");
}

void Screen::SetSize(int widthPixels, int heightPixels)
{
    if (widthPixels <= 0 || heightPixels <= 0) return;
    if (widthPixels == width && heightPixels == height) return;
    width = widthPixels;
    height = heightPixels;
    LayOutCanvases();
}

void Screen::SetInterfaceScale(float scale)
{
    // Clamping comes before the comparison, so asking for 2.0 while at 1.5 changes nothing and
    // costs no layout.
    scale = std::clamp(scale, MinInterfaceScale, MaxInterfaceScale);
    if (scale == interfaceScale) return;
    interfaceScale = scale;
    LayOutCanvases();
}

std::optional<bool> Screen::TakeFullscreenRequest()
{
    return std::exchange(fullscreenRequest, std::nullopt);
}

void Screen::LayOutCanvases()
{
    // Layout runs no game code, so the list cannot change while it is walked.
    for (const CanvasEntry& entry : canvases) entry.layer->ApplyScreenSize();
}

Camera* Screen::CurrentCamera() const
{
    Camera* best = nullptr;
    for (Camera* camera : cameras) {
        // With >= a later camera wins a tie: depths 0, 1, 1 pick the third, where > would keep the
        // second.
        if (!best || camera->depth >= best->depth) best = camera;
    }
    return best;
}

Light* Screen::CurrentLight() const
{
    return lights.empty() ? nullptr : lights.back();
}

std::vector<Canvas*> Screen::Canvases() const
{
    // Sorts a copy, since the member list must keep activation order; the stable sort carries that
    // order over to equal entries.
    std::vector<CanvasEntry> entries = canvases;
    std::stable_sort(entries.begin(), entries.end(), [](const CanvasEntry& a, const CanvasEntry& b) {
        return a.layer->DrawingOrder() < b.layer->DrawingOrder();
    });
    std::vector<Canvas*> ordered;
    ordered.reserve(entries.size());
    for (const CanvasEntry& entry : entries) ordered.push_back(entry.canvas);
    return ordered;
}

Vector2 Screen::FromWindowPoint(Vector2 windowPoint, Vector2 windowSize) const
{
    // A window side of zero falls back to a scale of 1 instead of dividing by zero. For a 1280 x
    // 720 window on a 2560 x 1440 surface both scales are 2, so (100, 50) becomes (200, 1340).
    const float sx = windowSize.x > 0 ? static_cast<float>(width) / windowSize.x : 1.0f;
    const float sy = windowSize.y > 0 ? static_cast<float>(height) / windowSize.y : 1.0f;
    return {windowPoint.x * sx, static_cast<float>(height) - windowPoint.y * sy};
}

Vector2 Screen::FromNormalizedPoint(Vector2 normalizedTopLeft) const
{
    return {normalizedTopLeft.x * static_cast<float>(width),
            (1.0f - normalizedTopLeft.y) * static_cast<float>(height)};
}

} // namespace gw
