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
    case SDLK_F11: return gw::Key::F11;
    case SDLK_F12: return gw::Key::F12;
    case SDLK_LEFTBRACKET: return gw::Key::LeftBracket;
    case SDLK_RIGHTBRACKET: return gw::Key::RightBracket;
    case SDLK_PLUS:
    case SDLK_EQUALS:
    case SDLK_KP_PLUS: return gw::Key::Plus;
    case SDLK_MINUS:
    case SDLK_KP_MINUS: return gw::Key::Minus;
    case SDLK_1:
    case SDLK_KP_1: return gw::Key::Digit1;
    case SDLK_2:
    case SDLK_KP_2: return gw::Key::Digit2;
    case SDLK_3:
    case SDLK_KP_3: return gw::Key::Digit3;
    case SDLK_4:
    case SDLK_KP_4: return gw::Key::Digit4;
    case SDLK_LEFT: return gw::Key::Left;
    case SDLK_RIGHT: return gw::Key::Right;
    case SDLK_UP: return gw::Key::Up;
    case SDLK_DOWN: return gw::Key::Down;
    case SDLK_w: return gw::Key::W;
    case SDLK_a: return gw::Key::A;
    case SDLK_s: return gw::Key::S;
    case SDLK_d: return gw::Key::D;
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
    case SDL_MOUSEWHEEL:
        if (event.wheel.which == SDL_TOUCH_MOUSEID) break;
        input.Scroll(static_cast<float>(event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y));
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
