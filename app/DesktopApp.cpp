#include "DesktopApp.h"

#include <SDL.h>

#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <utility>

#include "content/ContentFolder.h"
#include "Folders.h"
#include "FrameTimes.h"
#include "links/LinkConfig.h"
#include "OpeningAudioDevice.h"
#include "platform/core/Log.h"
#include "platform/desktop/DesktopSystem.h"
#include "platform/desktop/MixerAudioDevice.h"
#include "platform/world/World.h"
#include "ProcessClock.h"
#include "ProcessMemory.h"
#include "render/FrameCapture.h"
#include "render/GlContext.h"
#include "render/ProgramBinaryCache.h"
#include "render/Renderer.h"
#include "SdlThread.h"

namespace gw::app {

namespace {

constexpr const char* Title = "Gatewarden";
constexpr double ScriptedFrameSeconds = 1.0 / 60;
constexpr int BenchWarmUpFrames = 30;
constexpr float DataFolderNoticeSeconds = 8;

std::string DataFolder(const std::string& requested)
{
    if (!requested.empty()) return requested;   // made, or refused with a notice, by DesktopSystem
    char* pref = SDL_GetPrefPath("Gatewarden", "Gatewarden");
    std::string folder = pref ? pref : ".";
    SDL_free(pref);
    return folder;
}

// SDL falls back to its offscreen or dummy video when there is no display; a player would then
// get a game nobody can see. Those run only when asked for by name (tests, headless scripts).
bool HeadlessDriverNotAsked()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    const std::string name = driver ? driver : "";
    return (name == "offscreen" || name == "dummy") && !(asked && name == asked);
}

} // namespace

// Teardown runs against the order things were made: the world (and its scene) goes before the
// audio device and system services it registered, the renderer before its GL context, the
// context before the window, SDL last; the thread that opened the audio device is waited for
// once the device is closed. The window is hidden first: the player has quit, and a
// window left on screen with nothing drawn in it reads as a hung game while the rest goes.
struct DesktopApp::Session {
    bool sdl = false;
    SDL_Window* window = nullptr;
    std::unique_ptr<GlContext> context;
    std::unique_ptr<ProgramBinaryCache> programs;
    std::unique_ptr<Renderer> renderer;
    std::string contentFolder;
    std::string dataFolder;
    std::unique_ptr<SdlThread<std::unique_ptr<AudioDevice>>> audioOpener;   // made by BuildWorld
    std::unique_ptr<AudioDevice> audio;
    std::unique_ptr<DesktopSystem> system;
    std::unique_ptr<World> world;

    ~Session()
    {
        if (window) SDL_HideWindow(window);
        world.reset();
        system.reset();
        audio.reset();
        audioOpener.reset();
        renderer.reset();
        programs.reset();
        context.reset();
        if (window) SDL_DestroyWindow(window);
        if (sdl) SDL_Quit();
    }
};

DesktopApp::DesktopApp(Options options_) : options(std::move(options_)) {}

DesktopApp::~DesktopApp() = default;

int DesktopApp::Fail(const std::string& message, int code)
{
    std::fprintf(stderr, "gatewarden: %s\n", message.c_str());
    if (session && session->window && !options.Unattended()) {
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, Title, message.c_str(), session->window);
    }
    return code;
}

namespace {

// Processor time of every thread of the process so far, in milliseconds: the work a frame costs,
// which, unlike its wall time, other programs on a busy machine do not inflate.
double ProcessCpuMilliseconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) * 1e-3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

} // namespace

int DesktopApp::Run(const GameHooks& hooks)
{
    session = std::make_unique<Session>();
    std::string error;
    if (!Start(hooks, error)) {
        const int code = Fail(error, startFailureCode);
        session.reset();
        return code;
    }
    if (options.benchFrames) {
        RunBenchmark(hooks);
    } else {
        while (Iterate(hooks)) {
        }
    }
    int code = 0;
    if (!options.screenshot.empty()) {
        // Drawn once more without showing it: a shown back buffer holds nothing defined.
        World& world = *session->world;
        session->renderer->Draw(world.scene, world.screen, static_cast<float>(world.scene.time.time));
        std::string writeError;
        if (!WritePng(CaptureFrame(world.screen.Width(), world.screen.Height()), options.screenshot, writeError)) {
            code = Fail("screenshot not written: " + writeError);
        }
    }
    session.reset();
    return code;
}

