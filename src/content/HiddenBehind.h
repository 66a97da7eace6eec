#pragma once
// Hides a branch of the interface while a covering panel is shown: the battle screen's gold box,
// health bar and unit buttons would otherwise show through the level menu's backdrop before the
// first battle, when they mean nothing yet. Works through the branch's canvas group, so it never
// changes what the battle logic sees as active.

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace gw {

class HiddenBehind final : public Behaviour {
public:
    HiddenBehind() = default;
    HiddenBehind(const HiddenBehind&) = default;

    Ref<GameObject> cover;   // while it is shown, this branch is invisible and lets presses through

protected:
    void Start() override { Apply(); }
    void Update(float) override { Apply(); }

private:
    void Apply();
};

} // namespace gw
