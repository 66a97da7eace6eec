#include "platform/Screen.h"

#include <algorithm>

#include "platform/Assert.h"
#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/Light.h"

namespace gw {

Screen::Screen(int widthPixels, int heightPixels)
{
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
    // Layout runs no game code, so the list cannot change while it is walked.
    for (Canvas* canvas : canvases) canvas->ApplyScreenSize();
}

Camera* Screen::CurrentCamera() const
{
    Camera* best = nullptr;
    for (Camera* camera : cameras) {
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
    std::vector<Canvas*> ordered = canvases;
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return ordered;
}

Vector2 Screen::FromWindowPoint(Vector2 windowPoint, Vector2 windowSize) const
{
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
