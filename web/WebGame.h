#pragma once
// The game in a web page: SDL2's canvas window with a WebGL2 (OpenGL ES 3.0) context, the World
// (World.h) over the SDL mixer and the browser's system services, the game's scene from the
// packaged content, and one frame per call of the browser's frame callback (events, a World frame
// on the real clock, drawing).
//
// What differs from the desktop window: the canvas fills the page and follows its size and the
// device's pixel ratio (SDL does it for a resizable high-DPI window); fullscreen, screenshots and
// the audio's start on the first press or key belong to the page (index.html, SDL's audio).

#include <memory>
#include <string>

#include "EventMapping.h"
#include "Overlays.h"

struct SDL_Window;

namespace gw {
class CanvasUI;
class World;
} // namespace gw

namespace gw::web {

class WebGame {
public:
    WebGame();
    ~WebGame();
    WebGame(const WebGame&) = delete;
    WebGame& operator=(const WebGame&) = delete;

    // False with `error` set when the page cannot run the game (no WebGL2, broken content).
    bool Start(const std::string& contentFolder, std::string& error);
    void Frame();

    World& GetWorld();
    CanvasUI* Controller();
    const app::Overlays& GetOverlays() const { return overlays; }
    // The processor time of the last frame's work (events, logic, drawing), in milliseconds.
    double LastFrameMilliseconds() const { return lastFrameMilliseconds; }
    // The window in SDL's window units, which are the page's CSS pixels.
    void WindowSize(int& width, int& height) const;

private:
    struct Session;

    app::Overlays overlays;
    app::EventMapping events;
    std::unique_ptr<Session> session;
    double lastFrameMilliseconds = 0;
    bool pageMenuShown = false;
};

} // namespace gw::web
