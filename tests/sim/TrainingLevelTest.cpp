// The first run of a new player, played through the screen: the training level's hints lead the
// way, its tutorial is saved the moment it is done, winning it unlocks level 0, and the next run
// over the same data folder can start that level.
#include <gtest/gtest.h>

#include "platform/canvas/CanvasInput.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/RectTransform.h"
#include "platform/persistence/ProgressFile.h"
#include "powers/HandClick.h"
#include "sim/BasicPlayer.h"
#include "sim/PlayerView.h"
#include "sim/SimFixture.h"
#include "support/ScratchFolder.h"

namespace gw::testing {
namespace {

using sim::PlayerView;
using sim::StartOutcome;

// A new player who does what the hints say and nothing else, with a finger that lands `offset`
// canvas units from where a hint points: the middle of the button below an arrow's tip, a hand's
// fingertip.
class HintFollower final : public sim::Player {
public:
    explicit HintFollower(Vector2 offset) : offset(offset) {}
    std::string Name() const override { return "hint follower"; }
    bool AnswersLostPanel() const override { return false; }
    void Act(PlayerView& view, double) override
    {
        CanvasUI& ui = view.Ui();
        for (const Image* arrow : {ui.imgArrowSelectArcher.Get(), ui.imgArrowSelectSword.Get()}) {
            if (!PlayerView::Shown(arrow)) continue;
            // Down from the tip to the first thing that takes a press and is not the field.
            const auto corners = arrow->GetComponent<RectTransform>()->WorldCorners();
            Vector2 point{(corners[0].x + corners[2].x) / 2, corners[0].y};
            while (point.y > 0 && view.World().canvasInput.HitTest(point).handler.Get() == &ui) point.y -= 2;
            const Component* button = view.World().canvasInput.HitTest(point).handler.Get();
            const auto* rect = button ? button->GetComponent<RectTransform>() : nullptr;
            if (!rect) return;
            const auto edges = rect->WorldCorners();
            const Vector2 middle{(edges[0].x + edges[2].x) / 2, (edges[0].y + edges[2].y) / 2};
            view.Tap(middle + offset * Scale(*arrow));
            return;
        }
        for (const HandClick* hand : {ui.imgHandClickArcher.Get(), ui.imgHandClickSword.Get()}) {
            if (!PlayerView::Shown(hand)) continue;
            view.Tap(DrawnFingertip(*hand) + offset * Scale(*hand));
            return;
        }
    }

private:
    // Where the hand's picture has its fingertip: in the pressing frames, where their rings are
    // centred, 56 and 25 pixels from the top-left corner of the 128-pixel sprite.
    static Vector2 DrawnFingertip(const HandClick& hand)
    {
        const auto corners = hand.GetComponent<RectTransform>()->WorldCorners();
        const Vector2 size{corners[2].x - corners[0].x, corners[2].y - corners[0].y};
        return {corners[0].x + size.x * 56 / 128, corners[2].y - size.y * 25 / 128};
    }
    // Screen pixels per canvas unit where the element stands.
    static float Scale(const Component& element)
    {
        const auto* rect = element.GetComponent<RectTransform>();
        const auto corners = rect->WorldCorners();
        return (corners[2].x - corners[0].x) / rect->Size().x;
    }
    Vector2 offset;
};

// The captions of the hints, each shown with its own hint only; the goal's line with the first.
void ExpectCaptionsWith(const CanvasUI& ui)
{
    const GameObject& screen = *ui.gameObject().FindChild("ui/pnlGame");
    const struct {
        const char* caption;
        const GameObject* hint;
    } captions[] = {
        {"goalCaption", &ui.imgArrowSelectArcher->gameObject()},
        {"archerArrowCaption", &ui.imgArrowSelectArcher->gameObject()},
        {"swordArrowCaption", &ui.imgArrowSelectSword->gameObject()},
        {"archerHandCaption", &ui.imgHandClickArcher->gameObject()},
        {"swordHandCaption", &ui.imgHandClickSword->gameObject()},
    };
    for (const auto& c : captions) {
        const GameObject* box = screen.FindChild(std::string(c.caption) + "/box");
        ASSERT_NE(box, nullptr) << c.caption;
        EXPECT_EQ(box->ActiveInHierarchy(), c.hint->ActiveInHierarchy()) << c.caption;
    }
}

GameData Saved(const std::filesystem::path& data)
{
    const ProgressLoadResult loaded = LoadProgress((data / "gm.dat").string());
    return loaded.status == ProgressLoadStatus::Loaded ? loaded.data : GameData{};
}

TEST(TrainingLevel, TheTutorialIsSavedWhenDoneAndTheWinUnlocksLevelZeroForTheNextRun)
{
    const std::filesystem::path data = test::ScratchFolder() / "data";
    {
        GameOnHeadlessWorld game(data);
        CanvasUI& ui = *game.ui;
        EXPECT_EQ(game.runner->Start(0, 1), StartOutcome::Locked);
        ASSERT_EQ(game.runner->Start(-1, 1), StartOutcome::Started);
        EXPECT_TRUE(PlayerView::Shown(ui.imgArrowSelectArcher.Get()));

        // The four hints one after the other, each gone before the next shows.
        sim::BasicPlayer basic;
        basic.BeginBattle(game.runner->View());
        const double start = game.world.clock.Now();
        bool groundHintSeen = false;
        while (!(groundHintSeen && !PlayerView::Shown(ui.imgHandClickSword.Get()))) {
            ASSERT_LT(game.world.clock.Now() - start, 30) << "the tutorial did not finish";
            game.runner->Frame(&basic, game.world.clock.Now() - start);
            groundHintSeen = groundHintSeen || PlayerView::Shown(ui.imgHandClickSword.Get());
        }
        EXPECT_TRUE(Saved(data).isCompleteLevel1);
        EXPECT_EQ(Saved(data).maxLevel, 1);

        const sim::BattleReport report = game.runner->Play(basic, {});
        EXPECT_EQ(report.result, "Win");
        EXPECT_GE(report.placed.at("archer"), 1);
        EXPECT_GE(report.placed.at("heavy"), 1);
        const GameData after = Saved(data);
        EXPECT_EQ(after.maxLevel, 2);
        EXPECT_EQ(after.okLevel, 1);
        EXPECT_TRUE(after.isCompleteLevel1);
    }

    GameOnHeadlessWorld next(data);
    ASSERT_EQ(next.runner->Start(0, 2), StartOutcome::Started);
    EXPECT_EQ(next.ui->level(), 0);
    EXPECT_FALSE(PlayerView::Shown(next.ui->imgArrowSelectArcher.Get()));
    EXPECT_FALSE(PlayerView::Shown(next.ui->listLockImage[1].Get()));
}

// A person who taps where each hint points finishes the tutorial, at every window shape from 4:3 to
// 21:9 and however a finger lands about the tip; the tutorial is then saved, and the battle is won
// with no hint left on the screen. (In a square window the training camera's start pose leaves the
// tower outside the view, so the hand there points off the screen.)
TEST(TrainingLevel, APlayerWhoTapsWhereTheHintsPointFinishesTheTutorialFromFourThirdsToTwentyOneNinths)
{
    struct Case {
        const char* name;
        int width, height;
        Vector2 offset;   // canvas units from the tip
    };
    const Case cases[] = {
        {"16:9, on the tip", 1280, 720, {0, 0}},
        {"16:9, a little right", 1280, 720, {8, 0}},
        {"16:9, a little left", 1280, 720, {-8, 0}},
        {"16:9, a little above", 1280, 720, {0, 8}},
        {"16:9, a little below", 1280, 720, {0, -8}},
        {"4:3", 1024, 768, {0, 0}},
        {"20:9", 2400, 1080, {0, 0}},
        {"21:9", 2520, 1080, {0, 0}},
    };
    const std::filesystem::path data = test::ScratchFolder() / "data";
    GameOnHeadlessWorld game(data);
    CanvasUI& ui = *game.ui;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game.world.screen.SetSize(c.width, c.height);
        if (&c != cases) {
            ASSERT_TRUE(game.runner->ReturnToMenu());
        }
        ui.gameData.isCompleteLevel1 = false;   // a new player each time
        ASSERT_EQ(game.runner->Start(-1, 1), StartOutcome::Started);
        ASSERT_TRUE(PlayerView::Shown(ui.imgArrowSelectArcher.Get()));

        HintFollower follower(c.offset);
        const double start = game.world.clock.Now();
        int steps = 0;   // hints seen, one after the other
        const GameObject* last = nullptr;
        while (!ui.gameData.isCompleteLevel1) {
            ASSERT_LT(game.world.clock.Now() - start, 60) << "stuck after " << steps << " hints";
            for (const GameObject* hint : {&ui.imgArrowSelectArcher->gameObject(), &ui.imgHandClickArcher->gameObject(),
                                           &ui.imgArrowSelectSword->gameObject(), &ui.imgHandClickSword->gameObject()}) {
                if (hint->ActiveInHierarchy() && hint != last) {
                    last = hint;
                    ++steps;
                }
            }
            ExpectCaptionsWith(ui);
            game.runner->Frame(&follower, game.world.clock.Now() - start);
        }
        EXPECT_EQ(steps, 4);
        EXPECT_TRUE(Saved(data).isCompleteLevel1);
        EXPECT_EQ(ui.listWarrior.size(), 2u) << "one archer on the tower and one swordsman before the gate";
        game.runner->Frame();
        ExpectCaptionsWith(ui);
    }

    // The last battle played on to its end: won, and no hint is left to point at the result.
    sim::BasicPlayer basic;
    basic.BeginBattle(game.runner->View());
    const sim::BattleReport report = game.runner->Play(basic, {});
    EXPECT_EQ(report.result, "Win");
    for (const Component* hint : std::initializer_list<const Component*>{
             ui.imgArrowSelectArcher.Get(), ui.imgHandClickArcher.Get(), ui.imgArrowSelectSword.Get(),
             ui.imgHandClickSword.Get()}) {
        EXPECT_FALSE(PlayerView::Shown(hint)) << hint->gameObject().name;
    }
    ExpectCaptionsWith(ui);
}

} // namespace
} // namespace gw::testing
