// The video button's reward.
#include "battle/CanvasUI.h"

namespace gw {

void CanvasUI::IsReward()
{
    constexpr int VideoRewardGold = 300;
    gold += VideoRewardGold;
    ShowGold();
}

} // namespace gw