bool DesktopApp::Start(const GameHooks& hooks, std::string& error)
{
    Session& s = *session;
    // No thread of ours runs yet: SDL's start may fork a helper (the session bus's launcher), and
    // a child forked while another thread holds a lock it needs (the sanitiser's allocator's, for
    // one) hangs before it can start the helper, and SDL with it.
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("no display to open a window on (") + SDL_GetError() + "); set DISPLAY or WAYLAND_DISPLAY";
        return false;
    }
    s.sdl = true;
    if (HeadlessDriverNotAsked()) {
        error = "no display to open a window on: DISPLAY and WAYLAND_DISPLAY are not set or not reachable";
        return false;
    }
    s.contentFolder = FindProgramContentFolder(options.contentFolder, error);
    if (s.contentFolder.empty()) {
        startFailureCode = ExitBadContent;
        return false;
    }
    // Decoding the content's files needs neither the World nor the window: it starts first.
    if (hooks.prepareScene) hooks.prepareScene(s.contentFolder);
    s.dataFolder = DataFolder(options.dataFolder);
    s.system = std::make_unique<DesktopSystem>(s.dataFolder);
    const WindowSize size = options.window.value_or(WindowSize{Screen::DefaultWidth, Screen::DefaultHeight});

    // The scene needs neither the window nor GL, and the window, the GL context and the programs
    // need no scene: the scene is built on a second thread meanwhile, and only this thread touches
    // GL or the window until it is done. Making the window is most of the wait (the driver starts
    // its screen then). The scene is laid out for the window's size, and for its drawable size
    // once known. The audio device opens on a third thread (OpeningAudioDevice.h).
    std::string sceneError;
    SdlThread<bool> sceneThread("gw-scene", [this, &hooks, &s, size, &sceneError] {
        return BuildWorld(hooks, s, size.width, size.height, sceneError);
    });
    std::future<bool> built = sceneThread.TakeResult();

    GlContext::RequestWindowAttributes();
    s.window = SDL_CreateWindow(Title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width, size.height,
                                SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!s.window) {
        error = std::string("the window cannot be opened: ") + SDL_GetError();
        return false;   // waits for the scene's thread, then tears it down
    }

    s.context = GlContext::Create(*s.window, error);
    if (!s.context) return false;
    s.context->SetVsync(!options.Unattended());
    if (ProgramBinaryCache::DriverSupports()) {
        const char* home = SDL_getenv("HOME");
        s.programs = std::make_unique<ProgramBinaryCache>(ProgramCacheFolder(SDL_getenv("XDG_CACHE_HOME"), home ? home : ""));
    }
    s.renderer = std::make_unique<Renderer>(s.context->Dialect(), s.contentFolder, s.programs.get());
    if (!s.renderer->Ready()) {
        error = "the graphics driver refused the game's shaders (details above)";
        return false;
    }
    if (!built.get()) {
        error = sceneError;
        startFailureCode = ExitBadContent;
        return false;
    }
    // The threads that read and decoded the content leave what they freed (file bytes, parsed
    // text) in allocator arenas of their own, which nothing on this thread would reuse.
    malloc_trim(0);

    // What wakes from here on wakes on this thread, as everything the game does after start-up.
    World& world = *s.world;
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(s.window, &w, &h);
    world.screen.SetSize(w, h);
    overlays.Attach(world.scene);
    // After the scene, whose settings chose a start speed of their own: the command line wins.
    if (options.gameSpeed) world.speed.atBattleStart = *options.gameSpeed;
    for (const std::string& path : options.shownObjects) {
        GameObject* canvas = world.scene.Find("Canvas");
        GameObject* shown = canvas ? canvas->FindChild(path) : nullptr;
        if (!shown) {
            error = "--show: the game's canvas has no object " + path;
            startFailureCode = ExitBadContent;
            return false;
        }
        shown->SetActive(true);
    }
    if (options.level) hooks.startLevel(*options.level);
    return true;
}

bool DesktopApp::BuildWorld(const GameHooks& hooks, Session& s, int width, int height, std::string& error)
{
    s.audioOpener = std::make_unique<SdlThread<std::unique_ptr<AudioDevice>>>("gw-audio", [] { return OpenAudioDevice(); });
    s.audio = std::make_unique<OpeningAudioDevice>(s.audioOpener->TakeResult());
    // A script's run is the same from run to run: frames of exactly 1/60 s on a virtual clock.
    s.world = std::make_unique<World>(WorldSetup{.clock = options.Unattended() ? ClockKind::Virtual : ClockKind::Real,
                                                 .audio = *s.audio,
                                                 .system = *s.system,
                                                 .promotedPackageIds = config::SiblingGamePromotions()});
    World& world = *s.world;
    world.screen.SetSize(width, height);
    if (options.seed) world.scene.random.Seed(*options.seed);
    ConnectSystemOverlays(s);
    world.engine.AddSystem(overlays);   // after the world's own systems: it draws over what they did
    // Said once on screen as well as in the log: the player would not learn otherwise that nothing
    // is kept.
    if (const std::string problem = s.system->DataFolderProblem(); !problem.empty()) {
        overlays.ShowNotice("Progress will not be saved: " + problem, DataFolderNoticeSeconds);
    }
    if (!hooks.buildScene(world.scene, s.contentFolder, error)) {
        error = "the game's content cannot be loaded: " + error;
        return false;
    }
    return true;
}

