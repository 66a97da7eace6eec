#pragma once
// The desktop game: an SDL2 window with an OpenGL ES 3.0 context, the World (World.h) over the
// SDL mixer and the desktop's system services, the scene built by the hooks and the frame loop
// (events, a World frame on the real clock, drawing).
//
// What a person gets: a resizable 1280 x 720 window, F11 or Alt+Enter for borderless fullscreen,
// vsync, the left mouse button or a finger as the pointer, Escape for the game's back, F12 for a
// screenshot in the pictures folder. What a script gets (--frames, --screenshot, --bench-frames):
// frames of exactly 1/60 s on a virtual clock, no vsync and no message boxes.
//
// Every failure outside the code (no display, no GL context, broken content) ends Run with a
// clear line on the terminal, and a message box when a window is open.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "CommandLine.h"
#include "EventMapping.h"
#include "Overlays.h"

struct SDL_Window;

namespace gw {
class Scene;
}

namespace gw::app {

// Where the game's logic plugs into the front end.
struct GameHooks {
    // Builds the scene: the World's services and systems are in place already. False with `error`
    // set when the content is broken. Required.
    std::function<bool(Scene& scene, const std::string& contentFolder, std::string& error)> buildScene;
    // Work for the scene that needs neither the World, the window nor GL (decoding the content's
    // files), as soon as SDL is up; it may start threads of its own, and should not take long
    // itself. Optional.
    std::function<void(const std::string& contentFolder)> prepareScene;
    // --level L, once the scene is built. Required.
    std::function<void(int level)> startLevel;
    // The window lost the focus: a running battle does what the home button does.
    std::function<void()> onFocusLost;
};

inline constexpr int ExitFailure = 1;
inline constexpr int ExitBadContent = 2;   // the runner's code for the same fault

class DesktopApp {
public:
    explicit DesktopApp(Options options);
    ~DesktopApp();
    DesktopApp(const DesktopApp&) = delete;
    DesktopApp& operator=(const DesktopApp&) = delete;

    // The process exit code: 0 after a normal quit, 2 when the content is at fault (as the runner
    // says it), 1 after any other failure (already reported).
    int Run(const GameHooks& hooks);

private:
    struct Session;   // SDL, the window, the GL context, the engine and the scene of one Run

    bool Start(const GameHooks& hooks, std::string& error);
    // The audio device, the World over it and the scene, for a `width` x `height` surface; runs
    // beside the making of the GL context (see Start) and wakes nothing beyond what loading the
    // scene wakes. False with `error` set for bad content.
    bool BuildWorld(const GameHooks& hooks, Session& s, int width, int height, std::string& error);
    bool Iterate(const GameHooks& hooks);
    void HandleAction(FrontEndAction action, const GameHooks& hooks);
    void DrawFrame();
    void SaveScreenshot();
    void RunBenchmark(const GameHooks& hooks);
    int Fail(const std::string& message, int code = ExitFailure);
    void ConnectSystemOverlays(Session& s);

    Options options;
    Overlays overlays;
    EventMapping events;
    std::unique_ptr<Session> session;
    bool quit = false;
    bool screenshotWanted = false;
    int shownFrames = 0;   // frames run so far, for a script's pointer steps
    bool frameUnshown = false;   // drawn into the back buffer, shown at the next DrawFrame
    std::optional<double> firstShownMilliseconds;   // after the process started
    int startFailureCode = ExitFailure;   // set by Start with its failure
};

} // namespace gw::app
