// The fire power on the fixture's two cubes over stage 2 (rectangles x 194..198 and 202..206, z 29..31;
// see BattleFixture.h). Units are inert, so what a burn leaves pending stays to be read.
#include <gtest/gtest.h>

#include "platform/scene3d/Mesh.h"
#include "platform/scene3d/MeshRenderer.h"
#include "powers/CubeFire.h"
#include "units/UnitFixture.h"

using namespace gw;
using namespace gw::testing;

namespace {

struct Fire : UnitFixture {
    GameObject& Cube(const char* name) const { return *ui->fires->FindChild(name); }
    EnemyWarrior& InertOrc(Vector3 feet) { return Spawn(*orc, feet, Inert); }
    Warrior& InertWarrior(const Warrior& kind, Vector3 feet) { return Place(kind, feet, Inert); }
};

} // namespace

TEST(FirePower, TheFirstBurnStrikesTheLivingOfBothSidesInTheRectangleEdgesIncluded)
{
    struct Case {
        const char* name;
        bool player;
        bool archer;
        Vector3 feet;
        float energy;
        float pending;
    };
    const Case cases[] = {
        {"an orc in the middle", false, false, {196, 0, 30}, 100, 50},
        {"an orc on the left and lower edges", false, false, {194, 0, 29}, 100, 50},
        {"an orc on the right and upper edges", false, false, {198, 0, 31}, 100, 50},
        {"an orc high above the rectangle", false, false, {196, 12, 30}, 100, 50},
        {"a player swordsman", true, false, {203, 0, 30.5f}, 100, 50},
        {"a player archer", true, true, {205, 0, 29.5f}, 100, 150},
        {"an orc archer", false, true, {196, 0, 30}, 100, 150},
        {"an orc just left of the rectangle", false, false, {193.99f, 0, 30}, 100, 0},
        {"an orc just past the upper edge", false, false, {196, 0, 31.01f}, 100, 0},
        {"an orc between the two cubes", false, false, {200, 0, 30}, 100, 0},
        {"a dead orc", false, false, {196, 0, 30}, 0, 0},
        {"an orc below zero", false, false, {196, 0, 30}, -5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fire f;
        BaseWarrior* unit = nullptr;
        if (c.player) {
            unit = &f.InertWarrior(c.archer ? *f.archer : *f.swordsman, c.feet);
        } else {
            unit = &f.Spawn(c.archer ? *f.orcArcher : *f.orc, c.feet, UnitFixture::Inert);
        }
        unit->energy = c.energy;
        f.ui->Fire();
        EXPECT_TRUE(f.ui->fires->ActiveSelf());
        f.Frames();
        EXPECT_EQ(unit->demage, c.pending);
    }
}

TEST(FirePower, TheRectangleIsTheRenderersSizeLaidAboutTheCubesPositionAndStaysWhereItWas)
{
    Fire f;
    // The renderer's box lies 3 m east of the cube's position; the rectangle does not follow it.
    GameObject& west = f.Cube("fireWest");
    auto offset = std::make_shared<Mesh>(*west.GetComponent<MeshRenderer>()->mesh);
    for (Vector3& p : offset->positions) p.x += 3;
    offset->RecalculateBounds();
    west.GetComponent<MeshRenderer>()->mesh = offset;

    EnemyWarrior& atPosition = f.InertOrc({194.5f, 0, 30});   // inside x 194..198, left of the box
    EnemyWarrior& inBox = f.InertOrc({200.5f, 0, 30});        // inside the box, right of the rectangle
    f.ui->Fire();
    f.Frames();
    EXPECT_EQ(atPosition.demage, 50);
    EXPECT_EQ(inBox.demage, 0);

    // Moved after its start-up, the cube burns where it first stood.
    west.transform().SetPosition({250, 0, 80});
    EnemyWarrior& atNewPlace = f.InertOrc({250, 0, 80});
    atPosition.demage = 0;
    f.Frames(8);
    EXPECT_EQ(atPosition.demage, 50);
    EXPECT_EQ(atNewPlace.demage, 0);
    const CubeFire& cube = *west.GetComponent<CubeFire>();
    EXPECT_EQ(cube.xl, 194);
    EXPECT_EQ(cube.xr, 198);
    EXPECT_EQ(cube.zt, 29);
    EXPECT_EQ(cube.zb, 31);
}

TEST(FirePower, BurnsOnceASecondNotWhilePausedAndALongerIntervalAfterAPause)
{
    Fire f;
    EnemyWarrior& orc = f.InertOrc({196, 0, 30});
    // Burns seen frame by frame, each frame 1/8 s.
    const auto burnsOver = [&](int frames) {
        int burns = 0;
        for (int i = 0; i < frames; ++i) {
            orc.demage = 0;
            f.Frames();
            if (orc.demage == 50) ++burns;
        }
        return burns;
    };

    f.ui->Fire();
    EXPECT_EQ(burnsOver(1), 1);    // at once
    EXPECT_EQ(burnsOver(7), 0);
    EXPECT_EQ(burnsOver(1), 1);    // one second after the first
    EXPECT_EQ(burnsOver(7), 0);

    f.ui->OnClickHome();
    EXPECT_EQ(burnsOver(24), 0);   // 3 s paused, the first burn due after 1 s of them
    f.ui->OnClickContinue();
    ASSERT_DOUBLE_EQ(f.ui->PauseTime(), 3);
    // The last burn was 3 7/8 s ago; the next one waits for 3 + 1 s since it, and so does the one
    // after until a wave clears the pause's length.
    EXPECT_EQ(burnsOver(1), 1);
    EXPECT_EQ(burnsOver(31), 0);
    EXPECT_EQ(burnsOver(1), 1);
}
