#pragma once
// A crowd for the benchmark mode on a real battlefield: the game's own unit models playing their
// walk, in two armies facing each other in front of the gate, and arrows in flight over them. The
// figures carry no battle logic (they neither fight nor die), so a run measures what drawing a
// full field costs and stays the same from frame to frame.

#include <cstdint>
#include <string>

namespace gw {
class Scene;
}

namespace gw::app {

struct CrowdSettings {
    int units = 0;    // half the castle's troops, half orcs
    int arrows = 0;
    std::uint64_t seed = 1;
};

// Places the crowd on the stage of `level`; false with `error` when a model cannot be read.
bool AddBenchCrowd(Scene& scene, const std::string& contentFolder, int level, const CrowdSettings& settings,
                   std::string& error);

} // namespace gw::app
