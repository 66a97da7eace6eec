// The three powers that bring troops, on the fixture's anchors (see BattleFixture.h): the horn troop
// of stage 3, the archers of stages 1 and 5, the elf column of stage 0; and their cameras.
#include <gtest/gtest.h>

#include "platform/audio/AudioSource.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/scene3d/Camera.h"
#include "powers/Gate.h"
#include "units/UnitFixture.h"

using namespace gw;
using namespace gw::testing;

namespace {

struct Field : UnitFixture {
    explicit Field(int level)
    {
        ui->gameData.maxLevel = 14;
        ClickLevel(level);
    }
    std::size_t Units() const { return ui->listWarrior.size(); }
    Warrior& Unit(std::size_t i) const { return *ui->listWarrior.at(i); }
    Camera& BattleCamera(int stage) const { return *ui->cameras[static_cast<std::size_t>(stage)]; }
    static bool HornPlaying(const AudioSource* source, const CanvasUI& ui)
    {
        return source && source->IsPlaying() && source->clip == ui.clipHorn && !source->loop;
    }
    // The horn calls of the tent, the gate and the house sound once each, beside their sources'
    // own clips, which they leave as they were.
    int HornCalls() const { return audio.PlayingCount(ui->clipHorn.get()); }
    static bool KeepsItsClip(const GameObject& object, const CanvasUI& ui)
    {
        const AudioSource* source = object.GetComponent<AudioSource>();
        return source && source->clip != ui.clipHorn && !source->IsPlaying();
    }
};

void ExpectNear(Vector3 actual, Vector3 expected)
{
    EXPECT_LT(Vector3::Distance(actual, expected), 1e-4f) << actual.x << ", " << actual.y << ", " << actual.z;
}

} // namespace

TEST(HornPower, AwayFromLevelsFiveAndSixItIsUsedUpAndCreatesNothing)
{
    for (int level : {0, 2, 4, 7, 8, 12}) {
        SCOPED_TRACE(level);
        Field f(level);
        const Camera* before = f.screen.CurrentCamera();
        BattleFixture::Click(f.ui->btHorn);
        EXPECT_TRUE(f.ui->isHornClick);
        EXPECT_FALSE(Shown(f.ui->btHorn));
        EXPECT_EQ(f.Units(), 0u);
        EXPECT_FALSE(f.ui->mageWarrior);
        EXPECT_FALSE(f.ui->cameraMagge);
        f.Frames();
        EXPECT_EQ(f.screen.CurrentCamera(), before);
    }
}

TEST(HornPower, TheLeaderTakesHisOwnMarkerOnceAndHisTroopTheOthersAllHolding)
{
    for (int level : {5, 6}) {
        SCOPED_TRACE(level);
        Field f(level);
        BattleFixture::Click(f.ui->btHorn);
        ASSERT_EQ(f.Units(), 3u);
        Warrior& leader = f.Unit(0);
        EXPECT_EQ(f.ui->mageWarrior.Get(), &leader);
        EXPECT_TRUE(leader.mageCamera);
        ExpectNear(leader.transform().Position(), f.ui->mageCapsuleCastle->transform().Position());
        // Nobody else at the leader's marker: the troop stands at the group's other two.
        for (std::size_t i = 1; i < f.Units(); ++i) {
            EXPECT_FALSE(f.Unit(i).mageCamera) << i;
            EXPECT_GT(Vector3::Distance(f.Unit(i).transform().Position(), leader.transform().Position()), 5) << i;
        }
        for (std::size_t i = 0; i < f.Units(); ++i) {
            ASSERT_TRUE(f.Unit(i).WaitTime.has_value());
            EXPECT_EQ(*f.Unit(i).WaitTime, f.clock.Now());
            EXPECT_TRUE(f.Unit(i).gameObject().ActiveSelf());
        }
        EXPECT_TRUE(Field::HornPlaying(leader.audioSourceMage.Get(), *f.ui));
    }
}

