#pragma once
// The stand-in battlefield of `--demo`, for the benchmark mode and the front end's tests while the
// game's own scene is not built yet: a valley with a castle of blocks, a moat, fires on the towers,
// trees, two armies of marching block figures (each a hierarchy of parts playing a walk clip),
// arrows in flight, and a battle interface with gold, the castle's health bar, the enemy's gold
// dial and unit buttons. Everything is made in code, so it needs no content.
//
// The scene's services must be set first: Screen, Input and the AnimationSystem.

#include <cstdint>
#include <functional>
#include <string>

namespace gw {
class Scene;
}

namespace gw::app {

struct DemoSettings {
    int units = 50;     // marching figures, half of each army
    int arrows = 30;    // in flight at any time
    std::uint64_t seed = 1;
};

// What the demo's buttons ask of the front end.
struct DemoActions {
    std::function<void(const std::string& text)> notice;
    std::function<void()> video;
};

void BuildDemoScene(Scene& scene, const DemoSettings& settings, const DemoActions& actions);

// Parts of it, in DemoField.cpp and DemoInterface.cpp.
void BuildDemoField(Scene& scene, const DemoSettings& settings);
void BuildDemoInterface(Scene& scene, const DemoActions& actions);

} // namespace gw::app
