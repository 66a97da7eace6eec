/*
 * Shows one plate for a list of hints and, if asked, places it next to the hint in use. Each
 * update takes the first active hint in list order, switches the plate on or off to match, and
 * then hands both to StandBeside. The placing is worked out in screen pixels and written back as
 * the plate's world position.
 */
#include "powers/HintCaption.h"

#include <algorithm>

#include "platform/canvas/Image.h"
#include "platform/canvas/RectTransform.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/scene3d/Screen.h"

namespace gw {

void HintCaption::Update(float)
{
    Image* plate = box.Get();
    if (!plate) return;
    const GameObject* shown = nullptr;
    for (const Ref<GameObject>& hint : hints) {
        const GameObject* h = hint.Get();
        if (h && h->ActiveInHierarchy()) {
            shown = h;
            break;
        }
    }
    plate->gameObject().SetActive(shown != nullptr);
    if (shown && besideHint) StandBeside(*shown, *plate);
}

void HintCaption::StandBeside(const GameObject& hint, Image& plate) const
{
    const auto* hintRect = hint.GetComponent<RectTransform>();
    auto* plateRect = plate.gameObject().GetComponent<RectTransform>();
    const Screen* screen = scene().services.Get<Screen>();
    if (!hintRect || !plateRect || !screen) return;

    // World space under a canvas is screen pixels: corners 0 and 2 are bottom-left and top-right.
    const auto hintCorners = hintRect->WorldCorners();
    const auto plateCorners = plateRect->WorldCorners();
    const Vector2 plateSize{plateCorners[2].x - plateCorners[0].x, plateCorners[2].y - plateCorners[0].y};
    const float localWidth = plateRect->Size().x;
    // Turns the gap into pixels: a plate 200 units wide that covers 400 pixels gives 2, so 8 units
    // become 16.
    const float pixelsPerUnit = localWidth > 0 ? plateSize.x / localWidth : 1;
    const float gap = GapUnits * pixelsPerUnit;
    const auto screenWidth = static_cast<float>(screen->Width());
    const auto screenHeight = static_cast<float>(screen->Height());

    float left = hintCorners[2].x + gap;
    // With a screen of 1000, a plate of 300, a gap of 16 and a hint from 700 to 800, 816 would end
    // at 1116, so left becomes 384.
    if (left + plateSize.x > screenWidth) left = hintCorners[0].x - gap - plateSize.x;
    // The inner max keeps the upper bound from falling below 0, which std::clamp requires; a plate
    // wider than the screen starts at 0.
    left = std::clamp(left, 0.0f, std::max(0.0f, screenWidth - plateSize.x));
    const float middle = 0.5f * (hintCorners[0].y + hintCorners[2].y);
    const float bottom = std::clamp(middle - 0.5f * plateSize.y, 0.0f, std::max(0.0f, screenHeight - plateSize.y));

    // The plate's own pivot keeps its place inside the rectangle.
    const Vector2 pivot = plateRect->Pivot();
    Transform& t = plate.transform();
    t.SetPosition({left + pivot.x * plateSize.x, bottom + pivot.y * plateSize.y, t.Position().z});
}

} // namespace gw
