#pragma once
// A complete battle scene for logic tests: a CanvasUI with every scene reference it holds, each a
// real object of the engine, on a virtual clock with silent audio and scripted system services.
//
// What it makes (names are the CanvasUI fields):
//   user interface   every button, panel, text and image of the battle screen and the level menu;
//                    fourteen level buttons with lock marks (shown), completed marks (hidden) and
//                    rows of three stars (hidden);
//                    health bar, enemy-gold dial, tutorial arrows and hands, store badges
//   cameras          seven battle cameras (stage k at x = 100 k, at (100 k, 20, -30) looking 30
//                    degrees down along +z), firstCamera, elfCamera (an ElfCameraCS and an Animator
//                    state "ElfColumn" of 4 s), animCameraGreenArcher with an Animator state
//                    "CamAnimGreenArcher" of 2 s
//   battlefield      per stage: a gate at z = 0 with an audio source, three spawn points at z = 60,
//                    the camera's end marker; fourteen level roots; the shared scenery roots; four
//                    lights; tent and house (shown) with audio sources
//   templates        four warrior kinds and three orc kinds (inactive), the six reinforcement
//                    templates (greenCalavaryMage with its inactive mageCamera at (0, 3, -6) and its
//                    music source), level 8 rocks and level 12 boulders (inactive)
//   sound            three music clips of 60 s, the refusal cue, horn and battle loop; the effects
//                    player on the canvas, the music player on pnlGame, the water fall's source
//                    with a looping 5 s clip
// The powers' pieces (world positions):
//   fire             under `fires` (hidden): cubes fireWest at (196, 0, 30) and fireEast at
//                    (204, 0, 30), each a CubeFire over a renderer of a 4 x 1 x 2 box, so their
//                    rectangles are x 194..198 and 202..206, z 29..31
//   water            waterDynamicLevel8 at (800, 2, 30) carries a WaterTrap
//   mounted mage     the template at (800, 0, 20) with clips stand, walk, ride, cast (1 s, looping),
//                    a controller and its own camera (shown, depth 1) at (0, 4, -7); its tent,
//                    tentLevel8, at (800, 0, 40)
//   rocks            dam rocks at (810 + 4 i, 6, 40), boulders at (590 + 20 i, 1, 40): kinematic
//                    bodies over a solid sphere of radius 1; a boulder strikes with a trigger
//                    sphere of radius 1.5
//   anchors          stage 0: frendlyCapsuleLevel0 with elfCalavaryCapsule (10, 0, 40) and two
//                    archer markers at z 42, frendlyCapsulesLevel0Heavy with two markers at z 46,
//                    all facing -z; targetCapsuleForElves at (10, 0, 5). Stage 1:
//                    frendlyCapsuleCastleArcher, two markers at (95 | 105, 5, 0). Stage 3:
//                    frendlyCapsuleCastle with mageCapsuleCastle (300, 0, 10) and two riders at
//                    z 8. Stage 5: frendlyArchersGreen, two markers at (510, 0, -5 | 5) facing -x
//   services         the World's (World.h) on a virtual clock: physics, clips, pointer routing, a
//                    1280 x 720 screen; SilentAudioDevice, ScriptedSystemServices with a data folder
//                    of its own
// The scene has not started yet: call Start() (the first frame) once the test has arranged what
// start-up should see, for example a progress file.

#include <filesystem>
#include <memory>
#include <string>

#include "battle/CanvasUI.h"
#include "platform/audio/AudioSource.h"
#include "platform/canvas/Button.h"
#include "platform/canvas/HealthBar.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/RadialDial.h"
#include "platform/canvas/Text.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/scene3d/Camera.h"
#include "platform/scene3d/Light.h"
#include "platform/scripted/ScriptedWorldServices.h"
#include "platform/world/World.h"
#include "powers/BTWarrior.h"
#include "powers/HandClick.h"

namespace gw::testing {

class BattleFixture : public ScriptedWorldServices, public World {
public:
    BattleFixture();
    ~BattleFixture();

    // Runs the first frame: start-up of every behaviour.
    void Start();
    // Frames of `frameSeconds` until `seconds` have passed.
    void Run(double seconds, double frameSeconds = 0.125);
    // One frame with the Escape key pressed.
    void PressEscape();
    // Clicks a button as the player would (raises its click event).
    static void Click(const Ref<Button>& button);
    // The button of a level, -1 to 12.
    Ref<Button> LevelButton(int level) const;
    void ClickLevel(int level) { Click(LevelButton(level)); }
    std::string ProgressFile() const;

    CanvasUI* ui = nullptr;

private:
    void BuildInterface(GameObject& canvas);
    void BuildCameras();
    void BuildBattlefield();
    void BuildTemplates();
    void BuildSound(GameObject& canvas);
    void BuildPowers();
    void BuildReinforcements();
    std::string dataFolder;
    GameObject* battlefield = nullptr;
    GameObject* templatesRoot = nullptr;
};

bool Shown(const GameObject* object);
template <class T>
bool Shown(const Ref<T>& ref)
{
    if constexpr (std::is_same_v<T, GameObject>) {
        return Shown(ref.Get());
    } else {
        return ref && Shown(&ref->gameObject());
    }
}

} // namespace gw::testing
