/*
 * Builds the stage 0 world that placement tests tap on, and turns pointer gestures into frames.
 * The constructor lays out the canvas and puts colliders on the markers before any level runs;
 * Begin then starts the game and opens a level through its button. After that a test turns a world
 * point or a canvas element into pixels and feeds them in as a press, move or release. Each of
 * these runs one frame before it returns, so its effects can be checked at once.
 */
#include "powers/PlacementScene.h"

#include "platform/canvas/Canvas.h"
#include "platform/canvas/RectTransform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "powers/RockWater.h"

namespace gw::testing {

namespace {

RectTransform& Layout(GameObject& object, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 size,
                    Vector2 anchored)
{
    // A RectTransform already on the object is reused, so this works on the fixture's own objects
    // as well as on new ones.
    auto* rect = object.GetComponent<RectTransform>();
    if (!rect) rect = &object.AddComponent<RectTransform>();
    rect->SetLayout(anchorMin, anchorMax, pivot, size);
    rect->SetAnchoredPosition(anchored);
    return *rect;
}

void Fill(GameObject& object)
{
    // With the anchors on opposite corners of the parent, the size is added to the parent's own,
    // so zero gives exactly the parent's rectangle.
    Layout(object, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
}

BoxCollider& Block(GameObject& object, Vector3 centre, Vector3 size)
{
    object.transform().SetPosition(centre);
    auto& box = object.AddComponent<BoxCollider>();
    box.size = size;
    return box;
}

} // namespace

PlacementScene::PlacementScene()
{
    engine.fixedStepSeconds = 0.02;
    BuildCanvas();
    BuildMarkers();
    ui->listCapsuleCameraEndZ[0]->transform().SetLocalPosition({50, 20, 40});
    // Local to the stage's root: 60 here comes out at world x 560.
    ui->listCapsuleCameraEndZ[5]->transform().SetLocalPosition({60, 20, 40});
    ui->cameras[2]->transform().SetRotation(Quaternion::Euler(0, 90, 0));
}

void PlacementScene::BuildCanvas()
{
    GameObject& canvas = ui->gameObject();
    canvas.AddComponent<RectTransform>();
    canvas.AddComponent<Canvas>();

    GameObject& game = *ui->pnlGame.Get();
    Fill(game);
    // Fully transparent, yet still an image, so the panel can take presses without covering the
    // view.
    game.AddComponent<Image>().color = Color(0, 0, 0, 0);

    const Ref<BTWarrior>* units[] = {&ui->btHeavy, &ui->btArrow, &ui->btCavalry, &ui->btElf};
    for (int k = 0; k < 4; ++k) {
        GameObject& button = (*units[k])->gameObject();
        // Anchors and pivot at the lower left make the position the button's corner: for k = 2 it
        // is x 240, 10 pixels after the previous button ends at 230.
        Layout(button, {0, 0}, {0, 0}, {0, 0}, {100, 80}, {20.0f + 110.0f * k, 620});
        Fill(*button.Child(0));   // its highlight panel, the image that takes the press
    }

    GameObject& rateUs = *ui->pnlRateUs.Get();
    Layout(rateUs, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 300}, {0, 0});
    rateUs.AddComponent<Image>();

