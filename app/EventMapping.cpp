#include "EventMapping.h"

#include <optional>

namespace gw::app {

namespace {

std::optional<gw::Key> GameKey(SDL_Keycode code)
{
    switch (code) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return gw::Key::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return gw::Key::Return;
    case SDLK_SPACE: return gw::Key::Space;
    case SDLK_HOME: return gw::Key::Home;
    case SDLK_F11: return gw::Key::F11;
    case SDLK_F12: return gw::Key::F12;
    default: return std::nullopt;
    }
}

Vector2 WindowPoint(int x, int y)
{
    return {static_cast<float>(x), static_cast<float>(y)};
}

} // namespace

FrontEndAction EventMapping::Key(const SDL_KeyboardEvent& key, bool down, Input& input)
{
    const SDL_Keycode code = key.keysym.sym;
    const bool alt = (key.keysym.mod & KMOD_ALT) != 0;
    if (alt && (code == SDLK_RETURN || code == SDLK_KP_ENTER)) {
        // The window's shortcut, not a Return for the game.
        return down && !key.repeat ? FrontEndAction::ToggleFullscreen : FrontEndAction::None;
    }
    const std::optional<gw::Key> mapped = GameKey(code);
    if (!mapped) return FrontEndAction::None;
    if (!down) {
        input.ReleaseKey(*mapped);
        return FrontEndAction::None;
    }
    input.PressKey(*mapped);
    if (key.repeat) return FrontEndAction::None;
    if (code == SDLK_F11) return FrontEndAction::ToggleFullscreen;
    if (code == SDLK_F12) return FrontEndAction::Screenshot;
    return FrontEndAction::None;
}

FrontEndAction EventMapping::Apply(const SDL_Event& event, Input& input, const Screen& screen, Vector2 windowSize)
{
    switch (event.type) {
    case SDL_QUIT: return FrontEndAction::Quit;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE: return FrontEndAction::Quit;
        case SDL_WINDOWEVENT_FOCUS_LOST: return FrontEndAction::FocusLost;
        case SDL_WINDOWEVENT_SIZE_CHANGED: return FrontEndAction::Resized;
        default: return FrontEndAction::None;
        }
    case SDL_KEYDOWN: return Key(event.key, true, input);
    case SDL_KEYUP: return Key(event.key, false, input);
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
        if (event.type == SDL_MOUSEBUTTONDOWN) {
            input.Press(screen.FromWindowPoint(WindowPoint(event.button.x, event.button.y), windowSize));
        } else {
            input.Release(screen.FromWindowPoint(WindowPoint(event.button.x, event.button.y), windowSize));
        }
        break;
    case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID) break;
        input.MoveTo(screen.FromWindowPoint(WindowPoint(event.motion.x, event.motion.y), windowSize));
        break;
    case SDL_FINGERDOWN:
        if (fingerDown) break;   // a second finger never starts a second press
        fingerDown = true;
        finger = event.tfinger.fingerId;
        input.Press(screen.FromNormalizedPoint({event.tfinger.x, event.tfinger.y}));
        break;
    case SDL_FINGERMOTION:
        if (fingerDown && event.tfinger.fingerId == finger) {
            input.MoveTo(screen.FromNormalizedPoint({event.tfinger.x, event.tfinger.y}));
        }
        break;
    case SDL_FINGERUP:
        if (fingerDown && event.tfinger.fingerId == finger) {
            fingerDown = false;
            input.Release(screen.FromNormalizedPoint({event.tfinger.x, event.tfinger.y}));
        }
        break;
    default: break;
    }
    return FrontEndAction::None;
}

} // namespace gw::app
