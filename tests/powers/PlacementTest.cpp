/*
 * Plays placement through real taps: a unit button picks a kind, then a tap on the field either
 * places that warrior and takes its cost, refuses with a cue, or is ignored in silence. Each Field
 * is a freshly started battle, so cases inside a loop share no gold, units or sounds. Refusal and
 * silence are told apart by the audio source, and success by the warrior list and the gold. The
 * tutorial tests run on level -1, where the same taps also move the hints forward and save
 * progress.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/canvas/Image.h"
#include "platform/canvas/Text.h"
#include "platform/persistence/ProgressFile.h"
#include "platform/physics/SphereCollider.h"
#include "powers/BTWarrior.h"
#include "powers/PlacementScene.h"
#include "units/Warrior.h"

using namespace gw;
using namespace gw::testing;

namespace {

// Surface points of the markers of stage 0 (see PlacementScene.h).
constexpr Vector3 MeadowPoint{-20, 0, 10};
// The camera's ray to this point is at y 0.8 when it reaches z 18, below the hidden gate's top at
// 3, so it has to cross that gate. At z 0 it is still at y 8, clear of the stage's gate.
constexpr Vector3 MeadowBehindHiddenGate{0, 0, 20};
constexpr Vector3 UnderTowerPoint{12, 0.1f, 6};
constexpr Vector3 WestTowerTop{-10, 8.5f, 0};
constexpr Vector3 GateTop{0, 6, 0};
constexpr Vector3 TutorialTowerTop{5, 9.5f, 0};
constexpr Vector3 TutorialGroundPoint{-12, 0.1f, 6};
// In pixels, 5 below the top edge and far to the right of the unit buttons.
constexpr Vector2 Sky{1200, 715};

// The values double as indexes into Cost, the panel tables and listFirstWarrior, and equal
// createWarriorIndex, so their order matters.
enum Kind { Heavy, Archer, Cavalry, Elf };
constexpr int Cost[] = {100, 120, 150, 160};

struct Field : PlacementScene {
    explicit Field(int level = 0) { Begin(level); }

    void Select(Kind kind)
    {
        // Same order as Kind. The tap lands on the highlight panel because that image receives the
        // button's press.
        const Ref<GameObject>* panels[] = {&ui->btHeavyPanel, &ui->btArrowPanel, &ui->btCavalryPanel, &ui->btElfPanel};
        Tap(MiddleOf((*panels[kind])->transform()));
    }
    void TapAt(Vector3 worldPoint) { Tap(OnScreen(worldPoint)); }
    // Lets a cue of an earlier tap end, so the next check sees only what comes after.
    void Quiet()
    {
        // 20 frames are 0.625 s.
        for (int i = 0; i < 20; ++i) Frame();
    }
    float PanelAlpha(const Ref<GameObject>& panel) const { return panel->GetComponent<Image>()->color.a; }
};

void ExpectNear(Vector3 actual, Vector3 expected)
{
    // Hit points come out of a projection to pixels and back, so they are compared with a small
    // tolerance and not exactly.
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

} // namespace

TEST(Placement, TheUnitButtonsSelectTheirKindAndHighlightOnlyTheirPanel)
{
    Field f;
    const Ref<GameObject> CanvasUI::*panels[] = {&CanvasUI::btHeavyPanel, &CanvasUI::btArrowPanel,
                                                 &CanvasUI::btCavalryPanel, &CanvasUI::btElfPanel};
    // A battle starts with the heavy kind, so putting Heavy last makes every round a real change
    // of selection.
    for (Kind kind : {Cavalry, Elf, Archer, Heavy}) {
        SCOPED_TRACE(kind);
        f.Select(kind);
        EXPECT_EQ(f.ui->createWarriorIndex, kind);
        for (int k = 0; k < 4; ++k) {
            // All four panels are read each round, which also catches an earlier highlight left
            // on.
            const Color colour = (f.ui->*panels[k])->GetComponent<Image>()->color;
            EXPECT_FLOAT_EQ(colour.a, k == kind ? 0.5f : 0.0f);
            EXPECT_FLOAT_EQ(colour.r, 1);   // the panels keep their colour
            EXPECT_FLOAT_EQ(colour.b, 0);
        }
    }
}

TEST(Placement, KindButtonIsTheButtonThatSelectsThatKind)
{
    Field f;
    for (Kind kind : {Cavalry, Elf, Archer, Heavy}) {
        SCOPED_TRACE(kind);
        const BTWarrior* button = f.ui->KindButton(kind);
        ASSERT_NE(button, nullptr);
        // Tapping the returned button ties the lookup to what a press really selects, not just to
        // a non-null result.
        f.Tap(PlacementScene::MiddleOf(button->transform()));
        EXPECT_EQ(f.ui->createWarriorIndex, kind);
    }
    // Both ends just outside the valid range, -1 and the count itself, give null.
    EXPECT_EQ(f.ui->KindButton(-1), nullptr);
    EXPECT_EQ(f.ui->KindButton(CanvasUI::UnitKindCount), nullptr);
}

TEST(Placement, AUnitButtonReleasedOverTheFieldSelectsAndPlacesNothing)
{
    Field f;
    // Enough for any unit, so an empty list cannot be put down to missing gold.
    f.ui->gold = 1000;
    f.Press(PlacementScene::MiddleOf(f.ui->btCavalryPanel->transform()));
    f.Move(f.OnScreen(MeadowPoint));
    f.Release(f.OnScreen(MeadowPoint));
    // The press alone selects, even though the pointer is let go elsewhere. The release places
    // nothing because the gesture began on the button.
    EXPECT_EQ(f.ui->createWarriorIndex, Cavalry);
    EXPECT_TRUE(f.ui->listWarrior.empty());
}

TEST(Placement, TheKindAndItsHighlightSurviveIntoTheNextBattle)
{
    Field f;
    f.Select(Cavalry);
    f.ui->result = EResult::Win;
    f.Level(1);
    f.Level(0);
    f.Frame();
    EXPECT_EQ(f.ui->createWarriorIndex, Cavalry);
    EXPECT_FLOAT_EQ(f.PanelAlpha(f.ui->btCavalryPanel), 0.5f);
    // No button is tapped in this battle, so a cavalry unit here proves that the kept index is
    // really used, not just displayed.
    f.TapAt(MeadowPoint);
    ASSERT_EQ(f.ui->listWarrior.size(), 1u);
    EXPECT_EQ(f.ui->listWarrior[0]->gameObject().name, "cavalry");
    // The new battle starts with 200 again, and cavalry costs 150, leaving 50.
    EXPECT_EQ(f.ui->gold, 200 - 150);
}

TEST(Placement, GoldEqualToTheCostIsEnoughAndOneLessIsRefused)
{
    struct Case {
        int gold;
        bool placed;
        int goldAfter;
    };
    for (const Case c : {Case{100, true, 0}, Case{99, false, 99}}) {
        SCOPED_TRACE(c.gold);
        Field f;
        f.Select(Heavy);
        // Set after Select and directly in the field, which leaves the gold label showing the
        // starting 200.
        f.ui->gold = c.gold;
        f.TapAt(MeadowPoint);
        EXPECT_EQ(f.ui->listWarrior.size(), c.placed ? 1u : 0u);
        EXPECT_EQ(f.ui->gold, c.goldAfter);
        // The label is rewritten only when a unit is paid for: 100 gold ends as "0", while the
        // refused 99 still reads "200".
        EXPECT_EQ(f.ui->txtGold->text, c.placed ? std::to_string(c.goldAfter) : "200");
        EXPECT_EQ(f.RefusalPlaying(), !c.placed);
    }
}

TEST(Placement, EachKindStandsOnlyWhereItMay)
{
    struct Case {
        const char* name;
        Kind kind;
        Vector3 point;
        bool placed;
        bool onGate;
        bool onTower;
    };
    // Four kinds on four surfaces. Only archers may stand on towers and gates, and only they are
    // turned away by noArcher.
    const Case cases[] = {
        {"heavy on the meadow", Heavy, MeadowPoint, true, false, false},
        {"heavy on a noArcher patch", Heavy, UnderTowerPoint, true, false, false},
        {"heavy on a tower", Heavy, WestTowerTop, false, false, false},
        {"heavy on the gate", Heavy, GateTop, false, false, false},
        {"archer on the meadow", Archer, MeadowPoint, true, false, false},
        {"archer on a noArcher patch", Archer, UnderTowerPoint, false, false, false},
        {"archer on a tower", Archer, WestTowerTop, true, true, true},
        {"archer on the gate", Archer, GateTop, true, true, false},
        {"cavalry on the meadow", Cavalry, MeadowPoint, true, false, false},
        {"cavalry on a noArcher patch", Cavalry, UnderTowerPoint, true, false, false},
        {"cavalry on a tower", Cavalry, WestTowerTop, false, false, false},
        {"cavalry on the gate", Cavalry, GateTop, false, false, false},
        {"elf on the meadow", Elf, MeadowPoint, true, false, false},
        {"elf on a noArcher patch", Elf, UnderTowerPoint, true, false, false},
        {"elf on a tower", Elf, WestTowerTop, false, false, false},
        {"elf on the gate", Elf, GateTop, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Field f;
        // Turning the template first shows that a placed warrior takes its facing from there.
        f.ui->listFirstWarrior[c.kind]->transform().SetRotation(Quaternion::Euler(0, 180, 0));
        f.Select(c.kind);
        // Plenty of gold, so the surface is the only possible reason for a refusal.
        f.ui->gold = 1000;
        f.TapAt(c.point);
        EXPECT_EQ(f.RefusalPlaying(), !c.placed);
        // An archer leaves 1000 - 120 = 880; a refusal costs nothing.
        EXPECT_EQ(f.ui->gold, c.placed ? 1000 - Cost[c.kind] : 1000);
        ASSERT_EQ(f.ui->listWarrior.size(), c.placed ? 1u : 0u);
        if (!c.placed) continue;
        const Warrior& w = *f.ui->listWarrior[0];
        EXPECT_TRUE(w.gameObject().ActiveInHierarchy());
        EXPECT_EQ(w.gameObject().name, f.ui->listFirstWarrior[c.kind]->gameObject().name);
        ExpectNear(w.transform().Position(), c.point);
        EXPECT_LT(Quaternion::Angle(w.transform().Rotation(), Quaternion::Euler(0, 180, 0)), 0.01f);
        // A tower sets both flags for an archer, while the gate sets only the first.
        EXPECT_EQ(w.IsOnGate(), c.onGate);
        EXPECT_EQ(w.IsOnTower(), c.onTower);
    }
}

TEST(Placement, TapsThatFindNoMarkerAreIgnoredWithoutACue)
{
    struct Case {
        const char* name;
        Vector2 point;
    };
    // Used only to project the points. The pixels hold for the later Fields too, as they show the
    // same stage from the same camera.
    Field probe;
    // The three blocks stand on the meadow, so a ray that went on past them would place a unit
    // there. An empty list shows that the nearest hit decides.
    const Case cases[] = {
        {"the sky", Sky},
        {"a block without a behaviour", probe.OnScreen({-25, 1, 20})},
        {"the terrain", probe.OnScreen({25, 1, 20})},
        {"a behaviour that is no marker", probe.OnScreen({25, 1, 35})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Field f;
        f.ui->gold = 1000;
        f.Tap(c.point);
        EXPECT_TRUE(f.ui->listWarrior.empty());
        // Silence is what separates an ignored tap from a refused one.
        EXPECT_FALSE(f.ui->audioSourceGame->IsPlaying());
        EXPECT_EQ(f.ui->gold, 1000);
    }
}

TEST(Placement, TheRayPassesThroughTheIgnoreRaycastLayer)
{
    Field f;
    f.TapAt(MeadowBehindHiddenGate);   // a heavy warrior: a gate would refuse it
    ASSERT_EQ(f.ui->listWarrior.size(), 1u);
    ExpectNear(f.ui->listWarrior[0]->transform().Position(), MeadowBehindHiddenGate);
}

TEST(Placement, TheRayGoesThroughWhereThePointerIsLetGo)
{
    Field f;
    // The press begins on the gate, which refuses the heavy kind, so a warrior on the meadow can
    // only come from the release point.
    f.Press(f.OnScreen(GateTop));
    f.Move(f.OnScreen(MeadowPoint));
    f.Release(f.OnScreen(MeadowPoint));
    ASSERT_EQ(f.ui->listWarrior.size(), 1u);
    ExpectNear(f.ui->listWarrior[0]->transform().Position(), MeadowPoint);
}

TEST(Placement, ATapOnTheRateUsBackgroundHidesItAndStillPlaces)
{
    struct Case {
        const char* name;
        Vector3 point;
        bool hidden;
    };
    // The prompt covers the middle of the screen: the first point shows through it, the second
    // lies beside it.
    for (const Case c : {Case{"on the prompt", MeadowBehindHiddenGate, true}, Case{"beside it", MeadowPoint, false}}) {
        SCOPED_TRACE(c.name);
        Field f;
        // The prompt starts hidden, so it has to be shown before the tap.
        f.ui->pnlRateUs->SetActive(true);
        f.TapAt(c.point);
        // A tap beside the prompt must leave it open; only one on it closes it.
        EXPECT_EQ(!Shown(f.ui->pnlRateUs), c.hidden);
        ASSERT_EQ(f.ui->listWarrior.size(), 1u);
        ExpectNear(f.ui->listWarrior[0]->transform().Position(), c.point);
    }
}

TEST(Placement, NothingIsPlacedOrCuedOnceTheBattleHasAResult)
{
    for (EResult result : {EResult::Win, EResult::Lost}) {
        SCOPED_TRACE(static_cast<int>(result));
        Field f;
        f.ui->result = result;
        // In a running battle this tap would place a heavy warrior, and the cavalry tap on the
        // gate below would be refused with a cue. Together they cover both outcomes that a result
        // must suppress.
        f.TapAt(MeadowPoint);
        f.Select(Cavalry);
        f.TapAt(GateTop);
        EXPECT_TRUE(f.ui->listWarrior.empty());
        EXPECT_FALSE(f.ui->audioSourceGame->IsPlaying());
        EXPECT_EQ(f.ui->gold, 200);
    }
}

TEST(Tutorial, TwoStepsAdvanceOnlyOnTheirOwnMarkersEvenWhenThePlacementIsRefused)
{
    Field f(-1);
    // Without gold each placement in this test is refused, so every step forward comes from the
    // tap alone.
    f.ui->gold = 0;
    CanvasUI& ui = *f.ui;
    ASSERT_TRUE(Shown(ui.imgArrowSelectArcher));

    // The archer button: the arrow gives way to a hand over the tutorial tower.
    f.Select(Archer);
    EXPECT_FALSE(Shown(ui.imgArrowSelectArcher));
    ASSERT_TRUE(Shown(ui.imgHandClickArcher));
    // The hand points at the sphere's centre, not its top. Canvas scale 1 lets its position be
    // compared with screen pixels directly.
    const Vector2 towerOnScreen = f.OnScreen(ui.sphereClickHandle->transform().Position());
    EXPECT_NEAR(ui.imgHandClickArcher->transform().Position().x, towerOnScreen.x, 1e-3f);
    EXPECT_NEAR(ui.imgHandClickArcher->transform().Position().y, towerOnScreen.y, 1e-3f);

    // Another tower and another button leave the step where it is.
    f.TapAt(WestTowerTop);
    // The heavy button belongs to a later step, so pressing it early must not skip ahead. Archer
    // is then chosen again for the tower tap.
    f.Select(Heavy);
    f.Select(Archer);
    EXPECT_TRUE(Shown(ui.imgHandClickArcher));
    EXPECT_FALSE(Shown(ui.imgArrowSelectSword));

    // The tutorial tower, with no gold for an archer: refused, and still the next step.
    f.Quiet();
    // The earlier tap on the other tower was refused too, so without the wait its cue could pass
    // for this one.
    f.TapAt(TutorialTowerTop);
    EXPECT_TRUE(f.RefusalPlaying());
    EXPECT_FALSE(Shown(ui.imgHandClickArcher));
    EXPECT_TRUE(Shown(ui.imgArrowSelectSword));

    // The heavy button, then ground that is not the tutorial's.
    f.Select(Heavy);
    EXPECT_FALSE(Shown(ui.imgArrowSelectSword));
    ASSERT_TRUE(Shown(ui.imgHandClickSword));
    f.TapAt(MeadowPoint);
    EXPECT_TRUE(Shown(ui.imgHandClickSword));
    EXPECT_FALSE(ui.gameData.isCompleteLevel1);

    // The tutorial ground ends it and saves at once, placed or not.
    f.TapAt(TutorialGroundPoint);
    EXPECT_FALSE(Shown(ui.imgHandClickSword));
    EXPECT_TRUE(ui.gameData.isCompleteLevel1);
    // Read back from disk straight after the tap, which shows that the save does not wait for the
    // battle to end.
    const ProgressLoadResult saved = LoadProgress(f.ProgressFile());
    ASSERT_EQ(saved.status, ProgressLoadStatus::Loaded);
    EXPECT_TRUE(saved.data.isCompleteLevel1);
    EXPECT_TRUE(ui.listWarrior.empty());
}

namespace {
// Put on a warrior template: reads the progress file when a copy of it is made.
class ProgressProbe final : public Behaviour {
public:
    std::string file;
    bool sawCompletion = false;
    // Tells a probe that never woke from one that woke and found no completion, since both leave
    // sawCompletion false.
    bool ran = false;

protected:
    void Awake() override
    {
        ran = true;
        // Captures the file as it is at this moment. Read after the tap, it would look the same
        // whichever came first, the save or the warrior.
        sawCompletion = LoadProgress(file).data.isCompleteLevel1;
    }
};
} // namespace

TEST(Tutorial, CompletionIsSavedBeforeTheWarriorIsPlaced)
{
    Field f(-1);
    // Added to the template before any tap, so that the copy made later carries both the probe and
    // its path. Only the heavy template gets one.
    f.ui->listFirstWarrior[Heavy]->gameObject().AddComponent<ProgressProbe>().file = f.ProgressFile();
    f.Select(Archer);
    f.TapAt(TutorialTowerTop);
    f.Select(Heavy);
    f.TapAt(TutorialGroundPoint);
    // Both placements must succeed here, so the level's starting gold has to cover 120 + 100 =
    // 220.
    ASSERT_EQ(f.ui->listWarrior.size(), 2u);
    // Units are listed in the order placed: the archer is 0 and the heavy warrior with the probe
    // is 1.
    const auto* probe = f.ui->listWarrior[1]->GetComponent<ProgressProbe>();
    ASSERT_TRUE(probe && probe->ran);
    EXPECT_TRUE(probe->sawCompletion);
}
