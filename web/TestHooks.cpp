// What the browser test reads off the running game, as one JSON object: where the interface's
// elements are in the page's CSS pixels (so the test presses them with real pointer events), the
// saved progress, the notice showing, the drawable's size and the last frame's work. The test
// reads only; it never calls the game's handlers.

#include <emscripten.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>

#include "battle/CanvasUI.h"
#include "platform/canvas/Button.h"
#include "platform/canvas/CanvasInput.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/RectTransform.h"
#include "platform/world/World.h"
#include "powers/BTWarrior.h"
#include "powers/HandClick.h"
#include "WebGame.h"

namespace gw::web {

WebGame* RunningGame();

namespace {

// A screen point (drawable pixels, y up) as a point of the page (CSS pixels, y down).
nlohmann::json PagePoint(WebGame& game, Vector2 screenPoint)
{
    const Screen& screen = game.GetWorld().screen;
    int w = 0, h = 0;
    game.WindowSize(w, h);
    const float sx = screen.Width() > 0 ? static_cast<float>(w) / static_cast<float>(screen.Width()) : 1;
    const float sy = screen.Height() > 0 ? static_cast<float>(h) / static_cast<float>(screen.Height()) : 1;
    return {screenPoint.x * sx, (static_cast<float>(screen.Height()) - screenPoint.y) * sy};
}

// The centre of a shown element when a press there reaches it; null otherwise.
nlohmann::json PressPoint(WebGame& game, const Component* element)
{
    if (!element || !element->IsActiveAndEnabled()) return nullptr;
    const RectTransform* rect = element->GetComponent<RectTransform>();
    if (!rect) return nullptr;
    const auto corners = rect->WorldCorners();
    const Vector2 centre{(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
    if (game.GetWorld().canvasInput.HitTest(centre).handler.Get() != element) return nullptr;
    return PagePoint(game, centre);
}

} // namespace

} // namespace gw::web

extern "C" EMSCRIPTEN_KEEPALIVE const char* gw_web_state()
{
    using namespace gw::web;
    static std::string text;
    nlohmann::json state;
    WebGame* game = RunningGame();
    gw::CanvasUI* ui = game ? game->Controller() : nullptr;
    if (!ui) {
        state["ready"] = false;
    } else {
        const gw::HandClick* hand = ui->imgHandClickArcher.Get();
        state["ready"] = true;
        state["inBattle"] = ui->previousTime.has_value();
        state["level"] = ui->level();
        state["result"] = static_cast<int>(ui->result);
        state["maxLevel"] = ui->gameData.maxLevel;
        state["okLevel"] = ui->gameData.okLevel;
        state["warriors"] = ui->listWarrior.size();
        state["trainingButton"] = PressPoint(*game, ui->btLevel_1.Get());
        state["archerButton"] = ui->imgArrowSelectArcher && ui->imgArrowSelectArcher->IsActiveAndEnabled()
                                    ? PressPoint(*game, ui->btArrow.Get())
                                    : nlohmann::json(nullptr);
        state["placeHint"] = hand && hand->IsActiveAndEnabled()
                                 ? PagePoint(*game, {hand->transform().Position().x, hand->transform().Position().y})
                                 : nlohmann::json(nullptr);
        state["frameMs"] = game->LastFrameMilliseconds();
        state["screen"] = {game->GetWorld().screen.Width(), game->GetWorld().screen.Height()};
        const std::string notice = game->GetOverlays().NoticeText();
        state["notice"] = notice.empty() ? nlohmann::json(nullptr) : nlohmann::json(notice);
    }
    text = state.dump();
    return text.c_str();
}

// The progress of a won level, saved through the game's own save (a temporary file renamed over
// gm.dat in the page's save folder), as a victory at `level` records it; the page's storage then
// writes it back to IndexedDB. The browser test reloads the page and reads it back.
extern "C" EMSCRIPTEN_KEEPALIVE int gw_web_save_won_level(int level)
{
    using namespace gw::web;
    WebGame* game = RunningGame();
    gw::CanvasUI* ui = game ? game->Controller() : nullptr;
    if (!ui) return 0;
    gw::GameData record = ui->gameData;
    if (record.maxLevel == level + 2) {
        record.okLevel = record.maxLevel;
        record.maxLevel = std::min(record.maxLevel + 1, static_cast<int>(ui->levels.size()));
    }
    ui->Save(record);
    return 1;
}
