/*
 * Holds the placement preview to the battle it describes: what it shows under the pointer has to
 * match what a tap there then does. PreviewField adds a PlacementPreview and its text box to the
 * battle screen, begins level 0 and leaves on the one stage camera in use. A test picks a kind
 * with Select if it needs one, sets the gold, moves the pointer, and then reads Showing, Line or
 * the figure in the scene.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/canvas/Image.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/Text.h"
#include "platform/scene3d/Camera.h"
#include "platform/scene3d/Material.h"
#include "platform/scene3d/MeshRenderer.h"
#include "powers/PlacementPreview.h"
#include "powers/PlacementScene.h"
#include "units/Warrior.h"

using namespace gw;
using namespace gw::testing;

namespace {

// Surface points of the markers of stage 0 (see PlacementScene.h).
constexpr Vector3 MeadowPoint{-20, 0, 10};
// These are world points on the surfaces themselves, so y is the height there; OnScreen turns them
// into the pixel to aim at.
constexpr Vector3 UnderTowerPoint{12, 0.1f, 6};
constexpr Vector3 WestTowerTop{-10, 8.5f, 0};
constexpr Vector3 GateTop{0, 6, 0};
constexpr Vector3 TerrainTop{25, 1, 20};
constexpr Vector3 RockTop{-25, 1, 20};
constexpr Vector3 BoulderTop{25, 1, 35};
// Already in pixels, unlike the points above, as there is no surface to aim at.
constexpr Vector2 Sky{1200, 715};

// The values also index Cost, the panels in Select and listFirstWarrior, so the order has to stay
// the same in all of them.
enum Kind { Heavy, Archer, Cavalry, Elf };
constexpr int Cost[] = {100, 120, 150, 160};

// The battle fixture with the preview on its battle screen, its line in a box.
struct PreviewField : PlacementScene {
    PreviewField()
    {
        GameObject& holder = scene.CreateObject("placementPreview", ui->pnlGame.Get());
        preview = &holder.AddComponent<PlacementPreview>();
        preview->canvasUI = *ui;
        GameObject& box = scene.CreateObject("reasonBox", &holder);
        // With its pivot on the left edge at half height, the box reaches 300 pixels to the right
        // of where it is placed. The clearance test at the end relies on this.
        box.AddComponent<RectTransform>().SetLayout({0, 0}, {0, 0}, {0, 0.5f}, {300, 40});
        preview->box = box.AddComponent<Image>();
        // Box and text let the pointer through; otherwise the preview's own line could cover the
        // field under the pointer and count as a control there.
        preview->box->raycastTarget = false;
        GameObject& line = scene.CreateObject("line", &box);
        line.AddComponent<RectTransform>().SetLayout({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
        preview->reason = line.AddComponent<Text>();
        preview->reason->raycastTarget = false;
        Begin(0);
        // The fixture leaves every stage camera on; the game shows the battle's own.
        for (const Ref<Camera>& camera : ui->cameras) {
            if (camera.Get() != ui->GetCamera()) camera->SetEnabled(false);
        }
    }

    void Select(Kind kind)
    {
        const Ref<GameObject>* panels[] = {&ui->btHeavyPanel, &ui->btArrowPanel, &ui->btCavalryPanel, &ui->btElfPanel};
        Tap(MiddleOf((*panels[kind])->transform()));
    }
    // A mouse resting over the screen point.
    void Hover(Vector2 screenPoint)
    {
        input.SetPointerHovers(true);
        Move(screenPoint);
    }
    std::string Line() const
    {
        // Text left in a hidden box does not count, so an empty string means that no line can be
        // seen.
        return preview->box->gameObject().ActiveInHierarchy() ? preview->reason->text : std::string();
    }

    PlacementPreview* preview = nullptr;
};

} // namespace

// Runs 4 kinds × 8 spots × 2 amounts of gold, 64 battles, and compares the preview with the
// outcome instead of a table. A change to the placement rules needs no change here as long as both
// follow it.
TEST(PlacementPreview, ItsVerdictIsWhatAReleaseThereDoes)
{
    struct Spot {
        const char* name;
        // A function, since the pixel depends on the camera of the battle built for that round.
        Vector2 (*point)(const PreviewField&);
    };
    const Spot spots[] = {
        {"the meadow", [](const PreviewField& f) { return f.OnScreen(MeadowPoint); }},
        {"a noArcher patch", [](const PreviewField& f) { return f.OnScreen(UnderTowerPoint); }},
        {"a tower spot", [](const PreviewField& f) { return f.OnScreen(WestTowerTop); }},
        {"the gate", [](const PreviewField& f) { return f.OnScreen(GateTop); }},
        {"the terrain", [](const PreviewField& f) { return f.OnScreen(TerrainTop); }},
        {"a block without a behaviour", [](const PreviewField& f) { return f.OnScreen(RockTop); }},
        {"a behaviour that is no marker", [](const PreviewField& f) { return f.OnScreen(BoulderTop); }},
        {"the sky", [](const PreviewField&) { return Sky; }},
    };
    for (Kind kind : {Heavy, Archer, Cavalry, Elf}) {
        for (const Spot& spot : spots) {
            // Enough for any of the kinds, then one coin short of the price.
            for (int gold : {1000, Cost[kind] - 1}) {
                SCOPED_TRACE(std::to_string(kind) + " on " + spot.name + " with " + std::to_string(gold) + " gold");
                PreviewField f;
                f.Select(kind);
                f.ui->gold = gold;
                const Vector2 point = spot.point(f);
                f.Hover(point);
                // Read before the tap, which may place a unit and so change what the preview
                // shows.
                const std::optional<PlacementPreview::Shown> shown = f.preview->Showing();

                f.Tap(point);
                const bool placed = f.ui->listWarrior.size() == 1;
                const bool refused = f.RefusalPlaying();
                // When nothing is shown, both left-hand sides are false, so the tap must neither
                // place a unit nor play the refusal.
                EXPECT_EQ(shown && shown->Places(), placed);
                EXPECT_EQ(shown && shown->spot.marker && !shown->Places(), refused);
                // Red without a marker: ground where a tap does nothing at all.
                if (shown && !shown->spot.marker) {
                    EXPECT_FALSE(placed || refused);
                }
            }
        }
    }
}

TEST(PlacementPreview, ItSaysWhyATapWouldBeRefused)
{
    // The amounts sit on the edge: 100 gold buys the heavy warrior and 99 does not. Where place
    // and gold both fail, the line names the place, as for the elf on the gate with no gold.
    struct Case {
        const char* name;
        Kind kind;
        Vector3 point;
        int gold;
        const char* line;
        bool places;
    };
    const Case cases[] = {
        {"heavy on the meadow", Heavy, MeadowPoint, 100, "Heavy warrior, 100 gold", true},
        {"archer on a tower", Archer, WestTowerTop, 120, "Archer, 120 gold", true},
        {"heavy one coin short", Heavy, MeadowPoint, 99, "Needs 100 gold", false},
        {"archer short on the gate", Archer, GateTop, 119, "Needs 120 gold", false},
        {"cavalry on a tower", Cavalry, WestTowerTop, 1000, "Archers stand on the towers and the gate", false},
        {"elf on the gate, short too", Elf, GateTop, 0, "Archers stand on the towers and the gate", false},
        {"archer on a noArcher patch", Archer, UnderTowerPoint, 1000, "Only melee here", false},
        {"heavy on the terrain", Heavy, TerrainTop, 1000, "No unit can stand here", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PreviewField f;
        f.Select(c.kind);
        f.ui->gold = c.gold;
        f.Hover(f.OnScreen(c.point));
        // Showing is dereferenced next, so a missing preview has to end the test here.
        ASSERT_TRUE(f.preview->Showing());
        EXPECT_EQ(f.preview->Showing()->Places(), c.places);
        EXPECT_EQ(f.Line(), c.line);
        EXPECT_EQ(f.preview->reason->color.g > f.preview->reason->color.r, c.places) << "green places, red refuses";
    }
}

TEST(PlacementPreview, AFigureOfTheSelectedKindStandsWhereTheTapWouldPlaceIt)
{
    PreviewField f;
    // A visible part on the cavalry's template, below a hidden one that the figure leaves out.
    GameObject& templateObject = f.ui->listFirstWarrior[Cavalry]->gameObject();
    GameObject& body = f.scene.CreateObject("body", &templateObject);
    // The body sits 1 above the template's origin, so its copy is looked for at (-20, 1, 10): the
    // figure keeps the offsets of its parts.
    body.transform().SetLocalPosition({0, 1, 0});
    auto opaque = std::make_shared<Material>();
    body.AddComponent<MeshRenderer>().materials = {opaque};
    f.scene.CreateObject("hiddenPart", &templateObject).SetActive(false);

    f.Select(Cavalry);
    f.Hover(f.OnScreen(MeadowPoint));
    GameObject* figure = nullptr;
    // The figure is a root object with the kind in its name; the check for active passes over one
    // that is hidden.
    for (GameObject* root : f.scene.Roots()) {
        if (root->name == "placementFigure_Cavalry" && root->ActiveSelf()) figure = root;
    }
    ASSERT_NE(figure, nullptr);
    EXPECT_NEAR((figure->transform().Position() - MeadowPoint).Magnitude(), 0, 1e-3f);
    // The one child is the visible body; a copied hiddenPart would make it two.
    ASSERT_EQ(figure->ChildCount(), 1u);
    const MeshRenderer* part = figure->Child(0)->GetComponent<MeshRenderer>();
    ASSERT_NE(part, nullptr);
    EXPECT_NEAR((part->transform().Position() - (MeadowPoint + Vector3{0, 1, 0})).Magnitude(), 0, 1e-3f);
    EXPECT_TRUE(part->materials.at(0)->transparent);
    EXPECT_GT(part->materials[0]->baseColor.g, part->materials[0]->baseColor.r) << "green where it places";
    EXPECT_FALSE(opaque->transparent) << "the template's own material is left alone";

    // Nothing left standing once the pointer leaves the field.
    f.Hover(Sky);
    // The figure is switched off, not destroyed, so the pointer found earlier can still be read.
    EXPECT_FALSE(figure->ActiveSelf());
    EXPECT_EQ(f.Line(), "");
}

TEST(PlacementPreview, ItShowsOnlyWhileThePointerIsOverTheFieldInABattle)
{
    // No case selects a kind, so the preview has to work with the selection a battle begins with.
    // For a finger, the start of the press decides: dragged from the gate to the meadow it shows,
    // dragged from the joystick to the same point it does not.
    struct Case {
        const char* name;
        void (*act)(PreviewField&);
        bool shown;
    };
    const Case cases[] = {
        {"a mouse over the field", [](PreviewField& f) { f.Hover(f.OnScreen(MeadowPoint)); }, true},
        {"a mouse over a unit button",
         [](PreviewField& f) { f.Hover(PlacementScene::MiddleOf(f.ui->btCavalryPanel->transform())); }, false},
        {"a finger held after pressing on the field",
         [](PreviewField& f) {
             f.input.SetPointerHovers(false);
             f.Press(f.OnScreen(GateTop));
             f.Move(f.OnScreen(MeadowPoint));
         },
         true},
        {"a finger held after pressing on the joystick",
         [](PreviewField& f) {
             f.input.SetPointerHovers(false);
             f.Press(PlacementScene::MiddleOf(*f.joystick));
             f.Move(f.OnScreen(MeadowPoint));
         },
         false},
        {"a finger lifted",
         [](PreviewField& f) {
             f.input.SetPointerHovers(false);
             f.Tap(f.OnScreen(UnderTowerPoint));
             f.Frame();
         },
         false},
        {"a battle that is over",
         [](PreviewField& f) {
             // Set before the pointer moves, so the preview meets a pointer over the field with
             // the battle already over.
             f.ui->result = EResult::Win;
             f.Hover(f.OnScreen(MeadowPoint));
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PreviewField f;
        c.act(f);
        EXPECT_EQ(f.preview->Showing().has_value(), c.shown);
        EXPECT_EQ(!f.Line().empty(), c.shown);
    }
}

TEST(PlacementPreview, ItsLineIsLiftedAboveAControlItWouldPassBehind)
{
    // The control covers 100 pixels either side of its centre and 30 above and below. Measured
    // from the foot, at (150, 0) it spans x 50 to 250 and y -30 to 30, across the line. At (150,
    // -60) its top is at -30, under the line; at (-250, 0) it ends at x -150, left of where the
    // line starts.
    struct Case {
        const char* name;
        Vector2 controlOffset;   // of the control's centre from the figure's foot, in pixels
        bool lifted;
    };
    const Case cases[] = {
        {"a bar right of the foot, across the line", {150, 0}, true},
        {"a bar just below the line", {150, -60}, false},
        {"a bar left of the foot, where the line is not", {-250, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PreviewField f;
        const Vector2 foot = f.OnScreen(MeadowPoint);
        // No graphic: the pointer over it is still over the field.
        GameObject& bar = f.scene.CreateObject("bar", f.ui->pnlGame.Get());
        auto& rect = bar.AddComponent<RectTransform>();
        rect.SetLayout({0, 0}, {0, 0}, {0.5f, 0.5f}, {200, 60});
        bar.transform().SetPosition({foot.x + c.controlOffset.x, foot.y + c.controlOffset.y, 0});
        // Given before the pointer arrives, so the line is placed with the control already known.
        f.preview->keepClearOf = {rect};
        f.Hover(foot);
        ASSERT_FALSE(f.Line().empty());

        const auto line = f.preview->box->gameObject().GetComponent<RectTransform>()->WorldCorners();
        const auto control = rect.WorldCorners();
        // Corner 0 is the lower left, 1 the upper left and 2 the upper right. The rectangles
        // overlap when they do so on both axes; edges that just touch do not count, as the
        // comparisons are strict.
        const bool overlaps = line[0].x < control[2].x && line[2].x > control[0].x && line[0].y < control[1].y &&
                              line[1].y > control[0].y;
        EXPECT_FALSE(overlaps);
        // Left in place, the line's lower edge is no higher than the foot; lifted, the whole line
        // lies above it.
        EXPECT_EQ(line[0].y > foot.y, c.lifted);
    }
}
