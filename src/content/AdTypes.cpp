// The rewarded-video service and the house-advertisement panel. The networks themselves are
// services of the scene, set by whoever builds it.
#include "ads/PanelAd.h"
#include "ads/RewardedVideoService.h"
#include "content/ContentReaders.h"
#include "content/ContentTypes.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/Text.h"

namespace gw {

void RegisterAdTypes(TypeRegistry& types)
{
    types.Register<RewardedVideoService>("RewardedVideoService")
        .Field("lbl", &RewardedVideoService::lbl)
        .Field("placementId", &RewardedVideoService::placementId)
        .Field("rewardedSecondAd", &RewardedVideoService::rewardedSecondAd)
        .Field("panelAd", &RewardedVideoService::panelAd);
    types.Register<PanelAd>("PanelAd")
        .Field("listIcon", &PanelAd::listIcon)
        .Field("listImage", &PanelAd::listImage)
        .Field("imgIcon", &PanelAd::imgIcon)
        .Field("img", &PanelAd::img)
        .Field("launch", &PanelAd::launch);
}

} // namespace gw
