#include <gtest/gtest.h>

#include <string>

#include "battle/BattleFixture.h"
#include "battle/LockedLevelNote.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/Text.h"

using namespace gw;
using namespace gw::testing;

namespace {

// The fixture's level menu with the labels the menu prints ("T", then 1 to 13) and the note.
struct MenuWithNote : BattleFixture {
    explicit MenuWithNote(int maxLevel)
    {
        GameObject& holder = scene.CreateObject("levels", &ui->gameObject());
        holder.AddComponent<RectTransform>();
        note = &holder.AddComponent<LockedLevelNote>();
        note->canvasUI = *ui;
        for (int level = -1; level <= 12; ++level) {
            Ref<Button> button = LevelButton(level);
            // Laid out as the menu's two rows of seven.
            const int slot = level + 1;
            auto* rect = button->gameObject().GetComponent<RectTransform>();
            if (!rect) rect = &button->gameObject().AddComponent<RectTransform>();
            rect->SetLayout({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {104, 104});
            rect->SetAnchoredPosition({120.0f * static_cast<float>(slot % 7) - 360, slot < 7 ? 63.0f : -63.0f});
            GameObject& label = scene.CreateObject("label", &button->gameObject());
            label.AddComponent<Text>().text = level == -1 ? "T" : std::to_string(level + 1);
            note->levelButtons.push_back(button);
        }
        GameObject& box = scene.CreateObject("lockedNote", &holder);
        auto& boxRect = box.AddComponent<RectTransform>();
        boxRect.SetLayout({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {260, 40});
        note->note = boxRect;
        note->text = box.AddComponent<Text>();
        Start();
        ui->gameData.maxLevel = maxLevel;
    }
    bool NoteShown() const { return note->note->gameObject().ActiveSelf(); }

    LockedLevelNote* note = nullptr;
};

} // namespace

TEST(LockedLevelNote, NamesTheLevelToWinAsTheMenuLabelsIt)
{
    struct Case {
        int maxLevel;
        int pressed;
        const char* shown;   // empty: no note
    };
    const Case cases[] = {
        {1, 0, "Win level T first"},    // only the training level is open
        {3, 2, "Win level 2 first"},    // level 2 is labelled "3"
        {3, 12, "Win level 12 first"},  // the last button
        {3, 1, ""},                     // open: the battle starts, no note
        {14, 12, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pressed);
        MenuWithNote menu(c.maxLevel);
        menu.ClickLevel(c.pressed);
        EXPECT_EQ(menu.NoteShown(), *c.shown != '\0');
        if (*c.shown) {
            EXPECT_EQ(menu.note->text->text, c.shown);
        }
    }
}

TEST(LockedLevelNote, GoesAfterAMomentAndWhenAnOpenLevelIsPressed)
{
    MenuWithNote menu(3);
    menu.ClickLevel(5);
    ASSERT_TRUE(menu.NoteShown());
    menu.Run(menu.note->showSeconds + 0.25);
    EXPECT_FALSE(menu.NoteShown());

    menu.ClickLevel(5);
    ASSERT_TRUE(menu.NoteShown());
    menu.ClickLevel(0);
    EXPECT_FALSE(menu.NoteShown());
}

TEST(LockedLevelNote, StandsUnderThePressedButton)
{
    MenuWithNote menu(1);
    for (int level : {3, 10}) {
        menu.ClickLevel(level);
        const RectTransform& pressed = *menu.LevelButton(level)->gameObject().GetComponent<RectTransform>();
        const Vector2 at = menu.note->note->AnchoredPosition();
        EXPECT_FLOAT_EQ(at.x, pressed.AnchoredPosition().x);
        // Its top edge just under the button's bottom edge.
        EXPECT_LT(at.y + 20, pressed.AnchoredPosition().y - 52);
        EXPECT_GT(at.y + 20, pressed.AnchoredPosition().y - 52 - 20);
    }
}

TEST(UnitButtons, LookUnavailableWhileTheGoldIsShortOfTheirPrice)
{
    BattleFixture b;
    b.Start();
    b.ui->gameData.maxLevel = 14;
    b.ClickLevel(0);   // 200 gold pays for every kind; each wave brings 50
    const Ref<BTWarrior> byPrice[] = {b.ui->btHeavy, b.ui->btArrow, b.ui->btCavalry, b.ui->btElf};
    for (const Ref<BTWarrior>& button : byPrice) EXPECT_FALSE(button->looksUnavailable);

    b.ui->gold = 0;
    b.Run(4.2);
    ASSERT_EQ(b.ui->gold, 50);
    for (const Ref<BTWarrior>& button : byPrice) EXPECT_TRUE(button->looksUnavailable);
    b.Run(4);
    ASSERT_EQ(b.ui->gold, 100);
    EXPECT_FALSE(b.ui->btHeavy->looksUnavailable);
    EXPECT_TRUE(b.ui->btArrow->looksUnavailable);

    // The press still selects the kind: only the placement refuses, as before.
    b.ui->btCavalry->OnClickUp.Invoke();
    EXPECT_EQ(b.ui->createWarriorIndex, CanvasUI::Cavalry);
}
