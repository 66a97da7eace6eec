// Every text of the game's scene, on every panel whether shown or not, in each state the game
// puts it in, must fit where it is shown at every supported window size: inside its own box, on
// the screen, and clear of the frame of every panel or button it lies on (the padding the sprite
// manifest gives), without a word left alone on a wrapped line. Measured with the game's font and
// the renderer's own layout, over the content the build generates.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "battle/WaveCard.h"
#include "links/LinkConfig.h"
#include "Overlays.h"
#include "platform/canvas/Canvas.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/Text.h"
#include "platform/desktop/DesktopSystem.h"
#include "render/Font.h"
#include "render/TextFit.h"
#include "sim/HeadlessWorld.h"
#include "support/ScratchFolder.h"

namespace gw::app {
namespace {

namespace fs = std::filesystem;

constexpr float TolerancePixels = 1;

struct Area {
    float left, bottom, right, top;
    bool Holds(const Area& inner) const
    {
        return inner.left >= left - TolerancePixels && inner.right <= right + TolerancePixels &&
               inner.bottom >= bottom - TolerancePixels && inner.top <= top + TolerancePixels;
    }
};

// Insets (left, top, right, bottom) in sprite pixels, by sprite file, from the sprite manifest.
std::map<std::string, std::array<float, 4>> SpritePaddings(const fs::path& content)
{
    std::map<std::string, std::array<float, 4>> out;
    std::ifstream file(content / "sprites/manifest.json");
    const nlohmann::json manifest = nlohmann::json::parse(file);
    for (const auto& [name, entry] : manifest.at("sprites").items()) {
        if (!entry.contains("padding")) continue;
        const auto p = entry.at("padding");
        // The renderer stretches a sprite over its rectangle, so insets scale with it.
        const float w = entry.at("width"), h = entry.at("height");
        out["sprites/" + entry.at("file").get<std::string>()] = {p[0].get<float>() / w, p[1].get<float>() / h,
                                                                 p[2].get<float>() / w, p[3].get<float>() / h};
    }
    return out;
}

Area ScreenArea(const RectTransform& rect)
{
    const auto c = rect.WorldCorners();
    return {std::min(c[0].x, c[2].x), std::min(c[0].y, c[2].y), std::max(c[0].x, c[2].x), std::max(c[0].y, c[2].y)};
}

std::string PathOf(const GameObject& object)
{
    std::string path = object.name;
    for (const GameObject* p = object.Parent(); p; p = p->Parent()) path = p->name + "/" + path;
    return path;
}

class TextFitCheck {
public:
    TextFitCheck(const fs::path& content, Font& font) : paddings(SpritePaddings(content)), font(font) {}

    // One line for every text under the canvas that does not fit, naming it and why.
    std::vector<std::string> Misfits(const GameObject& canvas, Vector2 screenSize) const
    {
        std::vector<std::string> out;
        for (const Text* text : canvas.GetComponentsInChildren<Text>(true)) {
            if (std::string line = MisfitOf(*text, screenSize); !line.empty()) out.push_back(std::move(line));
        }
        return out;
    }
    std::string MisfitOf(const Text& text, Vector2 screenSize) const
    {
        const std::string why = Why(text, screenSize);
        return why.empty() ? why : PathOf(text.gameObject()) + " \"" + text.text + "\": " + why;
    }

private:
    std::string Why(const Text& text, Vector2 screenSize) const
    {
        const auto* rect = text.gameObject().GetComponent<RectTransform>();
        if (text.text.empty() || !rect) return {};
        const Area own = ScreenArea(*rect);
        const float width = own.right - own.left, height = own.top - own.bottom;
        if (width <= 0 || height <= 0 || rect->Size().x <= 0) return "its box has no area";
        const TextBox box = TextBoxFor(text, width, height, rect->Size().x, font);
        const TextInk ink = MeasureInk(text, box, font);
        if (ink.empty) return {};
        const Area lines{own.left + ink.left, own.bottom + ink.bottom, own.left + ink.right, own.bottom + ink.top};
        const auto size = [](const Area& a) {
            return std::to_string(std::lround(a.right - a.left)) + " x " + std::to_string(std::lround(a.top - a.bottom));
        };
        if (!own.Holds(lines)) return "its lines (" + size(lines) + " px) run out of its box (" + size(own) + " px)";
        if (LeavesAWordAlone(text, box, font)) return "it wraps and leaves one word alone on its last line";
        if (!Area{0, 0, screenSize.x, screenSize.y}.Holds(lines)) return "it runs off the screen";
        for (const GameObject* o = text.gameObject().Parent(); o; o = o->Parent()) {
            const Image* image = o->GetComponent<Image>();
            const auto* frameRect = o->GetComponent<RectTransform>();
            if (!image || !frameRect) continue;
            const auto padding = paddings.find(image->sprite.texture);
            if (padding == paddings.end()) continue;
            const Area frame = ScreenArea(*frameRect);
            const float w = frame.right - frame.left, h = frame.top - frame.bottom;
            const auto [left, top, right, bottom] = padding->second;
            const Area inside{frame.left + left * w, frame.bottom + bottom * h, frame.right - right * w, frame.top - top * h};
            if (!inside.Holds(lines)) return "it runs past the face of " + PathOf(*o) + " (" + size(inside) + " px)";
        }
        return {};
    }

