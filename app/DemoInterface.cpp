#include <cmath>
#include <cstdio>

#include "DemoScene.h"
#include "platform/canvas/Button.h"
#include "platform/canvas/HealthBar.h"
#include "platform/canvas/RadialDial.h"
#include "platform/core/Behaviour.h"
#include "UiBuild.h"

namespace gw::app {

namespace {

constexpr Color Panel{0.05f, 0.05f, 0.07f, 0.7f};
constexpr Color ButtonColor{0.22f, 0.17f, 0.1f, 0.92f};
constexpr Color Gold{1, 0.8f, 0.25f, 1};

// Keeps the demo's numbers moving the way a battle moves them: gold trickles in, the castle takes
// hits and is repaired, the enemy's purse drains; and shows the frame time.
class DemoTicker final : public Behaviour {
public:
    Ref<Text> gold;
    Ref<Text> frameTime;
    Ref<HealthBar> castle;
    Ref<RadialDial> enemyGold;

private:
    void Update(float dt) override
    {
        seconds += dt;
        averageMs = averageMs * 0.95f + dt * 1000 * 0.05f;
        char line[64];
        if (Text* g = gold.Get()) {
            std::snprintf(line, sizeof line, "Gold %d", 250 + static_cast<int>(seconds * 7) % 750);
            g->text = line;
        }
        if (Text* f = frameTime.Get()) {
            std::snprintf(line, sizeof line, "%.1f ms", static_cast<double>(averageMs));
            f->text = line;
        }
        if (HealthBar* bar = castle.Get()) bar->SetValue(100 - std::fmod(seconds * 4, 100.0f));
        if (RadialDial* dial = enemyGold.Get()) dial->SetValue(100 - std::fmod(seconds * 6, 100.0f));
    }
    float seconds = 0;
    float averageMs = 16.7f;
};

Button& MakeButton(Scene& scene, GameObject& parent, const std::string& name, const Place& place,
                   const std::string& label, const std::string& price)
{
    Image& image = UiImage(scene, parent, name, place, ButtonColor);
    auto& button = image.gameObject().AddComponent<Button>();
    button.targetGraphic = Ref<Graphic>(image);
    UiText(scene, image.gameObject(), name + "Label", {{0.5f, 1}, {0.5f, 1}, {0, -8}, {place.size.x, 34}}, label, 24);
    Text& cost = UiText(scene, image.gameObject(), name + "Price", {{0.5f, 0}, {0.5f, 0}, {0, 8}, {place.size.x, 28}},
                        price, 20);
    cost.color = Gold;
    return button;
}

Ref<HealthBar> CastleBar(Scene& scene, GameObject& top)
{
    UiText(scene, top, "lblCastle", {{0.5f, 1}, {1, 0.5f}, {-240, -35}, {140, 40}}, "Castle", 26, TextAnchor::MiddleRight);
    Image& frame = UiImage(scene, top, "imgCastleFrame", {{0.5f, 1}, {0, 0.5f}, {-226, -35}, {452, 32}},
                           {0.1f, 0.05f, 0.05f, 0.9f});
    Image& fill = UiImage(scene, frame.gameObject(), "imgCastleEnergy", {{0, 0}, {0, 0}, {4, 4}, {444, 24}},
                          {0.8f, 0.15f, 0.1f, 1});
    fill.fill = ImageFill::Horizontal;
    auto& bar = frame.gameObject().AddComponent<HealthBar>();
    bar.fill = Ref<Image>(fill);
    return Ref<HealthBar>(bar);
}

Ref<RadialDial> EnemyDial(Scene& scene, GameObject& canvas)
{
    Image& back = UiImage(scene, canvas, "imgEnemyBack", {{1, 1}, {1, 1}, {-24, -84}, {96, 96}}, Panel);
    Image& fill = UiImage(scene, back.gameObject(), "imgEnemyGold", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {84, 84}},
                          {0.55f, 0.75f, 0.2f, 1});
    fill.fill = ImageFill::Radial360;
    UiText(scene, back.gameObject(), "lblEnemy", {{0.5f, 0}, {0.5f, 1}, {0, -6}, {200, 30}}, "Enemy gold", 22);
    auto& dial = back.gameObject().AddComponent<RadialDial>();
    dial.fill = Ref<Image>(fill);
    return Ref<RadialDial>(dial);
}

void UnitButtons(Scene& scene, GameObject& canvas, const DemoActions& actions)
{
    struct Entry {
        const char* name;
        const char* label;
        const char* price;
        const char* notice;
    };
    const Entry entries[] = {
        {"btSwordsman", "Swordsman", "50", "Tap the field to place the swordsman"},
        {"btArcher", "Archer", "80", "Tap the wall to place the archer"},
        {"btCavalry", "Cavalry", "120", "Tap the field to place the cavalry"},
        {"btElf", "Elf", "150", "Tap the field to place the elf"},
        {"btHorn", "Horn", "free", "The horn sounds: reinforcements ride out"},
    };
    Image& bar = UiImage(scene, canvas, "pnlUnits", {{0.5f, 0}, {0.5f, 0}, {0, 8}, {5 * 150 + 6 * 10 + 170, 116}}, Panel);
    float x = 10;
    for (const Entry& e : entries) {
        const std::string notice = e.notice;
        MakeButton(scene, bar.gameObject(), e.name, {{0, 0}, {0, 0}, {x, 8}, {150, 100}}, e.label, e.price)
            .onClick.Add([actions, notice] {
                if (actions.notice) actions.notice(notice);
            });
        x += 160;
    }
    MakeButton(scene, bar.gameObject(), "btVideo", {{0, 0}, {0, 0}, {x, 8}, {170, 100}}, "Free gold", "watch")
        .onClick.Add([actions] {
            if (actions.video) actions.video();
        });
}

} // namespace

void BuildDemoInterface(Scene& scene, const DemoActions& actions)
{
    GameObject& canvas = UiCanvas(scene, "CanvasUI", 0);
    Image& top = UiImage(scene, canvas, "pnlTop", {{0.5f, 1}, {0.5f, 1}, {0, 0}, {1280, 70}}, Panel);
    top.raycastTarget = false;
    // The bar spans the top edge whatever the window's shape; its contents keep their anchors.
    top.GetComponent<RectTransform>()->SetLayout({0, 1}, {1, 1}, {0.5f, 1}, {0, 70});
    top.GetComponent<RectTransform>()->SetAnchoredPosition({0, 0});
    Text& gold = UiText(scene, top.gameObject(), "txtGold", {{0, 0.5f}, {0, 0.5f}, {24, 0}, {300, 50}}, "Gold 250", 34,
                        TextAnchor::MiddleLeft);
    gold.color = Gold;
    Text& frameTime = UiText(scene, canvas, "lblFrameTime", {{0, 0}, {0, 0}, {16, 16}, {200, 30}}, "", 20,
                             TextAnchor::LowerLeft);
    frameTime.color = {0.9f, 0.9f, 0.9f, 0.8f};
    auto& ticker = canvas.AddComponent<DemoTicker>();
    ticker.gold = Ref<Text>(gold);
    ticker.frameTime = Ref<Text>(frameTime);
    ticker.castle = CastleBar(scene, top.gameObject());
    ticker.enemyGold = EnemyDial(scene, canvas);
    UnitButtons(scene, canvas, actions);
}

} // namespace gw::app
