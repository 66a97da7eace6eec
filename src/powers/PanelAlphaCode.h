#pragma once
// Fades a panel in: its canvas group's alpha rises by 0.05 every drawn frame, so a panel set to 0
// is opaque 20 frames later whatever the frame rate. The rate-us prompt sets 0 before it shows
// its panel, so the panel fades in each time. Runs every drawn frame, paused battle or not.

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace gw {

class CanvasGroup;

class PanelAlphaCode : public Behaviour {
public:
    PanelAlphaCode() = default;
    PanelAlphaCode(const PanelAlphaCode&) = default;

    Ref<CanvasGroup> canvasGroup;    // when empty, the one on this panel's own object (if any)

    void SetAlpha(float alpha);
    void FindCanvasGroup();

protected:
    void Start() override;
    void Update(float deltaSeconds) override;
};

} // namespace gw
