/*
 * Plays a battle by tapping, trying its possible actions in a fixed order each turn and pausing
 * after the first that uses a tap. Purchases rest on a survey that turns towers, gates and ground
 * patches into screen points known to hit them, kept until the camera moves and then rebuilt
 * whole. Buy weighs that survey against the current rosters to choose between an archer for a post
 * and a warrior for the ground. Placing a unit of a kind not yet selected takes two turns, one for
 * its button and one for the field, with the choice made afresh in between.
 */
#include "sim/BasicPlayer.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "battle/CanvasUI.h"
#include "platform/canvas/Button.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/Text.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene3d/Camera.h"
#include "powers/ArcherTower.h"
#include "powers/BTWarrior.h"
#include "powers/Gate.h"
#include "powers/HandClick.h"
#include "powers/PlaneFloor.h"
#include "sim/GroundReach.h"
#include "sim/HeadlessWorld.h"
#include "sim/PanelAnswers.h"
#include "sim/PlayerView.h"
#include "units/EnemyWarrior.h"
#include "units/Warrior.h"

namespace gw::sim {

namespace {

// Gold from which the ground gets cavalry rather than heavy swordsmen.
constexpr int CavalryFromGold = 400;

// Parses the digits at the start of the label. Text that is empty or does not start with a number
// leaves the result at 0, so a turn without a readable label counts as having no gold.
int GoldShown(const CanvasUI& ui)
{
    const std::string text = PlayerView::TextShown(ui.txtGold.Get());
    int gold = 0;
    std::from_chars(text.data(), text.data() + text.size(), gold);
    return gold;
}

// The kind indexes the price table directly, so it must be one of CanvasUI's unit kinds.
int Price(int kind)
{
    return CanvasUI::GoldCost[static_cast<std::size_t>(kind)];
}

} // namespace

void BasicPlayer::BeginBattle(PlayerView& view)
{
    nextActionSeconds = 0;
    selected.reset();
    reviveTried = false;
    // Forgetting the camera forces a fresh survey even if the new battle's camera has the same
    // address and pose as the last one. If the battle view is not up yet, SurveyField does nothing
    // and the first Buy that sees it does the survey.
    surveyedCamera = nullptr;
    nextGround = 0;
    SurveyField(view);
}

void BasicPlayer::Act(PlayerView& view, double battleSeconds)
{
    // A video holds the game's clock, so its close cannot wait for the next turn to come round.
    if (view.World().ads.overlay.IsOpen()) {
        AnswerCoveringPanels(view, reviveTried);
        return;
    }
    if (battleSeconds < nextActionSeconds) return;
    // The order is the priority: panels, hints, powers, purchases, and a success stops the rest.
    // The pause starts only when a tap was used, so an action at 10.0 s allows the next from 10.2
    // s, while an idle turn is tried again on the next call.
    if (AnswerCoveringPanels(view, reviveTried) || FollowTutorial(view) || FirePowers(view) || Buy(view)) {
        nextActionSeconds = battleSeconds + ActionSeconds;
    }
}

bool BasicPlayer::FollowTutorial(PlayerView& view)
{
    CanvasUI& ui = view.Ui();
    // The arrows point at a unit button, the hands at the place to tap.
    if (PlayerView::Shown(ui.imgArrowSelectArcher.Get()) && view.Press(ui.btArrow.Get())) {
        // Recording the kind here lets a later PlaceOn tap the field without pressing the same
        // button again.
        selected = CanvasUI::Archer;
        return true;
    }
    if (PlayerView::Shown(ui.imgArrowSelectSword.Get()) && view.Press(ui.btHeavy.Get())) {
        selected = CanvasUI::Heavy;
        return true;
    }
    for (const HandClick* hand : {ui.imgHandClickArcher.Get(), ui.imgHandClickSword.Get()}) {
        if (!PlayerView::Shown(hand)) continue;
        const Vector3 p = hand->transform().Position();
        // The hand's own x and y serve directly as the screen point to tap.
        view.Tap({p.x, p.y});
        return true;
    }
    return false;
}

bool BasicPlayer::FirePowers(PlayerView& view)
{
    if (!firesPowers) return false;
    const CanvasUI& ui = view.Ui();
    for (const Button* power : {ui.btHorn.Get(), ui.btFire.Get(), ui.btRocks.Get(), ui.btWaterFall.Get(),
                                ui.btArcher.Get(), ui.btElfArcher.Get()}) {
        // One power a turn: with several up at once, the earliest in the list goes first and the
        // others wait for later turns.
        if (view.Press(power)) return true;
    }
    return false;
}

bool BasicPlayer::Buy(PlayerView& view)
{
    if (!view.ShowsBattleView()) return false;
    // This must come before any pointer into posts or ground is taken, because a new survey
    // rebuilds both lists. It costs little while the camera stands still.
    SurveyField(view);
    const CanvasUI& ui = view.Ui();
    const int gold = GoldShown(ui);

    // What stands where: archers up on the towers and the gate, warriors on the ground.
    archersNow.clear();
    for (const Ref<Warrior>& unit : ui.listWarrior) {
        const Warrior* w = unit.Get();
        if (w && w->IsArcher()) archersNow.push_back(w->transform().Position());
    }
    // A post is full once as many archers as it holds are counted on it: the rest need no look.
    const auto full = [&](const Post& post) {
        int held = 0;
        for (const Vector3& archer : archersNow) {
            if (held >= post.capacity) break;
            if (post.Holds(archer)) ++held;
        }
        return held >= post.capacity;
    };
    // The first post in survey order with room left; it stays null when all are full or the survey
    // found none.
    const Post* freePost = nullptr;
    for (const Post& post : posts) {
        if (!full(post)) {
            freePost = &post;
            break;
        }
    }
    int melee = 0;
    for (const Ref<Warrior>& unit : ui.listWarrior) {
        if (unit && !unit->IsArcher()) ++melee;
    }

    // Archers hold the walls from the start. Warriors on the ground run at the nearest orc
    // wherever it is: sent out early they would fight far from the archers, so they wait until
    // orcs come within the walls' reach, and then they come first whenever none stands guard.
    const bool orcsClose = OrcsNear(view, ClosingMeters);
    // With orcs close and no melee unit standing, the ground comes before a free post. With one
    // melee unit standing, the free post comes first again, and once all posts are full the gold
    // goes to the ground.
    const bool guardWanted = orcsClose && (melee == 0 || !freePost);
    if (freePost && !guardWanted) {
        // Too little gold for an archer ends the turn here instead of falling through to the
        // ground, so the post keeps its claim on the gold.
        if (gold < Price(CanvasUI::Archer)) return false;
        return PlaceOn(view, CanvasUI::Archer, RoomiestTap(view, *freePost));
    }
    if (!orcsClose) return false;
    const int kind = gold >= CavalryFromGold ? CanvasUI::Cavalry : CanvasUI::Heavy;
    if (gold < Price(kind)) return false;
    const Spot* spot = FreeGround(view);
    return spot && PlaceOn(view, kind, *spot);
}

// True means a tap was spent, not that a unit was placed. When the kind has to be selected first,
// the spot goes unused this turn and Buy chooses again on the next one.
bool BasicPlayer::PlaceOn(PlayerView& view, int kind, const Spot& spot)
{
    // An empty selection differs from every kind, so the first purchase of a battle presses the
    // button unless a hint has already selected that kind.
    if (selected != kind) {
        if (!view.Press(view.Ui().KindButton(kind))) return false;
        selected = kind;
        return true;
    }
    // A button that came up since the survey (a power, the video offer) may cover the spot now.
    if (!view.ReachesField(spot.screen)) return false;
    view.Tap(spot.screen);
    return true;
}

bool BasicPlayer::OrcsNear(const PlayerView& view, float meters) const
{
    const Gate* gate = view.Ui().GetGate();
    // Without a gate there is nothing to measure from, so orcs count as close and warriors are not
    // held back.
    if (!gate) return true;
    const Vector3 at = gate->transform().Position();
    for (const Ref<EnemyWarrior>& orc : view.Ui().listEnemyWarrior) {
        if (orc && WithinHorizontally(orc->transform().Position(), at, meters)) return true;
    }
    return false;
}

bool BasicPlayer::Post::Holds(Vector3 archer) const
{
    // The height test keeps units standing on the ground beneath a post from counting as its
    // archers.
    return archer.y >= minHeightMeters && WithinHorizontally(archer, centre, radiusMeters);
}

// Picks the reachable tap whose nearest archer is farthest away: with taps at 0 and 3 along a line
// and an archer at 1, the distances are 1 and 2, so the second wins. On an empty post all
// reachable taps tie at 1e9 and the first is kept. If none is reachable the first is returned, and
// PlaceOn's own check then declines it. The post must have at least one tap, and the result is
// valid only until the next survey.
const BasicPlayer::Spot& BasicPlayer::RoomiestTap(const PlayerView& view, const Post& post) const
{
    const Spot* best = &post.taps.front();
    float bestRoom = -1;
    for (const Spot& tap : post.taps) {
        if (!view.ReachesField(tap.screen)) continue;
        float room = 1e9f;
        for (const Vector3& archer : archersNow) {
            if (post.Holds(archer)) room = std::min(room, HorizontalDistance(archer, tap.world));
        }
        if (room > bestRoom) {
            bestRoom = room;
            best = &tap;
        }
    }
    return *best;
}

const BasicPlayer::Spot* BasicPlayer::FreeGround(const PlayerView& view)
{
    const std::vector<Spot>& spots = ground;
    if (spots.empty()) return nullptr;
    // Round the best places, skipping one a warrior still stands on.
    for (std::size_t tried = 0; tried < spots.size(); ++tried) {
        const Spot& spot = spots[(nextGround + tried) % spots.size()];
        bool taken = false;
        for (const Ref<Warrior>& unit : view.Ui().listWarrior) {
            // The whole roster is checked, so an archer standing here blocks the spot too.
            if (unit && WithinHorizontally(unit->transform().Position(), spot.world, 1.5f, false)) taken = true;
        }
        if (taken || !view.ReachesField(spot.screen)) continue;
        // The next search starts just past this spot and wraps: choosing index 4 of 5 sets it to
        // 0. It moves on even when PlaceOn spends the turn on the unit's button.
        nextGround = (nextGround + tried + 1) % spots.size();
        return &spot;
    }
    return nullptr;
}

void BasicPlayer::SurveyField(PlayerView& view)
{
    const Camera* camera = view.World().screen.CurrentCamera();
    // TakeNewView has to be tested last because it stores the pose. Called while the battle view
    // is hidden, it would mark that pose as surveyed with no posts found for it.
    if (!camera || !view.ShowsBattleView() || !TakeNewView(*camera)) return;
    posts.clear();
    ground.clear();
    nextGround = 0;
    // Towers first, then the gate: archers fill the posts in that order.
    SurveyTowers(view);
    SurveyGates(view);
    // The ground, best places first.
    SurveyGround(view);
    RankGround(view);
}

bool BasicPlayer::TakeNewView(const Camera& camera)
{
    const Transform& pose = camera.transform();
    // The comparison is with the pose of the last survey, not of the last call, so slow drift adds
    // up: steps of 0.004 in one direction trigger a survey on the third, at 0.012.
    if (&camera == surveyedCamera && Vector3::Distance(pose.Position(), surveyedPosition) < 0.01f &&
        Vector3::Distance(pose.Forward(), surveyedForward) < 1e-4f) {
        return false;
    }
    surveyedCamera = &camera;
    surveyedPosition = pose.Position();
    surveyedForward = pose.Forward();
    return true;
}

std::vector<BasicPlayer::Spot> BasicPlayer::TapsOn(const PlayerView& view, const Behaviour& marker,
                                                   const std::vector<Vector3>& points)
{
    std::vector<Spot> taps;
    for (const Vector3& p : points) {
        const std::optional<Vector2> screen = view.ScreenPointOf(p);
        if (!screen) continue;
        const std::optional<PlayerView::FieldHit> hit = view.FieldAt(*screen);
        // Comparing the marker's address drops points where something else is met first. The
        // stored world point is where the tap lands, which may differ from the point aimed at.
        if (hit && hit->marker == &marker) taps.push_back({*screen, hit->point});
    }
    return taps;
}

void BasicPlayer::SurveyTowers(const PlayerView& view)
{
    for (const ArcherTower* tower : view.Ui().scene().FindObjectsOfType<ArcherTower>()) {
        const SphereCollider* sphere = tower->GetComponent<SphereCollider>();
        const Vector3 centre = tower->transform().TransformPoint(sphere ? sphere->center : Vector3{});
        // Staying at 0.6 of the radius keeps the offsets inside the sphere: a radius of 2 gives
        // 1.2.
        const float r = sphere ? sphere->radius * 0.6f : 1;
        std::vector<Vector3> points;
        for (const Vector3 offset : {Vector3{0, 0, 0}, Vector3{r, 0, 0}, Vector3{-r, 0, 0}, Vector3{0, 0, r},
                                     Vector3{0, 0, -r}, Vector3{0, r, 0}}) {
            points.push_back(centre + offset);
        }
        // A tower centred at height 12 counts archers from height 7 up, within 3.5 of its centre
        // horizontally.
        Post post{centre, 3.5f, centre.y - 5, ArchersPerTower, TapsOn(view, *tower, points)};
        // Posts without a tap are dropped, which is what lets RoomiestTap take the first one
        // unconditionally.
        if (!post.taps.empty()) posts.push_back(std::move(post));
    }
}

void BasicPlayer::SurveyGates(const PlayerView& view)
{
    for (const Gate* gate : view.Ui().scene().FindObjectsOfType<Gate>()) {
        const BoxCollider* box = gate->GetComponent<BoxCollider>();
        if (!box) continue;
        const Transform& t = gate->transform();
        std::vector<Vector3> points;
        // Nine points on the top face of the box, as fractions of its size. Zero comes first in
        // both loops, so the middle is the preferred tap while the gate is empty.
        for (const float u : {0.0f, -0.3f, 0.3f}) {
            for (const float v : {0.0f, -0.25f, 0.25f}) {
                points.push_back(t.TransformPoint(box->center + Vector3{u * box->size.x, box->size.y * 0.5f, v * box->size.z}));
            }
        }
        const Vector3 centre = t.TransformPoint(box->center);
        Post post{centre, 6, centre.y - 4, ArchersOnGate, TapsOn(view, *gate, points)};
        if (!post.taps.empty()) posts.push_back(std::move(post));
    }
}

void BasicPlayer::SurveyGround(const PlayerView& view)
{
    // A grid over the top of each patch.
    for (const PlaneFloor* patch : view.Ui().scene().FindObjectsOfType<PlaneFloor>()) {
        const BoxCollider* box = patch->GetComponent<BoxCollider>();
        if (!box) continue;
        const Transform& t = patch->transform();
        std::vector<Vector3> points;
        // Fifteen points a patch, kept off the edges: a box 10 wide is sampled at -4, -2, 0, 2 and
        // 4 from its centre.
        for (const float u : {-0.4f, -0.2f, 0.0f, 0.2f, 0.4f}) {
            for (const float v : {-0.3f, 0.0f, 0.3f}) {
                points.push_back(t.TransformPoint(box->center + Vector3{u * box->size.x, box->size.y * 0.5f, v * box->size.z}));
            }
        }
        for (const Spot& tap : TapsOn(view, *patch, points)) ground.push_back(tap);
    }
}

void BasicPlayer::RankGround(const PlayerView& view)
{
    // Melee warriors go best first where they meet the orcs on the way to the gate: in front of it,
    // about 28 m out.
    const Gate* gate = view.Ui().GetGate();
    const Vector3 gatePosition = gate ? gate->transform().Position() : Vector3{};
    const Vector3 front = gate ? gate->transform().Forward() : Vector3::Forward();
    // Lower is better, and distance along the gate's front counts half as much as distance off its
    // line. A spot 20 ahead and 3 aside scores 3 + 4 = 7, so one 28 ahead and 5 aside goes before
    // it with 5. Height difference counts as aside, since the distance is taken in three
    // dimensions.
    const auto score = [&](const Spot& s) {
        const Vector3 d = s.world - gatePosition;
        const float ahead = Vector3::Dot(d, front);
        const float aside = Vector3::Distance(d, front * ahead);
        return aside + 0.5f * std::fabs(ahead - 28);
    };
    // The stable sort leaves spots with equal scores in survey order, so the ranking is repeatable
    // for the same view.
    std::stable_sort(ground.begin(), ground.end(), [&](const Spot& a, const Spot& b) { return score(a) < score(b); });
}

} // namespace gw::sim
