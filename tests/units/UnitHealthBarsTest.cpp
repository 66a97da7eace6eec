// The health bars over units: which units get one, where it stands, and how the sides differ.
#include <gtest/gtest.h>

#include <vector>

#include "battle/CanvasUI.h"
#include "platform/canvas/BarBatch.h"
#include "platform/core/Scene.h"
#include "platform/scene3d/Camera.h"
#include "units/EnemyWarrior.h"
#include "units/UnitHealthBars.h"
#include "units/Warrior.h"

namespace gw {
namespace {

constexpr Vector2 ScreenSize{1280, 720};

// A camera at the origin looking along +z, a controller on the canvas, bars beside it.
struct Field {
    Scene scene;
    Camera* camera = nullptr;
    CanvasUI* ui = nullptr;
    UnitHealthBars* healthBars = nullptr;
    BarBatch* batch = nullptr;

    Field()
    {
        camera = &scene.CreateObject("Camera").AddComponent<Camera>();
        GameObject& canvas = scene.CreateObject("Canvas");
        ui = &canvas.AddComponent<CanvasUI>();
        batch = &canvas.AddComponent<BarBatch>();
        healthBars = &canvas.AddComponent<UnitHealthBars>();
        healthBars->canvasUI = Ref<CanvasUI>(ui);
        healthBars->bars = Ref<BarBatch>(batch);
    }
    template <class Unit>
    Unit& Add(Vector3 at, std::vector<Ref<Unit>>& roster)
    {
        GameObject& object = scene.CreateObject("Unit");
        object.transform().SetPosition(at);
        Unit& unit = object.AddComponent<Unit>();
        roster.emplace_back(&unit);
        return unit;
    }
    void Collect() { healthBars->Collect(*camera, ScreenSize); }
};

TEST(UnitHealthBars, OnlyHurtLivingUnitsInViewHaveABarAndTheSidesDifferInShapeAndColour)
{
    struct Case {
        const char* name;
        bool friendly;
        Vector3 at;
        float energyAfter;   // of 100 when first seen
        bool hasBar;
    };
    const Case cases[] = {
        {"ours, hurt", true, {0, 0, 20}, 40, true},
        {"theirs, hurt", false, {0, 0, 20}, 75, true},
        {"at full energy", true, {0, 0, 20}, 100, false},
        {"dead but not yet out of the roster", false, {0, 0, 20}, 0, false},
        {"behind the camera", true, {0, 0, -20}, 40, false},
        {"far off to the side", false, {200, 0, 20}, 40, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Field field;
        BaseWarrior& unit = c.friendly ? static_cast<BaseWarrior&>(field.Add(c.at, field.ui->listWarrior))
                                       : field.Add(c.at, field.ui->listEnemyWarrior);
        field.Collect();
        EXPECT_TRUE(field.batch->bars.empty()) << "seen at full energy";
        unit.energy = c.energyAfter;
        field.Collect();
        ASSERT_EQ(field.batch->bars.size(), c.hasBar ? 1u : 0u);
        if (!c.hasBar) continue;
        const Bar& bar = field.batch->bars[0];
        EXPECT_FLOAT_EQ(bar.fill, c.energyAfter / 100);
        EXPECT_EQ(bar.end, c.friendly ? BarEnd::Square : BarEnd::Pointed);
        const Color expected = c.friendly ? UnitHealthBars::FriendColor : UnitHealthBars::FoeColor;
        EXPECT_EQ(bar.fillColor.r, expected.r);
        EXPECT_EQ(bar.fillColor.b, expected.b);
        // Over the unit's head: above the screen point of its feet.
        const Vector3 feet = field.camera->WorldToScreenPoint(c.at);
        EXPECT_NEAR(bar.centre.x, feet.x, 0.5f);
        EXPECT_GT(bar.centre.y, feet.y);
    }
}

TEST(UnitHealthBars, AFartherUnitHasASmallerBarWithinThePixelBounds)
{
    Field field;
    std::vector<BaseWarrior*> units;
    for (float z : {5.0f, 20.0f, 60.0f, 400.0f}) units.push_back(&field.Add<EnemyWarrior>({0, 0, z}, field.ui->listEnemyWarrior));
    field.Collect();
    for (BaseWarrior* unit : units) unit->energy = 50;
    field.Collect();
    ASSERT_EQ(field.batch->bars.size(), 4u);
    const auto width = [&](int i) { return field.batch->bars[static_cast<std::size_t>(i)].size.x; };
    EXPECT_EQ(width(0), UnitHealthBars::MaxWidthPixels);
    EXPECT_GT(width(1), width(2));
    EXPECT_EQ(width(3), UnitHealthBars::MinWidthPixels);
}

TEST(UnitHealthBars, AUnitThatLeftItsRosterLosesItsBarAndItsRecordedFullEnergy)
{
    Field field;
    Warrior& unit = field.Add<Warrior>({0, 0, 20}, field.ui->listWarrior);
    field.Collect();
    unit.energy = 30;
    field.ui->listWarrior.clear();   // it died: the unit takes itself out at once
    field.Collect();
    EXPECT_TRUE(field.batch->bars.empty());
    // Back in a roster, it is seen afresh: 30 is now its full energy.
    field.ui->listWarrior.emplace_back(&unit);
    field.Collect();
    EXPECT_TRUE(field.batch->bars.empty());
}

} // namespace
} // namespace gw