    GameObject& stick = scene.CreateObject("joystick", &game);
    Layout(stick, {0, 0}, {0, 0}, {0.5f, 0.5f}, {200, 200}, {140, 140});
    stick.AddComponent<Image>();
    joystick = &stick.AddComponent<Joystick>();
    joystick->canvasUI = *ui;
    GameObject& knob = scene.CreateObject("knob", &stick);
    Layout(knob, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {80, 80}, {0, 0});
    joystick->imgMove = knob.AddComponent<Image>();
}

void PlacementScene::BuildMarkers()
{
    GameObject& field = scene.CreateObject("stage0Markers");
    auto marker = [&](const char* name, Vector3 centre, Vector3 size) -> GameObject& {
        GameObject& object = scene.CreateObject(name, &field);
        Block(object, centre, size);
        return object;
    };
    // Half the height below zero, so that the top face lies at y 0.
    meadow = &marker("meadow", {0, -0.5f, 25}, {80, 1, 50}).AddComponent<PlaneFloor>();
    meadow->kod = "Meadow";
    underTower = &marker("underTower", {12, 0, 6}, {6, 0.2f, 6}).AddComponent<PlaneFloor>();
    underTower->kod = "UnderTower";
    underTower->noArcher = true;
    westTower = &marker("westTower", {-10, 8, 0}, {3, 1, 3}).AddComponent<ArcherTower>();
    westTower->kod = "WestTower";
    terrain = &marker("terrain", {25, 0.5f, 20}, {6, 1, 6});
    terrain->AddComponent<TerrainT>();
    rock = &marker("rock", {-25, 0.5f, 20}, {6, 1, 6});
    boulder = &marker("boulder", {25, 0.5f, 35}, {6, 1, 6});
    boulder->AddComponent<RockWater>();
    // Spans x -2..2, y 0..3 and z 18..22, standing on the meadow and enclosing the ground point
    // (0, 0, 20).
    hiddenGate = &marker("hiddenGate", {0, 1.5f, 20}, {4, 3, 4});
    hiddenGate->layer = layers::IgnoreRaycast;
    hiddenGate->AddComponent<Gate>();

    GameObject& gate = ui->gates[0]->gameObject();
    auto& gateBox = gate.AddComponent<BoxCollider>();
    // Relative to the gate object: half of the height 6, which puts the foot of the box at the
    // object's origin.
    gateBox.center = {0, 3, 0};
    gateBox.size = {8, 6, 1};

    // The tutorial's handles, shown with level -1's scenery.
    SphereCollider& towerSpot = *ui->sphereClickHandle.Get();
    // Centred at y 8, the sphere has its top at 9.5.
    towerSpot.radius = 1.5f;
    tutorialTower = &towerSpot.gameObject().AddComponent<ArcherTower>();
    GameObject& tutorialGround = ui->planeFloorClickHandle->gameObject();
    Block(tutorialGround, {-12, 0, 6}, {6, 0.2f, 6});
}

void PlacementScene::Begin(int level)
{
    Start();
    ui->gameData.maxLevel = 14;
    Level(level);
    Frame();
}

void PlacementScene::Level(int level)
{
    const Ref<Button>* buttons[] = {&ui->btLevel_1, &ui->btLevel0, &ui->btLevel1, &ui->btLevel2, &ui->btLevel3,
                                    &ui->btLevel4,  &ui->btLevel5, &ui->btLevel6, &ui->btLevel7, &ui->btLevel8,
                                    &ui->btLevel9,  &ui->btLevel10, &ui->btLevel11, &ui->btLevel12};
    // The table starts at level -1, so level 0 is entry 1. Only -1 to 12 are valid, as the index
    // is not checked.
    Click(*buttons[level + 1]);
}

void PlacementScene::Frame()
{
    // Qualified because this parameterless Frame hides the inherited one, and a plain call with an
    // argument would not compile.
    World::Frame(FrameSeconds);
}

void PlacementScene::Press(Vector2 screenPoint)
{
    input.Press(screenPoint);
    Frame();
}

void PlacementScene::Move(Vector2 screenPoint)
{
    input.MoveTo(screenPoint);
    Frame();
}

void PlacementScene::Release(Vector2 screenPoint)
{
    input.Release(screenPoint);
    Frame();
}

void PlacementScene::Tap(Vector2 screenPoint)
{
    Press(screenPoint);
    Release(screenPoint);
}

Vector2 PlacementScene::OnScreen(Vector3 worldPoint) const
{
    // Depends on the camera in use, so ask again after changing level. The depth in z is dropped.
    const Vector3 p = ui->GetCamera()->WorldToScreenPoint(worldPoint);
    return {p.x, p.y};
}

Vector2 PlacementScene::MiddleOf(const Component& element)
{
    // Corners 0 and 2 are diagonal opposites: a button from (20, 620) to (120, 700) gives (70,
    // 660).
    const auto corners = element.GetComponent<RectTransform>()->WorldCorners();
    return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
}

bool PlacementScene::RefusalPlaying() const
{
    // Both halves count: the clip stays set after the sound ends, and another cue may be playing.
    return ui->audioSourceGame->IsPlaying() && ui->audioSourceGame->clip == ui->clipIncorrect;
}

} // namespace gw::testing
