// The battle screen of the game's own scene at the window shapes players bring, from 4:3 to 21:9
// and square: the widgets shown together never overlap, and every one is wholly on the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/CanvasUI.h"
#include "content/StandInContent.h"
#include "platform/canvas/Graphic.h"
#include "platform/canvas/RectTransform.h"
#include "platform/core/GameObject.h"
#include "sim/HeadlessWorld.h"
#include "support/ScratchFolder.h"

namespace gw {
namespace {

struct Box {
    float left, bottom, right, top;   // screen pixels
};

bool Overlap(const Box& a, const Box& b)
{
    return a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
}

std::string Describe(const Box& b)
{
    return "[" + std::to_string(static_cast<int>(b.left)) + ", " + std::to_string(static_cast<int>(b.bottom)) + " .. " +
           std::to_string(static_cast<int>(b.right)) + ", " + std::to_string(static_cast<int>(b.top)) + "]";
}

// What a widget covers: the rectangle of every graphic on it and below it, shown now or not, since
// each of them can show (a label hanging under a dial, a banner's plate that comes with the result).
void Collect(const GameObject& object, std::vector<Box>& boxes)
{
    const auto* rect = object.GetComponent<RectTransform>();
    if (rect && object.GetComponent<Graphic>()) {
        const auto c = rect->WorldCorners();
        boxes.push_back({std::min(c[0].x, c[2].x), std::min(c[0].y, c[2].y), std::max(c[0].x, c[2].x), std::max(c[0].y, c[2].y)});
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i) Collect(*object.Child(i), boxes);
}

struct Widget {
    std::string name;
    std::vector<Box> boxes;
};

// The first pair of rectangles of the two widgets that overlap, described; empty when none does.
std::string FirstOverlap(const Widget& a, const Widget& b)
{
    for (const Box& p : a.boxes) {
        for (const Box& q : b.boxes) {
            if (Overlap(p, q)) return a.name + " " + Describe(p) + " overlaps " + b.name + " " + Describe(q);
        }
    }
    return {};
}

struct BattleScreenLayout : ::testing::Test {
    BattleScreenLayout() : folder(test::ScratchFolder("content")), world(folder / "data")
    {
        testing::MakeStandInContent(folder / "content");
        std::string error;
        EXPECT_TRUE(world.Build(folder / "content", error)) << error;
        ui = world.scene.FindObjectOfType<CanvasUI>(true);
    }

    // The widgets at `paths` under the battle screen; several paths joined by '+' are one widget.
    std::vector<Widget> Widgets(const std::vector<std::string>& paths) const
    {
        std::vector<Widget> widgets;
        for (const std::string& joined : paths) {
            Widget widget{joined, {}};
            for (std::size_t start = 0; start <= joined.size();) {
                const std::size_t plus = std::min(joined.find('+', start), joined.size());
                const std::string path = "ui/pnlGame/" + joined.substr(start, plus - start);
                const GameObject* object = ui ? ui->gameObject().FindChild(path) : nullptr;
                EXPECT_NE(object, nullptr) << path;
                if (object) Collect(*object, widget.boxes);
                start = plus + 1;
            }
            EXPECT_FALSE(widget.boxes.empty()) << joined << " draws nothing";
            widgets.push_back(widget);
        }
        return widgets;
    }

    std::filesystem::path folder;
    sim::HeadlessWorld world;
    CanvasUI* ui = nullptr;
};

TEST_F(BattleScreenLayout, WidgetsShownTogetherNeverOverlapAndStayOnScreenFromFourThirdsToTwentyOneNinths)
{
    ASSERT_NE(ui, nullptr);
    // Shown through the whole battle. The six powers share one place, a level offers at most one.
    const std::vector<std::string> always = {
        "goldBox", "btVideo", "castleHealthBar", "enemyGoldDial", "btGameSpeed", "btHome", "waveCard",
        "units/heavy", "units/archer", "units/cavalry", "units/elf", "btHorn", "joystick"};
    // The moments of a battle, each with what shows then beside the widgets above: the keys, once
    // in a run, over its first seconds; the training level's first hint with the line that says
    // what the battle is about, then its second hint (the hands follow the field and are left
    // out); the result at the end, when the keys and the hints are gone.
    std::vector<std::vector<std::string>> moments = {
        {"keysHint", "imgArrowSelectArcher", "archerArrowCaption", "goalCaption"},
        {"keysHint", "imgArrowSelectSword", "swordArrowCaption"},
        {"resultBanner+lblResult"},
    };
    for (auto& moment : moments) moment.insert(moment.end(), always.begin(), always.end());

    struct Shape {
        const char* name;
        int width, height;
    };
    const Shape shapes[] = {
        {"4:3", 1024, 768}, {"16:9", 1280, 720}, {"20:9", 2400, 1080}, {"21:9", 2520, 1080}, {"square", 1080, 1080}};
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(std::string(shape.name) + " " + std::to_string(shape.width) + "x" + std::to_string(shape.height));
        world.screen.SetSize(shape.width, shape.height);

        const std::vector<Widget> powers = Widgets({"btHorn", "btFire", "btRocks", "btWaterFall", "btArcher", "btElfArcher"});
        for (const Widget& power : powers) {
            ASSERT_EQ(power.boxes.size(), 1u) << power.name;
            EXPECT_EQ(Describe(power.boxes[0]), Describe(powers.front().boxes[0])) << power.name;
        }

        for (const auto& moment : moments) {
            const std::vector<Widget> widgets = Widgets(moment);
            for (std::size_t i = 0; i < widgets.size(); ++i) {
                for (const Box& a : widgets[i].boxes) {
                    EXPECT_TRUE(a.left >= 0 && a.bottom >= 0 && a.right <= static_cast<float>(shape.width) &&
                                a.top <= static_cast<float>(shape.height))
                        << widgets[i].name << " leaves the screen: " << Describe(a);
                }
                for (std::size_t j = i + 1; j < widgets.size(); ++j) {
                    const std::string overlap = FirstOverlap(widgets[i], widgets[j]);
                    EXPECT_TRUE(overlap.empty()) << overlap;
                }
            }
        }
    }
}

} // namespace
} // namespace gw