    std::map<std::string, std::array<float, 4>> paddings;
    Font& font;
};

// The texts the game writes at run time, each set in turn where the game shows it; the ones the
// scene files hold are checked as they stand.
struct TextState {
    std::string where;   // an object under the game's canvas, or an overlay's object name
    std::string text;
};

std::vector<TextState> StatesTheGameShows(const Scene& scene)
{
    std::vector<TextState> states = {
        {"Canvas/ui/pnlGame/lblResult", "YOU WIN"},
        {"Canvas/ui/pnlGame/lblResult", "YOU LOST"},
        {"Canvas/ui/pnlGame/goldBox/txtGold", "99999"},
        {"Canvas/ui/pnlGame/btGameSpeed/label", "x3"},
    };
    // The wave card at its busiest: a late wave, many orcs of every kind alive, the most enemy gold.
    if (const WaveCard* card = scene.FindObjectOfType<WaveCard>(true)) {
        const std::vector<int> bought(card->kindNames.size(), 1), alive(card->kindNames.size(), 12);
        states.push_back({"Canvas/ui/pnlGame/waveCard/line", "Wave 24: " + card->CountsLine(bought, "nothing bought") +
                                                                  "\nAlive: " + card->CountsLine(alive, "none") +
                                                                  "\nEnemy gold: 7000"});
    }
    return states;
}

GameObject* FindUnder(const Scene& scene, const std::string& path)
{
    const std::size_t slash = path.find('/');
    GameObject* root = scene.Find(path.substr(0, slash));
    return root && slash != std::string::npos ? root->FindChild(path.substr(slash + 1)) : root;
}

TEST(TextFit, EveryTextOfTheSceneFitsWhereItIsShownAtEverySupportedWindowSize)
{
    const fs::path content = GATEWARDEN_BUILT_CONTENT;
    if (!fs::exists(content / "sprites/manifest.json") || !fs::exists(content / "fonts/DejaVuSans.ttf")) {
        GTEST_SKIP() << "no generated content in " << content;
    }
    std::unique_ptr<Font> font = Font::Load((content / "fonts/DejaVuSans.ttf").string());
    ASSERT_NE(font, nullptr);
    const TextFitCheck check(content, *font);

    Overlays overlays;   // made before the world: its frame system must outlive the engine's use
    sim::HeadlessWorld world(test::ScratchFolder("text-fit") / "data");
    std::string error;
    ASSERT_TRUE(world.Build(content, error)) << error;
    world.engine.AddSystem(overlays);
    overlays.Attach(world.scene);
    world.Frame(0);   // start-up: the store cards take their games' names

    // The overlays' texts, each as the game shows it.
    std::vector<std::function<void()>> overlayStates = {
        [&] { overlays.ShowNotice("Copied to the clipboard", 1); },
        [&] { overlays.ShowVideo({"", ""}, [] { return VideoProgress{0, 5}; }, {}, {}); },
    };
    std::vector<std::string> addresses = {std::string(config::PrivacyPage), std::string(config::DeveloperPage),
                                          std::string(config::PromotedSite), std::string(config::GameStorePage),
                                          std::string(config::StorePagePrefix) + std::string(config::NewGamePackageId)};
    for (const std::string& id : config::SiblingGamePromotions()) {
        addresses.push_back(std::string(config::StorePagePrefix) + id);
        overlayStates.push_back([&overlays, id] { overlays.ShowVideo(PromotedGameOf(id), {}, {}, {}); });
    }
    for (const std::string& url : addresses) {
        overlayStates.push_back([&overlays, url] { overlays.ShowNotice(DesktopSystem::LinkNotOpened(url).text, 1); });
    }

    struct Window {
        int width, height;
    };
    for (const Window w : {Window{1280, 720}, Window{2400, 1080}, Window{1024, 768}}) {
        const std::string size = std::to_string(w.width) + " x " + std::to_string(w.height);
        SCOPED_TRACE(size);
        world.screen.SetSize(w.width, w.height);
        const Vector2 screenSize{static_cast<float>(w.width), static_cast<float>(w.height)};
        for (const Canvas* canvas : world.scene.FindObjectsOfType<Canvas>(true)) {
            for (const std::string& misfit : check.Misfits(canvas->gameObject(), screenSize)) ADD_FAILURE() << misfit;
        }
        for (const TextState& state : StatesTheGameShows(world.scene)) {
            Text* text = nullptr;
            if (GameObject* object = FindUnder(world.scene, state.where)) text = object->GetComponent<Text>();
            ASSERT_NE(text, nullptr) << state.where;
            const std::string before = text->text;
            text->text = state.text;
            if (const std::string misfit = check.MisfitOf(*text, screenSize); !misfit.empty()) ADD_FAILURE() << misfit;
            text->text = before;
        }
        GameObject* overlayCanvas = world.scene.Find("FrontEndOverlays");
        ASSERT_NE(overlayCanvas, nullptr);
        for (const auto& show : overlayStates) {
            show();
            for (const std::string& misfit : check.Misfits(*overlayCanvas, screenSize)) ADD_FAILURE() << misfit;
            overlays.HideVideo();
        }
    }
    world.engine.RemoveSystem(overlays);
}

} // namespace
} // namespace gw::app
