// The promotion panels of the outbound links.
#include "content/ContentTypes.h"
#include "links/PanelNewGame.h"
#include "links/PnlTRX.h"
#include "platform/canvas/Text.h"
#include "platform/loading/TypeRegistry.h"

namespace gw {

void RegisterLinkTypes(TypeRegistry& types)
{
    types.Register<PanelNewGame>("PanelNewGame").Field("packagename", &PanelNewGame::packagename);
    types.Register<PnlTRX>("PnlTRX").Field("lbl1", &PnlTRX::lbl1).Field("lbl2", &PnlTRX::lbl2);
}

} // namespace gw