void DesktopApp::ConnectSystemOverlays(Session& s)
{
    // The system's notices and the local networks' promotional video are drawn by the overlays.
    s.system->onNotice.Add([this](const SystemNotice& notice) { overlays.ShowNotice(notice.text, notice.durationSeconds); });
    PromoOverlay& promo = s.world->ads.overlay;
    promo.onOpened.Add([this, &promo](const PromoOverlay& opened) {
        overlays.ShowVideo(
            PromotedGameOf(opened.PromotedPackageId()),
            [&promo] { return VideoProgress{promo.ElapsedSeconds(), promo.DurationSeconds()}; },
            [&promo] { promo.Close(); }, [&promo] { promo.Click(); });
    });
    promo.onClosed.Add([this](const PromoOverlay&) { overlays.HideVideo(); });
}

bool DesktopApp::Iterate(const GameHooks& hooks)
{
    Session& s = *session;
    World& world = *s.world;

    // This frame's input: what happened since the last frame
    int windowW = 0, windowH = 0;
    SDL_GetWindowSize(s.window, &windowW, &windowH);
    const Vector2 windowSize{static_cast<float>(windowW), static_cast<float>(windowH)};
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        // An unattended run's pointer is the script's, or none: where the display's own pointer
        // rests must not count (a hover label at the screen's centre in a screenshot), nor its
        // leaving the window when another window opens over this one on a shared display (which
        // would end the script's hover).
        const bool pointerLeft = event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_LEAVE;
        if (options.Unattended() && (event.type == SDL_MOUSEMOTION || event.type == SDL_MOUSEBUTTONDOWN ||
                                              event.type == SDL_MOUSEBUTTONUP || event.type == SDL_MOUSEWHEEL ||
                                              pointerLeft)) {
            continue;
        }
        HandleAction(events.Apply(event, world.input, world.screen, windowSize), hooks);
    }

    // The surface follows the window (a minimised one reports no area and is kept)
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(s.window, &w, &h);
    world.screen.SetSize(w, h);

    // A script's pointer, as if the mouse had done it
    for (const PointerStep& step : options.pointerSteps) {
        if (step.frame != shownFrames) continue;
        const Vector2 point = world.screen.FromWindowPoint({static_cast<float>(step.x), static_cast<float>(step.y)}, windowSize);
        world.input.SetPointerHovers(true);
        world.input.MoveTo(point);
        if (step.click) {
            world.input.Press(point);
            world.input.Release(point);
        }
    }
    for (const KeyStep& step : options.keySteps) {
        if (step.frame == shownFrames) world.input.PressKey(step.key);
        if (step.frame + 1 == shownFrames) world.input.ReleaseKey(step.key);
    }
    ++shownFrames;

    // Links the desktop could not open, told on screen
    s.system->PollOpenedLinks();

    // The frame: 1/60 s on a script's virtual clock, the real time since the last on a person's
    world.Frame(ScriptedFrameSeconds);
    // The game asked to quit in this frame (its QUIT button): not one more frame drawn or waited for
    if (s.system->QuitRequested()) quit = true;
    if (quit) return false;

    // The window mode the settings asked for
    if (const std::optional<bool> full = world.screen.TakeFullscreenRequest()) {
        SDL_SetWindowFullscreen(s.window, *full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    }

    // Drawing; a minimised window waits for events instead of spinning
    if (SDL_GetWindowFlags(s.window) & SDL_WINDOW_MINIMIZED) {
        SDL_WaitEventTimeout(nullptr, 100);
    } else {
        DrawFrame();
    }
    if (options.frames && world.scene.time.frameCount >= *options.frames) quit = true;
    return !quit;
}

