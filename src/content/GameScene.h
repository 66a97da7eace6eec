#pragma once
// The battle scene as the desktop game, the headless runner and the end-to-end tests all build it:
// the content folder's "scene/main.json" (which includes the rest), its models, sounds and sprites,
// then a check of what the battle logic takes for granted.
//
// Services. The caller sets these in scene.services before the call, keeps them alive longer than
// the scene, and adds the frame systems among them to its Engine:
//   required  Screen, Input, AudioDevice, AnimationSystem, PhysicsWorld (which sets itself when it
//             is made for the scene), SystemServices
//   optional  RewardedAdNetwork, PlacementAdNetwork, MainThreadQueue: without them the
//             rewarded-video service never has a video to show
// Without a required service the call fails at once and builds nothing.
//
// Checks after loading (any fault fails the call, names the file and the entry, and removes what
// was built; nothing has started yet either way):
//   - one CanvasUI, with every scene reference it holds set
//   - seven entries in each per-stage list (cameras, gates, camera end markers) and at least three
//     spawn points for each stage; fourteen in each per-level list (levels, the level buttons, lock
//     and completed marks), lock marks shown and completed marks hidden; the level menu shown
//   - at least three music tracks
//   - unit templates inactive, on their side, with their controller, audio source and clip player;
//     archers with at least 9 clips and melee units with at least 11, their attack and death clips
//     not looping; four player kinds, three orc kinds; the mounted mage with at least 4 clips;
//     the horn leader with its camera and music source
//   - rock templates inactive on kinematic bodies; each child of the fire group a CubeFire with a
//     renderer or shape; the moving water with its WaterTrap; the mounted mage with his tent (the
//     level 8 tent) and camera; the elf camera with its ElfCameraCS and animation, the friendly
//     archers' camera with the state "CamAnimGreenArcher"; the house panel with two icons and two pictures;
//     every click binding able to reach its handler
//   - every tap marker (PlaneFloor, ArcherTower, Gate) the first behaviour of its object, with a
//     collider; one StageView over the seven stages, each stage holding its own battle camera
// Before the checks, the placement aids are applied (PlaceOnTerrain, AimAt; PlacementAids.h).

#include <string>

namespace gw {

class AssetPrefetch;
class Scene;

// `contentFolder` holds scene/, models/, sounds/, music/ and sprites/. On failure returns false
// with `error` set to one line: "<file>: <entry>: <what>". `prefetch`, when given, is one started
// on the same folder (AssetPrefetch.h): what it decoded is not decoded again.
bool BuildGameScene(Scene& scene, const std::string& contentFolder, std::string& error,
                    AssetPrefetch* prefetch = nullptr);

} // namespace gw
