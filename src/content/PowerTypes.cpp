// Markers of where warriors may stand, the unit-kind buttons, the joystick, the tutorial hands and
// screen effects, and the boulders.
#include "battle/CanvasUI.h"
#include "content/ContentReaders.h"
#include "content/ContentTypes.h"
#include "platform/Image.h"
#include "platform/TypeRegistry.h"
#include "powers/BTWarrior.h"
#include "powers/HandClick.h"
#include "powers/ImgLeftRight.h"
#include "powers/Joystick.h"
#include "powers/PanelAlphaCode.h"
#include "powers/Markers.h"
#include "powers/RockWater.h"

namespace gw {

void RegisterPowerTypes(TypeRegistry& types)
{
    types.Register<PlaneFloor>("PlaneFloor").Field("kod", &PlaneFloor::kod).Field("noArcher", &PlaneFloor::noArcher);
    types.Register<ArcherTower>("ArcherTower").Field("kod", &ArcherTower::kod);
    types.Register<Gate>("Gate");
    types.Register<TerrainT>("TerrainT");
    types.Register<BTWarrior>("BTWarrior");
    types.Register<HandClick>("HandClick").Field("sprites", &HandClick::sprites).Field("image", &HandClick::image);
    types.Register<Joystick>("Joystick").Field("imgMove", &Joystick::imgMove).Field("canvasUI", &Joystick::canvasUI);
    types.Register<PanelAlphaCode>("PanelAlphaCode");
    types.Register<ImgLeftRight>("ImgLeftRight");
    types.Register<RockWater>("RockWater");
}

} // namespace gw
