// The desktop game's entry point: the flags, the scene to show and the front end that shows it.

#include <SDL.h>

#include <cstdio>
#include <exception>

#include "CommandLine.h"
#include "DemoScene.h"
#include "DesktopApp.h"

namespace {

using gw::app::DesktopApp;
using gw::app::GameHooks;
using gw::app::Options;

// The game's own scene. src/content's BuildGameScene (the battlefields, templates and interface)
// connects here, together with the controller's start-level and home-button operations, once it
// lands; until then the front end says so and points at the demo.
GameHooks GameSceneHooks()
{
    GameHooks hooks;
    hooks.buildScene = [](gw::Scene&, const std::string&, std::string& error) {
        error = "this build holds no game scene yet; start it with --demo to see the demo field";
        return false;
    };
    return hooks;
}

GameHooks DemoHooks(DesktopApp& app, const Options& options)
{
    GameHooks hooks;
    hooks.needsContent = false;
    gw::app::DemoSettings settings;
    settings.units = options.demoUnits;
    settings.arrows = options.demoArrows;
    settings.seed = options.seed.value_or(1);
    gw::app::DemoActions actions;
    actions.notice = [&app](const std::string& text) { app.GetOverlays().ShowNotice(text, 2.5f); };
    actions.video = [&app] {
        // A five-second promotion timed by the game clock, as the local advertisement networks do.
        const double start = app.SecondsSinceStart();
        auto& overlays = app.GetOverlays();
        overlays.ShowVideo(
            "Gatewarden: Siege of the North",
            [&app, start] { return gw::app::VideoProgress{app.SecondsSinceStart() - start, 5.0}; },
            [&overlays] {
                overlays.HideVideo();
                overlays.ShowNotice("Video closed", 2);
            },
            [&overlays] { overlays.ShowNotice("The promoted game would open in the store", 2.5f); });
    };
    hooks.buildScene = [settings, actions](gw::Scene& scene, const std::string&, std::string&) {
        gw::app::BuildDemoScene(scene, settings, actions);
        return true;
    };
    hooks.onFocusLost = [&app] { app.GetOverlays().ShowNotice("Focus lost: a running battle would pause here", 2.5f); };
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
    return app.Run(options.demo ? DemoHooks(app, options) : GameSceneHooks());
}

} // namespace

int main(int argc, char** argv)
{
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gatewarden: stopped by an unexpected error: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "gatewarden: stopped by an unexpected error\n");
    }
    return 1;
}
