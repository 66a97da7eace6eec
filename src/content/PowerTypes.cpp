// Markers of where warriors may stand, the unit-kind buttons, the tutorial hands and the boulders.
#include "content/ContentTypes.h"
#include "platform/TypeRegistry.h"
#include "powers/BTWarrior.h"
#include "powers/HandClick.h"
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
    types.Register<HandClick>("HandClick");
    types.Register<RockWater>("RockWater");
}

} // namespace gw