void DesktopApp::HandleAction(FrontEndAction action, const GameHooks& hooks)
{
    Session& s = *session;
    switch (action) {
    case FrontEndAction::Quit: quit = true; break;
    case FrontEndAction::ToggleFullscreen: {
        const bool full = (SDL_GetWindowFlags(s.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
        SDL_SetWindowFullscreen(s.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        break;
    }
    case FrontEndAction::Screenshot: screenshotWanted = true; break;
    case FrontEndAction::FocusLost:
        // A scripted run has nobody at the window: another window taking the focus (a second
        // run on the same display) must not pause the battle it is recording.
        if (hooks.onFocusLost && !options.Unattended()) hooks.onFocusLost();
        break;
    case FrontEndAction::Resized:
    case FrontEndAction::None: break;
    }
}

void DesktopApp::DrawFrame()
{
    Session& s = *session;
    // This frame's processor work is done while the rasteriser's threads still finish the last
    // frame; only then is that one shown and this one drawn. Showing waits for the rasteriser, so
    // preparing first keeps both processor cores busy, at the cost of showing each frame a few
    // milliseconds later.
    const World& world = *s.world;
    s.renderer->Prepare(world.scene, world.screen, static_cast<float>(world.scene.time.time));
    if (std::exchange(frameUnshown, false)) s.context->Present();
    s.renderer->Submit(world.screen);
    frameUnshown = true;
    // The back buffer holds this frame until the next DrawFrame: read it before it is shown. The
    // notice about it appears in the next frame, so it is not in the picture.
    if (screenshotWanted) {
        screenshotWanted = false;
        SaveScreenshot();
    }
    // The first frame is shown at once, not after the next one is prepared: it is what a starting
    // player waits for.
    if (!firstShownMilliseconds) {
        s.context->Present();
        frameUnshown = false;
        firstShownMilliseconds = MillisecondsSinceProcessStart();
    }
}

void DesktopApp::SaveScreenshot()
{
    Session& s = *session;
    const char* home = SDL_getenv("HOME");
    const std::string folder = PicturesFolder(AskXdgPicturesFolder(), home ? home : "", s.dataFolder);
    const std::string path = (std::filesystem::path(folder) / ScreenshotFileName()).string();
    std::string error;
    if (WritePng(CaptureFrame(s.world->screen.Width(), s.world->screen.Height()), path, error)) {
        Log::Info("APP: screenshot [%s]", path.c_str());
        overlays.ShowNotice("Screenshot saved to " + path, 4);
    } else {
        Log::Warn("APP: screenshot not saved: %s", error.c_str());
        overlays.ShowNotice("Screenshot not saved: " + error, 4);
    }
}

void DesktopApp::RunBenchmark(const GameHooks& hooks)
{
    Session& s = *session;
    using Clock = std::chrono::steady_clock;
    std::vector<double> milliseconds;
    const int frames = *options.benchFrames;
    milliseconds.reserve(static_cast<std::size_t>(frames));
    Clock::time_point last = Clock::now();
    double cpuAtStart = 0;
    // A hitch just after start-up (a program or a picture first used) is what the warm-up would
    // hide: the slowest frame between the first shown one and the timed ones.
    double slowestWarmUp = 0;
    for (int i = 0; i < BenchWarmUpFrames + frames && !quit; ++i) {
        if (i == BenchWarmUpFrames) cpuAtStart = ProcessCpuMilliseconds();
        // Not waited for: each frame is prepared while the last is rasterised, as in play.
        Iterate(hooks);
        const Clock::time_point now = Clock::now();
        const double frameMilliseconds = std::chrono::duration<double, std::milli>(now - last).count();
        if (i >= BenchWarmUpFrames) milliseconds.push_back(frameMilliseconds);
        if (i > 0 && i < BenchWarmUpFrames) slowestWarmUp = std::max(slowestWarmUp, frameMilliseconds);
        last = now;
    }
    s.context->Finish();
    const double cpuPerFrame = (ProcessCpuMilliseconds() - cpuAtStart) / std::max<std::size_t>(1, milliseconds.size());
    const FrameStats stats = s.renderer->Stats();
    const char* threads = SDL_getenv("LP_NUM_THREADS");
    std::printf("gatewarden benchmark: %dx%d, %s, LP_NUM_THREADS=%s\n", s.world->screen.Width(), s.world->screen.Height(),
                s.context->Description().c_str(), threads ? threads : "unset");
    std::printf("last frame: %d draw calls, %d batches, %zu instances, %zu triangles\n", stats.drawCalls, stats.batches,
                stats.instances, stats.triangles);
    std::printf("%s\n", Describe(Summarise(milliseconds)).c_str());
    std::printf("processor ms per frame, all threads: %.2f\n", cpuPerFrame);
    std::printf("first frame shown after %.0f ms\n", firstShownMilliseconds.value_or(0));
    std::printf("slowest of the %d frames after it: %.1f ms\n", BenchWarmUpFrames - 1, slowestWarmUp);
    std::printf("%s after the last frame\n", Describe(MeasureProcessMemory()).c_str());
    std::fflush(stdout);
}

} // namespace gw::app
