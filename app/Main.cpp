// The desktop game's entry point: the flags, the scene to show and the front end that shows it.

#include <SDL.h>

#include <cstdio>
#include <exception>

#include "battle/CanvasUI.h"
#include "BenchCrowd.h"
#include "CommandLine.h"
#include "content/AssetPrefetch.h"
#include "content/GameScene.h"
#include "DesktopApp.h"
#include "platform/core/Log.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/Scene.h"
#include "ProcessClock.h"

namespace {

using gw::app::DesktopApp;
using gw::app::GameHooks;
using gw::app::Options;

// The game's own scene: the battlefields, templates and interface of the content, and the battle
// controller's level buttons and home button for --level and a lost focus.
GameHooks GameSceneHooks(const Options& options)
{
    GameHooks hooks;
    auto controller = std::make_shared<gw::Ref<gw::CanvasUI>>();
    auto content = std::make_shared<std::string>();
    // The content's models and sounds, decoded on threads of their own from before the World is
    // made; gone once the scene is built.
    auto prefetch = std::make_shared<std::unique_ptr<gw::AssetPrefetch>>();
    hooks.prepareScene = [prefetch](const std::string& contentFolder) {
        *prefetch = std::make_unique<gw::AssetPrefetch>(contentFolder, gw::AssetPrefetch::WorkerCount());
    };
    hooks.buildScene = [controller, content, prefetch](gw::Scene& scene, const std::string& contentFolder, std::string& error) {
        const bool built = gw::BuildGameScene(scene, contentFolder, error, prefetch->get());
        prefetch->reset();
        if (!built) return false;
        *controller = scene.FindObjectOfType<gw::CanvasUI>();
        *content = contentFolder;
        return true;
    };
    gw::app::CrowdSettings crowd;
    crowd.units = options.units.value_or(0);
    crowd.arrows = options.arrows.value_or(0);
    crowd.seed = options.seed.value_or(1);
    hooks.startLevel = [controller, content, crowd](int level) {
        gw::CanvasUI* ui = controller->Get();
        if (!ui) return;
        // The battle starts at the first frame, once start-up has bound the level buttons.
        ui->scene().services.Get<gw::MainThreadQueue>()->Post([controller, content, crowd, level] {
            gw::CanvasUI* c = controller->Get();
            if (!c) return;
            c->StartLevelFromMenu(level);
            std::string error;
            if ((crowd.units > 0 || crowd.arrows > 0) && !gw::app::AddBenchCrowd(c->scene(), *content, level, crowd, error)) {
                gw::Log::Error("APP: no crowd on the field: %s", error.c_str());
            }
        });
    };
    hooks.onFocusLost = [controller] {
        if (gw::CanvasUI* ui = controller->Get()) ui->PauseForLostFocus();
    };
    return hooks;
}

int Run(int argc, char** argv)
{
    Options options;
    std::string error;
    if (!gw::app::ParseCommandLine(argc, argv, options, error)) {
        std::fprintf(stderr, "gatewarden: %s\n", error.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(gw::app::HelpText().c_str(), stdout);
        return 0;
    }
    DesktopApp app(options);
    return app.Run(GameSceneHooks(options));
}

} // namespace

int main(int argc, char** argv)
{
    gw::app::NoteProcessStart();
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gatewarden: stopped by an unexpected error: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "gatewarden: stopped by an unexpected error\n");
    }
    return 1;
}
