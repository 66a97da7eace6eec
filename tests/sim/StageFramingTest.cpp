// What the battle camera shows over the joystick's whole travel, in wide, very wide and nearly
// square windows: the gate and the fight before it are never off screen or under the unit bar or
// the joystick, the keep behind the castle never pokes up behind the unit bar, and every spot a
// unit can be placed on comes into view somewhere along the travel.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "battle/LevelTable.h"
#include "platform/canvas/RectTransform.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene3d/Camera.h"
#include "powers/ArcherTower.h"
#include "powers/BTWarrior.h"
#include "powers/Gate.h"
#include "powers/Joystick.h"
#include "powers/PlaneFloor.h"
#include "sim/SimFixture.h"
#include "support/ScratchFolder.h"

namespace gw::testing {
namespace {

struct Window {
    const char* name;
    int width;
    int height;
};
constexpr Window Windows[] = {
    {"16:9", 1280, 720},
    {"20:9", 2400, 1080},
    {"4:3", 1024, 768},
};

// The gate and the ground before it, in the gate marker's axes (forward is toward the field):
// the walk archers stand on, the doors' two sides and the ground where the orcs come in.
struct FocusPoint {
    const char* name;
    Vector3 local;
};
constexpr FocusPoint GateFocus[] = {
    {"the gate's walk", {0, 8.6f, -2.9f}},
    {"the ground at the doors' left", {-6, 0, 0}},
    {"the ground at the doors' right", {6, 0, 0}},
    {"the ground 12 m out", {0, 0, 12}},
};

// The tips of the keep's roofs, in its own axes: behind the unit bar they read as part of it.
constexpr Vector3 KeepRoofTips[] = {{0, 16.5f, 0}, {-5, 17, -5}, {-5, 17, 5}, {5, 17, -5}, {5, 17, 5}};

// Where a tap could place on a marker: the middle of its collider and, for a patch, a grid over
// its top, since the wall in front of the camera may hide most of a patch and leave it reachable.
std::vector<Vector3> TapPoints(const Behaviour& marker)
{
    const Transform& t = marker.transform();
    std::vector<Vector3> points;
    if (const auto* sphere = marker.GetComponent<SphereCollider>()) points.push_back(t.TransformPoint(sphere->center));
    constexpr float Across[] = {0, -0.45f, -0.25f, 0.25f, 0.45f};   // of the edge's length
    for (const BoxCollider* box : marker.gameObject().GetComponents<BoxCollider>()) {
        for (const float fx : Across) {
            for (const float fz : Across) {
                points.push_back(t.TransformPoint(box->center + Vector3{fx * box->size.x, 0, fz * box->size.z}));
            }
        }
    }
    return points;
}

std::string PathOf(const GameObject& object)
{
    std::string path = object.name;
    for (const GameObject* up = object.Parent(); up; up = up->Parent()) path = up->name + "/" + path;
    return path;
}

std::string Describe(Vector3 v)
{
    char text[64];
    std::snprintf(text, sizeof text, "(%.1f, %.1f, %.1f)", v.x, v.y, v.z);
    return text;
}

class StageFraming {
public:
    StageFraming(GameOnHeadlessWorld& game, const Window& window, int level)
        : game(game), ui(*game.ui), view(game.runner->View()), window(window), level(level)
    {
        joystick = game.world.scene.FindObjectOfType<Joystick>();
        const BTWarrior* heavy = ui.btHeavy.Get();
        const GameObject* slot = heavy ? heavy->gameObject().Parent() : nullptr;
        const GameObject* bar = slot ? slot->Parent() : nullptr;
        unitBar = bar ? bar->GetComponent<RectTransform>() : nullptr;
        for (const auto* marker : game.world.scene.FindObjectsOfType<PlaneFloor>()) markers.push_back(marker);
        for (const auto* marker : game.world.scene.FindObjectsOfType<ArcherTower>()) markers.push_back(marker);
        // A gatehouse without a walk for archers (its tap box switched off) takes no taps.
        for (const auto* marker : game.world.scene.FindObjectsOfType<Gate>()) {
            const BoxCollider* box = marker->GetComponent<BoxCollider>();
            if (box && box->IsEnabled()) markers.push_back(marker);
        }
        const Gate* gate = ui.GetGate();
        const GameObject* castle = gate ? gate->gameObject().Parent() : nullptr;
        keep = castle ? castle->FindChild("keep") : nullptr;
    }

