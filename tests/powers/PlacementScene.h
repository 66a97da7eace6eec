#pragma once
// The battle fixture made tappable: the canvas laid out for the world's pointer routing, the unit
// buttons and the joystick on the battle screen, and colliders on the markers of stage 0 (levels
// -1 and 0). Frames are 1/32 s, so each one steps physics at least once.
//
// Stage 0 as seen from its camera at (0, 20, -30), looking along +z and 30 degrees down:
//   meadow        PlaneFloor "Meadow", the ground x -40..40, z 0..50, top at y 0
//   underTower    PlaneFloor "UnderTower" with noArcher, a patch around (12, 0.1, 6)
//   westTower     ArcherTower "WestTower", top at (-10, 8.5, 0)
//   gate          the stage's Gate, x -4..4, y 0..6 at z 0
//   tutorial      on level -1's root: the tower spot sphereClickHandle, an ArcherTower at
//                 (5, 8, 0), and the ground planeFloorClickHandle, a PlaneFloor around (-12, 0.1, 6)
//   terrain, rock a TerrainT block around (25, 1, 20) and a block with no behaviour around (-25, 1, 20)
//   boulder       a block whose behaviour is a RockWater, around (25, 1, 35)
//   hidden gate   a Gate block on the ignore-raycast layer over the meadow around (0, 3, 20)
// The user interface, in screen pixels (1280 x 720, canvas scale 1):
//   pnlGame       full screen, the battle panel (presses on it go to CanvasUI)
//   unit buttons  btHeavy, btArrow, btCavalry, btElf: 100 x 80 at y 620, from x 20 every 110
//   pnlRateUs     400 x 300 in the middle of the screen, hidden
//   joystick      200 x 200 centred on (140, 140), its knob 80 x 80 on the centre
// End markers moved for the joystick: stage 0's to x 50 and stage 5's to x 560; stage 2's camera
// looks along +x.

#include "battle/BattleFixture.h"
#include "powers/ArcherTower.h"
#include "powers/Gate.h"
#include "powers/Joystick.h"
#include "powers/PlaneFloor.h"
#include "powers/TerrainT.h"

namespace gw::testing {

class PlacementScene : public BattleFixture {
public:
    static constexpr double FrameSeconds = 1.0 / 32;

    PlacementScene();

    // Start-up, then a battle at `level` through its level button, with every level unlocked.
    void Begin(int level);
    void Level(int level);

    void Frame();
    void Press(Vector2 screenPoint);
    void Move(Vector2 screenPoint);
    void Release(Vector2 screenPoint);
    void Tap(Vector2 screenPoint);
    // Where a world point shows through the current stage's camera.
    Vector2 OnScreen(Vector3 worldPoint) const;
    // The screen point at the middle of a user-interface element.
    static Vector2 MiddleOf(const Component& element);

    bool RefusalPlaying() const;

    Joystick* joystick = nullptr;
    PlaneFloor* meadow = nullptr;
    PlaneFloor* underTower = nullptr;
    ArcherTower* westTower = nullptr;
    ArcherTower* tutorialTower = nullptr;
    GameObject* terrain = nullptr;
    GameObject* rock = nullptr;
    GameObject* boulder = nullptr;
    GameObject* hiddenGate = nullptr;

private:
    void BuildCanvas();
    void BuildMarkers();
};

} // namespace gw::testing
