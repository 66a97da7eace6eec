/*
 * Plays by weighted chance: once its pause has run out, a turn may press a power button, and
 * otherwise it works on placing a unit. Placing takes two turns, one that presses a unit kind's
 * button and a later one that taps a marker, with tapPending carrying the state between them.
 * Every choice is drawn from the player's own random source, so the order and number of draws are
 * part of what a seed replays. BeginBattle must run before the first Act of each battle, since it
 * clears the selection and the revive left from the last one.
 */
#include "sim/RandomPlayer.h"

#include <charconv>
#include <vector>

#include "battle/CanvasUI.h"
#include "platform/canvas/Button.h"
#include "platform/canvas/Text.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "powers/ArcherTower.h"
#include "powers/BTWarrior.h"
#include "powers/Gate.h"
#include "powers/PlaneFloor.h"
#include "sim/HeadlessWorld.h"
#include "sim/PanelAnswers.h"
#include "sim/PlayerView.h"

namespace gw::sim {

namespace {

// One turn in this many presses a power button that is up, when there is one.
constexpr int PowerOneIn = 4;

// Reads the gold as the label shows it. A hidden label, or text that does not start with a number,
// leaves 0, so that only kinds costing nothing would count as affordable.
int GoldShown(const CanvasUI& ui)
{
    const std::string text = PlayerView::TextShown(ui.txtGold.Get());
    int gold = 0;
    std::from_chars(text.data(), text.data() + text.size(), gold);
    return gold;
}

// A point over a marker: on the top face of its box, or inside its sphere, where a tap from above
// would meet it.
std::optional<Vector3> PointOver(const Behaviour& marker, Random& random)
{
    const Transform& t = marker.transform();
    if (const BoxCollider* box = marker.GetComponent<BoxCollider>()) {
        // The factor 0.45 keeps the point within the inner nine tenths of the face: a box 2 wide
        // gives x from -0.9 to 0.9. The braces evaluate left to right, so x is drawn before z,
        // which a replayed seed relies on.
        const Vector3 local{random.Range(-0.45f, 0.45f) * box->size.x, box->size.y * 0.5f,
                            random.Range(-0.45f, 0.45f) * box->size.z};
        return t.TransformPoint(box->center + local);
    }
    if (const SphereCollider* sphere = marker.GetComponent<SphereCollider>()) {
        const float r = sphere->radius * 0.6f;
        const Vector3 local{random.Range(-r, r), random.Range(0.0f, r), random.Range(-r, r)};
        return t.TransformPoint(sphere->center) + local;
    }
    return std::nullopt;
}

// The order of the three groups matters, because the caller draws an index into this list: another
// order would make the same seed pick other markers.
std::vector<const Behaviour*> Markers(const Scene& scene)
{
    std::vector<const Behaviour*> markers;
    for (const ArcherTower* tower : scene.FindObjectsOfType<ArcherTower>()) markers.push_back(tower);
    for (const Gate* gate : scene.FindObjectsOfType<Gate>()) markers.push_back(gate);
    for (const PlaneFloor* patch : scene.FindObjectsOfType<PlaneFloor>()) markers.push_back(patch);
    return markers;
}

} // namespace

RandomPlayer::RandomPlayer(std::uint64_t seed, bool powers) : random(seed), firesPowers(powers) {}

void RandomPlayer::BeginBattle(PlayerView& /*view*/)
{
    nextActionSeconds = random.Range(MinPauseSeconds, MaxPauseSeconds);
    selected = -1;
    tapPending = false;
    reviveTried = false;
}

void RandomPlayer::Act(PlayerView& view, double battleSeconds)
{
    // Panels and videos are answered at once; the field waits for the next random moment.
    if (AnswerCoveringPanels(view, reviveTried)) return;
    if (battleSeconds < nextActionSeconds) return;
    // The draw gives 0 to 3, so one turn in four tries a power, and Place runs when that presses
    // nothing. The draw comes before the check for powers, so with or without them a seed draws
    // the same numbers until the first power press.
    const bool acted = (random.Range(0, PowerOneIn) == 0 && FirePower(view)) || Place(view);
    // A selection is followed by its tap soon after, as a person's hand would.
    const float pause = acted && tapPending ? MinPauseSeconds : random.Range(MinPauseSeconds, MaxPauseSeconds);
    nextActionSeconds = battleSeconds + pause;
}

bool RandomPlayer::FirePower(PlayerView& view)
{
    if (!firesPowers) return false;
    const CanvasUI& ui = view.Ui();
    std::vector<const Button*> up;
    // A button reference may be null here, since CanPress takes null as not pressable.
    for (const Button* power : {ui.btHorn.Get(), ui.btFire.Get(), ui.btRocks.Get(), ui.btWaterFall.Get(),
                                ui.btArcher.Get(), ui.btElfArcher.Get()}) {
        if (view.CanPress(power)) up.push_back(power);
    }
    if (up.empty()) return false;
    return view.Press(up[static_cast<std::size_t>(random.Range(0, static_cast<int>(up.size())))]);
}

bool RandomPlayer::Place(PlayerView& view)
{
    // Returning before tapPending is read keeps the pending tap for a later turn when another
    // camera is on screen.
    if (!view.ShowsBattleView()) return false;
    if (tapPending) {
        tapPending = false;
        return TapRandomMarker(view);
    }
    const CanvasUI& ui = view.Ui();
    const int gold = GoldShown(ui);
    std::vector<int> affordable;
    for (int kind = 0; kind < CanvasUI::UnitKindCount; ++kind) {
        if (CanvasUI::GoldCost[static_cast<std::size_t>(kind)] <= gold && view.CanPress(ui.KindButton(kind))) {
            affordable.push_back(kind);
        }
    }
    if (affordable.empty()) return false;
    const int kind = affordable[static_cast<std::size_t>(random.Range(0, static_cast<int>(affordable.size())))];
    // The kind pressed last is taken to be still selected, so its button is not pressed again and
    // the field is tapped in this same turn.
    if (kind == selected) return TapRandomMarker(view);
    if (!view.Press(ui.KindButton(kind))) return false;
    selected = kind;
    tapPending = true;
    return true;
}

bool RandomPlayer::TapRandomMarker(PlayerView& view)
{
    const std::vector<const Behaviour*> markers = Markers(view.Ui().scene());
    if (markers.empty()) return false;
    const Behaviour& marker = *markers[static_cast<std::size_t>(random.Range(0, static_cast<int>(markers.size())))];
    for (int tried = 0; tried < PointsTried; ++tried) {
        const std::optional<Vector3> point = PointOver(marker, random);
        if (!point) return false;
        const std::optional<Vector2> screen = view.ScreenPointOf(*point);
        // The point must lead back to the chosen marker. One that is off screen, under a button or
        // behind another object costs one of the tries, and its draws are spent all the same.
        if (!screen || view.FieldMarkerAt(*screen) != &marker) continue;
        view.Tap(*screen);
        return true;
    }
    return false;
}

} // namespace gw::sim
