// The promotion panels and cards of the outbound links.
#include "battle/CanvasUI.h"
#include "content/ContentTypes.h"
#include "links/PanelNewGame.h"
#include "links/PnlTRX.h"
#include "links/StoreCard.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/Text.h"
#include "platform/loading/TypeRegistry.h"

namespace gw {

void RegisterLinkTypes(TypeRegistry& types)
{
    types.Register<PanelNewGame>("PanelNewGame").Field("packagename", &PanelNewGame::packagename);
    types.Register<PnlTRX>("PnlTRX").Field("lbl1", &PnlTRX::lbl1).Field("lbl2", &PnlTRX::lbl2);
    types.Register<StoreCard>("StoreCard")
        .Field("canvasUI", &StoreCard::canvasUI)
        .Field("siblingGame", &StoreCard::siblingGame)
        .Field("emblem", &StoreCard::emblem)
        .Field("name", &StoreCard::name);
}

} // namespace gw
