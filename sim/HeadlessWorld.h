#pragma once
// The World of the game's scene without a window: a virtual clock, silent audio, system services
// that touch nothing on the machine, and clips that run without writing their poses and no unit
// health bars, since nothing draws. The headless runner plays whole battles on it and the tests build the game's
// scene on it.

#include <filesystem>
#include <string>

#include "platform/scripted/ScriptedWorldServices.h"
#include "platform/world/World.h"

namespace gw::sim {

class HeadlessWorld : public ScriptedWorldServices, public World {
public:
    // The progress file goes to `dataFolder`/gm.dat; the folder is made when missing.
    explicit HeadlessWorld(const std::filesystem::path& dataFolder);

    // BuildGameScene on `contentFolder`; false with `error` set when it refuses.
    bool Build(const std::filesystem::path& contentFolder, std::string& error);
};

} // namespace gw::sim
