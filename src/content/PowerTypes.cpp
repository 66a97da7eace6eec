// Markers of where warriors may stand, the placement preview, the unit-kind buttons and their keys, the joystick, the tutorial hands, their
// captions and screen effects, and the powers' pieces: fire cubes, the moving water, the boulders and the elf
// camera. Fields the code sets at start-up or while playing (the fire rectangle, the boulder's body,
// the elf camera's animator) are not content.
#include "battle/CanvasUI.h"
#include "content/ContentReaders.h"
#include "content/ContentTypes.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/Text.h"
#include "platform/loading/TypeRegistry.h"
#include "powers/ArcherTower.h"
#include "powers/BattleKeys.h"
#include "powers/BTWarrior.h"
#include "powers/CubeFire.h"
#include "powers/ElfCameraCS.h"
#include "powers/Gate.h"
#include "powers/HandClick.h"
#include "powers/HintCaption.h"
#include "powers/ImgLeftRight.h"
#include "powers/Joystick.h"
#include "powers/PanelAlphaCode.h"
#include "powers/PlacementPreview.h"
#include "powers/PlaneFloor.h"
#include "powers/RockWater.h"
#include "powers/TerrainT.h"
#include "powers/WaterTrap.h"

namespace gw {

void RegisterPowerTypes(TypeRegistry& types)
{
    types.Register<PlaneFloor>("PlaneFloor").Field("kod", &PlaneFloor::kod).Field("noArcher", &PlaneFloor::noArcher);
    types.Register<ArcherTower>("ArcherTower").Field("kod", &ArcherTower::kod);
    types.Register<Gate>("Gate");
    types.Register<TerrainT>("TerrainT");
    types.Register<BTWarrior>("BTWarrior");
    types.Register<HandClick>("HandClick").Field("sprites", &HandClick::sprites).Field("image", &HandClick::image);
    types.Register<HintCaption>("HintCaption")
        .Field("hints", &HintCaption::hints)
        .Field("box", &HintCaption::box)
        .Field("besideHint", &HintCaption::besideHint);
    types.Register<Joystick>("Joystick").Field("imgMove", &Joystick::imgMove).Field("canvasUI", &Joystick::canvasUI);
    types.Register<BattleKeys>("BattleKeys")
        .Field("canvasUI", &BattleKeys::canvasUI)
        .Field("joystick", &BattleKeys::joystick)
        .Field("hint", &BattleKeys::hint);
    types.Register<PanelAlphaCode>("PanelAlphaCode");
    types.Register<PlacementPreview>("PlacementPreview")
        .Field("canvasUI", &PlacementPreview::canvasUI)
        .Field("box", &PlacementPreview::box)
        .Field("reason", &PlacementPreview::reason)
        .Field("marker", &PlacementPreview::marker)
        .Field("keepClearOf", &PlacementPreview::keepClearOf);
    types.Register<ImgLeftRight>("ImgLeftRight");
    types.Register<CubeFire>("CubeFire").Field("canvasUI", &CubeFire::canvasUI);
    types.Register<WaterTrap>("WaterTrap").Field("canvasUI", &WaterTrap::canvasUI);
    types.Register<RockWater>("RockWater");
    types.Register<ElfCameraCS>("ElfCameraCS").Field("canvasUI", &ElfCameraCS::canvasUI);
}

} // namespace gw
