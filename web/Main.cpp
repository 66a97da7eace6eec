// The web page's entry point: the game starts once the page has loaded the content and the saved
// progress (index.html, storage.js), then runs one frame per call of the browser's frame callback.

#include <emscripten.h>

#include <cstdio>
#include <exception>
#include <string>

#include "WebGame.h"

namespace {

// The folder the page's loader unpacks the content into (--preload-file in CMakeLists.txt).
constexpr const char* ContentFolder = "/content";

gw::web::WebGame* game = nullptr;

EM_JS(void, PageShowFailure, (const char* message), {
    if (Module.gwOnFailure) Module.gwOnFailure(UTF8ToString(message));
});

EM_JS(void, PageGameStarted, (), {
    if (Module.gwOnStarted) Module.gwOnStarted();
});

void Fail(const std::string& message)
{
    std::fprintf(stderr, "gatewarden: %s\n", message.c_str());
    PageShowFailure(message.c_str());
}

void RunFrame()
{
    try {
        game->Frame();
    } catch (const std::exception& e) {
        emscripten_cancel_main_loop();
        Fail(std::string("stopped by an unexpected error: ") + e.what());
    }
}

} // namespace

namespace gw::web {

WebGame* RunningGame()
{
    return game;
}

} // namespace gw::web

int main()
{
    // Lives as long as the page: the browser ends it by closing the tab, never by returning here.
    game = new gw::web::WebGame();
    std::string error;
    try {
        if (!game->Start(ContentFolder, error)) {
            Fail(error);
            return 1;
        }
    } catch (const std::exception& e) {
        Fail(std::string("stopped by an unexpected error: ") + e.what());
        return 1;
    }
    PageGameStarted();
    // 0: at the browser's own rate; true: main never returns, so the game outlives this call.
    emscripten_set_main_loop(RunFrame, 0, true);
    return 0;
}
