/*
 * Starts the game on the page's canvas and runs it frame by frame. Start fills the Session step by
 * step, each step relying on the ones before, and Frame may be called only once Start has returned
 * true. A frame passes SDL's events to the world's input, advances the world, draws it, and tells
 * the page when the level menu appears or goes. Notices and promotions reach the overlays through
 * handlers that Start connects.
 */
#include "WebGame.h"

#include <SDL.h>
#include <emscripten.h>

#include "battle/CanvasUI.h"
#include "content/GameScene.h"
#include "links/LinkConfig.h"
#include "platform/core/Log.h"
#include "platform/desktop/MixerAudioDevice.h"
#include "platform/world/World.h"
#include "render/GlContext.h"
#include "render/Renderer.h"
#include "WebSystem.h"

namespace gw::web {

namespace {

// The flag crosses as an int, and !! makes it a JavaScript boolean. A page that sets no hook is
// simply not told.
EM_JS(void, PageMenuShown, (int shown), {
    if (Module.gwOnMenuShown) Module.gwOnMenuShown(!!shown);
});

} // namespace

// Teardown runs against the order things were made, as in the desktop game.
struct WebGame::Session {
    // Set only after SDL_Init succeeds, so that a failed start doesn't call SDL_Quit.
    bool sdl = false;
    SDL_Window* window = nullptr;
    std::unique_ptr<GlContext> context;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<AudioDevice> audio;
    WebSystem system;
    std::unique_ptr<World> world;
    Ref<CanvasUI> controller;

    // The resets are written out because members are otherwise destroyed after this body, when the
    // window and SDL would already be gone. After a start that failed halfway, the pointers still
    // null are skipped.
    ~Session()
    {
        world.reset();
        audio.reset();
        renderer.reset();
        context.reset();
        if (window) SDL_DestroyWindow(window);
        if (sdl) SDL_Quit();
    }
};

WebGame::WebGame() : session(std::make_unique<Session>()) {}

// Defined here because unique_ptr can delete a Session only where the type is complete.
WebGame::~WebGame() = default;

// On failure, whatever was already made stays in the session until the WebGame is destroyed.
bool WebGame::Start(const std::string& contentFolder, std::string& error)
{
    Session& s = *session;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("SDL cannot start in this page: ") + SDL_GetError();
        return false;
    }
    s.sdl = true;
    // Must precede SDL_CreateWindow: SDL applies GL attributes when it creates the window.
    GlContext::RequestWindowAttributes();
    s.window = SDL_CreateWindow("Gatewarden", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, Screen::DefaultWidth,
                                Screen::DefaultHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!s.window) {
        error = std::string("the canvas cannot be used: ") + SDL_GetError();
        return false;
    }
    s.context = GlContext::Create(*s.window, error);
    if (!s.context) {
        error = "this browser gives no WebGL2: " + error;
        return false;
    }
    s.renderer = std::make_unique<Renderer>(s.context->Dialect(), contentFolder);
    if (!s.renderer->Ready()) {
        error = "the browser's WebGL refused the game's shaders (details in the console)";
        return false;
    }
    // Browsers keep a page's audio suspended until the first press or key; SDL resumes it then.
    s.audio = OpenAudioDevice();
    s.world = std::make_unique<World>(WorldSetup{.clock = ClockKind::Real,
                                                 .audio = *s.audio,
                                                 .system = s.system,
                                                 .promotedPackageIds = config::SiblingGamePromotions()});
    World& world = *s.world;
    int w = 0, h = 0;
    // Drawable pixels, not window units: at a pixel ratio of 2, a window 1280 wide gives 2560.
    SDL_GL_GetDrawableSize(s.window, &w, &h);
    world.screen.SetSize(w, h);

    // The handlers below hold `this` and `promo` by reference. That works because WebGame can't be
    // copied or moved and declares `overlays` before `session`, so the world goes first on
    // destruction.
    s.system.onNotice.Add([this](const SystemNotice& notice) { overlays.ShowNotice(notice.text, notice.durationSeconds); });
    PromoOverlay& promo = world.ads.overlay;
    promo.onOpened.Add([this, &promo](const PromoOverlay& opened) {
        overlays.ShowVideo(
            app::PromotedGameOf(opened.PromotedPackageId()),
            [&promo] { return app::VideoProgress{promo.ElapsedSeconds(), promo.DurationSeconds()}; },
            [&promo] { promo.Close(); }, [&promo] { promo.Click(); });
    });
    promo.onClosed.Add([this](const PromoOverlay&) { overlays.HideVideo(); });
    world.engine.AddSystem(overlays);   // after the world's own systems: it draws over what they did

    if (!BuildGameScene(world.scene, contentFolder, error)) {
        error = "the game's content cannot be loaded: " + error;
        return false;
    }
    // Can be found only once the scene is built, and may still be null, which Frame checks for.
    s.controller = world.scene.FindObjectOfType<CanvasUI>();
    overlays.Attach(world.scene);
    if (s.system.PersistentDataPath().empty()) {
        overlays.ShowNotice("This browser keeps no storage for the page: progress is not kept", 6);
    }
    return true;
}

World& WebGame::GetWorld()
{
    return *session->world;
}

CanvasUI* WebGame::Controller()
{
    return session->controller.Get();
}

void WebGame::WindowSize(int& width, int& height) const
{
    SDL_GetWindowSize(session->window, &width, &height);
}

void WebGame::Frame()
{
    const double started = emscripten_get_now();
    Session& s = *session;
    World& world = *s.world;

    // The window size in SDL's units goes with the events, while the world's screen is set in
    // drawable pixels further down.
    int windowW = 0, windowH = 0;
    SDL_GetWindowSize(s.window, &windowW, &windowH);
    const Vector2 windowSize{static_cast<float>(windowW), static_cast<float>(windowH)};
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        // Quitting, fullscreen and screenshots are the page's; a hidden tab is the lost focus.
        const app::FrontEndAction action = events.Apply(event, world.input, world.screen, windowSize);
        if (action == app::FrontEndAction::FocusLost) {
            if (CanvasUI* ui = Controller()) ui->PauseForLostFocus();
        }
    }

    // Read again after the events and before the world's frame, so that logic and drawing both use
    // the canvas's current size.
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(s.window, &w, &h);
    world.screen.SetSize(w, h);
    world.Frame(0);
    // The browser shows the canvas when the callback returns: there is no buffer swap to wait for.
    s.renderer->Draw(world.scene, world.screen, static_cast<float>(world.scene.time.time));
    // Taken before the page is notified, so the page's handler doesn't count towards the frame's
    // time.
    lastFrameMilliseconds = emscripten_get_now() - started;

    // The page's own fullscreen button belongs with the level menu: over a battle it would cover
    // the game's controls.
    const CanvasUI* ui = Controller();
    const bool menuShown = ui && ui->pnlLevel && ui->pnlLevel->ActiveInHierarchy();
    // The page is called on a change only. The flag starts false, so a menu already open in the
    // first frame is reported then.
    if (menuShown != pageMenuShown) {
        pageMenuShown = menuShown;
        PageMenuShown(menuShown ? 1 : 0);
    }
}

} // namespace gw::web