TEST(HornPower, TheViewFliesToTheLeaderAndComesBackTenSecondsAfterItArrived)
{
    Field f(5);
    Camera& battle = f.BattleCamera(3);
    BattleFixture::Click(f.ui->btHorn);
    Warrior& leader = *f.ui->mageWarrior;
    Camera& leaderCamera = *leader.mageCamera;

    // A copy of the battle camera, where it stood, takes over the view.
    ASSERT_TRUE(f.ui->cameraMagge);
    Camera& copy = *f.ui->cameraMagge;
    EXPECT_NE(&copy, &battle);
    ExpectNear(copy.transform().Position(), battle.transform().Position());
    EXPECT_FALSE(battle.gameObject().ActiveSelf());
    EXPECT_EQ(f.screen.CurrentCamera(), &copy);

    // 38 m from the leader's camera, it is within 30 after one frame at 90 m/s.
    const Ref<Camera> copyRef(copy);
    f.Frames();
    EXPECT_FALSE(f.ui->cameraMagge);
    EXPECT_FALSE(copyRef->gameObject().ActiveSelf());
    EXPECT_EQ(f.screen.CurrentCamera(), &leaderCamera);
    const double arrived = f.clock.Now();

    // The hold ends after 6 s: the horn gives way to the battle music. Ten seconds after the
    // arrival the battle camera is back and the music stops.
    f.Run(10 - FrameSeconds);
    EXPECT_EQ(f.screen.CurrentCamera(), &leaderCamera);
    const AudioSource& music = *leader.audioSourceMage;
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_EQ(music.clip, f.ui->clipBattle);
    f.Frames();
    EXPECT_EQ(f.clock.Now(), arrived + 10);
    EXPECT_EQ(f.screen.CurrentCamera(), &battle);
    EXPECT_FALSE(leaderCamera.gameObject().ActiveSelf());
    EXPECT_FALSE(music.IsPlaying());
}

TEST(HornPower, TheFlightStepIsTheCopysForwardTakenInItsOwnAxes)
{
    // The step is its world forward read once more in its own axes: where the copy looks down at
    // the leader's camera, the step is turned by its rotation twice.
    Field f(5);
    BattleFixture::Click(f.ui->btHorn);
    Camera& leaderCamera = *f.ui->mageWarrior->mageCamera;
    Transform& copy = f.ui->cameraMagge->transform();
    const Vector3 start = copy.Position();
    leaderCamera.transform().SetPosition(start + Vector3(0, -40, 80));   // too far for one frame

    f.Frames();
    ASSERT_TRUE(f.ui->cameraMagge) << "still flying";
    const Quaternion turned = copy.Rotation();   // LookAt's, before the step
    const Vector3 forward = turned * Vector3::Forward();
    const float step = 90 * static_cast<float>(FrameSeconds);
    ExpectNear(copy.Position(), start + turned * (forward * step));
    EXPECT_GT(Vector3::Distance(copy.Position(), start + forward * step), 1) << "not the world-space step";
}

