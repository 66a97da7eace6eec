// The prompts of the game's own scene as a player meets them: which one is on top when several
// are up.
#include <gtest/gtest.h>

#include <string>

#include "battle/CanvasUI.h"
#include "content/StandInContent.h"
#include "platform/canvas/RectTransform.h"
#include "sim/HeadlessWorld.h"
#include "support/ScratchFolder.h"

namespace gw {
namespace {

Vector2 CentreOf(const GameObject& element)
{
    const auto corners = element.GetComponent<RectTransform>()->WorldCorners();
    return {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
}

bool IsOrIsUnder(const GameObject* object, const GameObject& ancestor)
{
    for (; object; object = object->Parent()) {
        if (object == &ancestor) return true;
    }
    return false;
}

// Escape on the level menu opens the quit prompt whatever else the menu has opened; the prompt
// must then be the one the player sees and presses, not a box hidden behind that panel.
TEST(Prompts, TheQuitPromptOpensOverEveryPanelTheLevelMenuCanShow)
{
    const std::filesystem::path folder = gw::test::ScratchFolder("content");
    sim::HeadlessWorld world(folder / "data");
    testing::MakeStandInContent(folder / "content");
    std::string error;
    ASSERT_TRUE(world.Build(folder / "content", error)) << error;
    world.Frame(0);
    CanvasUI* ui = world.scene.FindObjectOfType<CanvasUI>(true);
    ASSERT_NE(ui, nullptr);
    GameObject* quit = ui->pnlMessage.Get();
    ASSERT_NE(quit, nullptr);
    const GameObject* yes = quit->FindChild("box/btYes");
    ASSERT_NE(yes, nullptr);

    for (const char* name : {"pnlTRX", "pnlRateUs", "pnlNewGame", "pnlAd", "pnlLostResult"}) {
        SCOPED_TRACE(name);
        GameObject* panel = world.scene.Find("Canvas")->FindChild(std::string("ui/") + name);
        ASSERT_NE(panel, nullptr);
        panel->SetActive(true);
        world.Frame(0.125);
        world.input.PressKey(Key::Escape);
        world.Frame(0.125);
        world.input.ReleaseKey(Key::Escape);
        ASSERT_TRUE(quit->ActiveInHierarchy()) << "Escape on the level menu did not open the quit prompt";
        const GameObject* hit = world.canvasInput.HitTest(CentreOf(*yes)).object.Get();
        EXPECT_TRUE(IsOrIsUnder(hit, *yes)) << "a press on QUIT reaches " << (hit ? hit->name : "nothing");
        ui->OnClickBtNo();
        panel->SetActive(false);
    }
}

} // namespace
} // namespace gw
