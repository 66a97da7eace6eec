// The small animations of the user interface: the tutorial hand, the swinging image and the
// panel fade. None of them looks at the battle's pause.
#include "platform/canvas/CanvasGroup.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/RectTransform.h"
#include "platform/core/GameObject.h"
#include "powers/HandClick.h"
#include "powers/ImgLeftRight.h"
#include "powers/PanelAlphaCode.h"

namespace gw {

namespace {
constexpr float HandFrameSeconds = 0.2f;
constexpr float SwingHalfWidth = 20;         // anchored units either side of the centre
constexpr float SwingSpeed = 120;            // world units per second
constexpr float FadeStepPerFrame = 0.05f;
} // namespace

void HandClick::Update(float deltaSeconds)
{
    time += deltaSeconds;
    if (time < HandFrameSeconds || sprites.empty()) return;
    if (index < 0 || static_cast<std::size_t>(index) >= sprites.size()) index = 0;   // the list shrank
    if (Image* target = image.Get()) target->sprite = sprites[static_cast<std::size_t>(index)];
    ++index;
    if (static_cast<std::size_t>(index) >= sprites.size()) index = 0;
    time = 0;
}

void ImgLeftRight::Start()
{
    rectTransform = GetComponent<RectTransform>();
    if (const RectTransform* rect = rectTransform.Get()) centerX = rect->AnchoredPosition().x;
}

void ImgLeftRight::Update(float deltaSeconds)
{
    const RectTransform* rect = rectTransform.Get();
    if (!rect) return;
    const float x = rect->AnchoredPosition().x;
    if (yon == 1) {
        if (x <= centerX + SwingHalfWidth) {
            transform().Translate({SwingSpeed * deltaSeconds, 0, 0}, Space::World);
        } else {
            yon = -1;
        }
    } else {
        if (x >= centerX - SwingHalfWidth) {
            transform().Translate({-SwingSpeed * deltaSeconds, 0, 0}, Space::World);
        } else {
            yon = 1;
        }
    }
}

void PanelAlphaCode::FindCanvasGroup()
{
    if (!canvasGroup) canvasGroup = GetComponent<CanvasGroup>();
}

void PanelAlphaCode::SetAlpha(float alpha)
{
    FindCanvasGroup();
    if (CanvasGroup* group = canvasGroup.Get()) group->SetAlpha(alpha);
}

void PanelAlphaCode::Start()
{
    FindCanvasGroup();
    SetAlpha(0);
}

void PanelAlphaCode::Update(float /*deltaSeconds*/)
{
    CanvasGroup* group = canvasGroup.Get();
    if (group && group->Alpha() <= 1) group->SetAlpha(group->Alpha() + FadeStepPerFrame);
}

} // namespace gw