    // Holds the joystick at full push one way, then the other, looking at every pose on the way.
    void WalkTheTravel()
    {
        ASSERT_NE(joystick, nullptr);
        ASSERT_NE(unitBar, nullptr);
        Look();
        for (const float command : {-5.0f, 5.0f}) {
            // A full turn of the orbit at 30 degrees a second, or until the camera stands at a limit.
            int still = 0;
            for (double t = 0; t < 12.5 && still < 3; t += sim::BattleRunner::FrameSeconds) {
                const Vector3 before = ui.GetCamera()->transform().Position();
                joystick->moveZ = command;
                game.runner->Frame();
                const Vector3 after = ui.GetCamera()->transform().Position();
                still = (after - before).Magnitude() < 1e-4f ? still + 1 : 0;
                Look();
            }
        }
        joystick->LetGo();
        game.runner->Frame();
    }

    void ExpectEveryMarkerSeen() const
    {
        for (const Behaviour* marker : markers) {
            if (!marker->gameObject().ActiveInHierarchy() || seen.count(marker)) continue;
            ADD_FAILURE() << Where() << ": " << PathOf(marker->gameObject())
                          << " never comes into view where a tap reaches it";
        }
    }

private:
    std::string Where() const { return std::string(window.name) + ", level " + std::to_string(level); }

    bool UnderAControl(Vector2 p) const
    {
        const RectTransform* stick = joystick->GetComponent<RectTransform>();
        return RectangleContainsScreenPoint(*unitBar, p) || (stick && RectangleContainsScreenPoint(*stick, p));
    }

    void Look()
    {
        if (!view.ShowsBattleView()) return;
        const Camera* camera = ui.GetCamera();
        const Gate* gate = ui.GetGate();
        if (!camera || !gate) return;
        for (const FocusPoint& focus : GateFocus) {
            const std::optional<Vector2> p = view.ScreenPointOf(gate->transform().TransformPoint(focus.local));
            if (p && !UnderAControl(*p)) continue;
            if (++framingFaults > 4) continue;   // the first few tell the story
            ADD_FAILURE() << Where() << ": " << focus.name << (p ? " is under a control" : " is off screen")
                          << " with the camera at " << Describe(camera->transform().Position());
        }
        for (const Vector3 tip : KeepRoofTips) {
            if (!keep) break;
            const std::optional<Vector2> p = view.ScreenPointOf(keep->transform().TransformPoint(tip));
            if (!p || !RectangleContainsScreenPoint(*unitBar, *p) || ++keepFaults > 2) continue;
            ADD_FAILURE() << Where() << ": the keep's roof shows behind the unit bar with the camera at "
                          << Describe(camera->transform().Position());
        }
        for (const Behaviour* marker : markers) {
            if (seen.count(marker) || !marker->gameObject().ActiveInHierarchy()) continue;
            for (const Vector3 point : TapPoints(*marker)) {
                const std::optional<Vector2> p = view.ScreenPointOf(point);
                if (p && !UnderAControl(*p) && view.FieldMarkerAt(*p) == marker) {
                    seen.insert(marker);
                    break;
                }
            }
        }
    }

    GameOnHeadlessWorld& game;
    CanvasUI& ui;
    sim::PlayerView& view;
    const Window& window;
    int level;
    Joystick* joystick = nullptr;
    const RectTransform* unitBar = nullptr;
    const GameObject* keep = nullptr;   // may be missing: then nothing stands behind the castle
    std::vector<const Behaviour*> markers;
    std::set<const Behaviour*> seen;
    int framingFaults = 0;
    int keepFaults = 0;
};

TEST(StageFraming, TheGateStaysInViewAndEveryMarkerComesIntoViewOverTheJoysticksTravel)
{
    const std::filesystem::path data = test::ScratchFolder() / "data";
    UnlockEveryLevel(data);
    for (const Window& window : Windows) {
        GameOnHeadlessWorld game(data);
        game.world.screen.SetSize(window.width, window.height);
        for (int level = FirstLevel; level <= LastLevel; ++level) {
            SCOPED_TRACE(std::string(window.name) + ", level " + std::to_string(level));
            ASSERT_EQ(game.runner->Start(level, 1), sim::StartOutcome::Started);
            StageFraming framing(game, window, level);
            framing.WalkTheTravel();
            framing.ExpectEveryMarkerSeen();
            ASSERT_TRUE(game.runner->ReturnToMenu());
        }
    }
}

} // namespace
} // namespace gw::testing