TEST(FriendlyArchers, LevelsOneAndTwoPostArchersOnTheWallsAndLevelTenTurnsItsLineAboutWithACameraFlight)
{
    struct Case {
        int level;
        std::size_t archers;
        bool holding;
        bool onWalls;   // out of melee orcs' reach, as archers placed on the walls are
        Vector3 facing;
    };
    const Case cases[] = {
        {1, 2, false, true, {0, 0, 1}},
        {2, 2, false, true, {0, 0, 1}},
        {10, 2, true, false, {1, 0, 0}},   // on the ground; their markers face -x
        {0, 0, false, false, {}},
        {9, 0, false, false, {}},
        {12, 0, false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        Field f(c.level);
        BattleFixture::Click(f.ui->btArcher);
        EXPECT_TRUE(f.ui->isArcherClick);
        ASSERT_EQ(f.Units(), c.archers);
        const Ref<GameObject>& group = c.level == 10 ? f.ui->frendlyArchersGreen : f.ui->frendlyCapsuleCastleArcher;
        const auto markers = group->GetComponentsInChildren<CapsuleCollider>();
        for (std::size_t i = 0; i < f.Units(); ++i) {
            const Warrior& archer = f.Unit(i);
            EXPECT_EQ(archer.warriorFightType, EWarriorFightType::Archer);
            ExpectNear(archer.transform().Position(), markers.at(i)->transform().Position());
            ExpectNear(archer.transform().Forward(), c.facing);
            EXPECT_EQ(archer.WaitTime.has_value(), c.holding);
            EXPECT_EQ(archer.IsOnGate(), c.onWalls);
        }
        EXPECT_EQ(f.HornCalls(), c.level == 1 || c.level == 2 || c.level == 10 ? 1 : 0);
        EXPECT_TRUE(Field::KeepsItsClip(*f.ui->tent, *f.ui));
        EXPECT_TRUE(Field::KeepsItsClip(f.ui->gates[5]->gameObject(), *f.ui));
        const Camera& flight = *f.ui->animCameraGreenArcher;
        EXPECT_EQ(flight.gameObject().ActiveSelf(), c.level == 10);
        if (c.level != 10) continue;

        // Its 2 s flight is drawn while it lasts; the battle camera stays on throughout.
        EXPECT_TRUE(flight.IsEnabled());
        f.Frames(12);
        EXPECT_EQ(f.screen.CurrentCamera(), &flight);
        EXPECT_TRUE(f.BattleCamera(5).gameObject().ActiveSelf());
        f.Frames(8);
        EXPECT_FALSE(flight.gameObject().ActiveSelf());
        EXPECT_FALSE(flight.IsEnabled());
        EXPECT_NE(f.screen.CurrentCamera(), &flight);
    }
}

TEST(ElfArchers, TheColumnSharesOneWalkTargetAndItsCameraGivesWayToNoneUntilTheWalkEnds)
{
    Field f(0);
    Camera& battle = f.BattleCamera(0);
    BattleFixture::Click(f.ui->btElfArcher);
    EXPECT_TRUE(f.ui->isElfArcherClick);

    // The rider, then an archer at every other marker of his group, then every heavy marker.
    ASSERT_EQ(f.Units(), 5u);
    Warrior& rider = f.Unit(0);
    EXPECT_EQ(f.ui->elfCalavaryWarrior.Get(), &rider);
    EXPECT_EQ(rider.audioSourceMage.Get(), rider.GetComponent<AudioSource>());
    ExpectNear(rider.transform().Position(), f.ui->elfCalavaryCapsule->transform().Position());
    const Warrior* kinds[] = {f.ui->elfCalavary.Get(), f.ui->elfArcher.Get(), f.ui->elfArcher.Get(),
                              f.ui->elfHaevyWarrior.Get(), f.ui->elfHaevyWarrior.Get()};
    const std::shared_ptr<TargetForWalk> target = rider.targetForWalk;
    ASSERT_TRUE(target);
    EXPECT_EQ(target->targetVector3.z, f.ui->targetCapsuleForElves->transform().Position().z);
    EXPECT_TRUE(target->isLess);
    EXPECT_FALSE(target->isBreakTarget);
    for (std::size_t i = 0; i < f.Units(); ++i) {
        const Warrior& elf = f.Unit(i);
        EXPECT_EQ(elf.warriorFightType, kinds[i]->warriorFightType) << i;
        EXPECT_EQ(elf.targetForWalk, target) << i;
        EXPECT_TRUE(elf.IsOnlyWalk()) << i;
        EXPECT_EQ(elf.onlyWalkTimeSecond, 10) << i;
        ExpectNear(elf.transform().Forward(), {0, 0, -1});
        if (i > 0) {
            EXPECT_GT(Vector3::Distance(elf.transform().Position(), rider.transform().Position()), 4) << i;
        }
    }
    EXPECT_EQ(f.HornCalls(), 1);
    EXPECT_TRUE(Field::KeepsItsClip(*f.ui->house, *f.ui));

    // The elf camera shows the march and switches itself off when its 4 s flight ends, though the
    // battle camera is still off; the elves bring that back when their 10 s walk ends.
    const Camera& elfCamera = *f.ui->elfCamera;
    EXPECT_FALSE(battle.gameObject().ActiveSelf());
    f.Frames(28);
    EXPECT_EQ(f.screen.CurrentCamera(), &elfCamera);
    f.Frames(8);
    EXPECT_FALSE(elfCamera.gameObject().ActiveSelf());
    EXPECT_FALSE(battle.gameObject().ActiveSelf());
    f.Run(10 - 36 * FrameSeconds);
    EXPECT_FALSE(battle.gameObject().ActiveSelf());
    f.Frames();
    EXPECT_TRUE(battle.gameObject().ActiveSelf());
    EXPECT_EQ(f.screen.CurrentCamera(), &battle);
}

TEST(ElfArchers, AwayFromLevelZeroTheyAreUsedUpAndNothingComes)
{
    Field f(1);
    BattleFixture::Click(f.ui->btElfArcher);
    EXPECT_TRUE(f.ui->isElfArcherClick);
    EXPECT_EQ(f.Units(), 0u);
    EXPECT_FALSE(f.ui->elfCamera->gameObject().ActiveSelf());
    EXPECT_TRUE(f.BattleCamera(1).gameObject().ActiveSelf());
}
