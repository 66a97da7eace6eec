#pragma once
// The player a newcomer would be: follows the training level's hints, keeps archers on the towers
// and the gate as the gold allows, puts melee warriors on the ground once orcs come close to the
// gate (they run at the nearest orc wherever it is, and met near the walls the archers help them),
// presses every power button the moment it appears, and on the lost-result panel revives once
// through the rewarded video when one is offered, then gives up.
//
// It acts by tapping, no faster than a person does (one tap every ActionSeconds of game time), and
// by pressing the full-screen video's close button once the video has played (the front end's
// button, which the headless world does not draw). What it knows it reads straight from the game:
//   - the gold label, the tutorial hints, which buttons and panels are up, and the video overlay;
//   - the tower spots, gates and ground patches from their markers in the scene and the sizes of
//     their colliders, keeping only the points whose tap meets the marker through the view;
//   - the warriors and orcs from the controller's rosters (where they stand, which are archers)
//     and the current stage's gate;
//   - the unit kinds, their prices and buttons from CanvasUI's own table.

#include <optional>
#include <vector>

#include "platform/core/Math.h"
#include "sim/Player.h"

namespace gw {
class Behaviour;
class Camera;
} // namespace gw

namespace gw::sim {

class BasicPlayer final : public Player {
public:
    static constexpr double ActionSeconds = 0.2;
    // How many archers it keeps on each tower spot and on the gate.
    static constexpr int ArchersPerTower = 2;
    static constexpr int ArchersOnGate = 3;
    // How close to the gate orcs come before warriors are put on the ground to meet them.
    static constexpr float ClosingMeters = 20;

    explicit BasicPlayer(bool powers = true) : firesPowers(powers) {}

    std::string Name() const override { return "basic"; }
    void BeginBattle(PlayerView& view) override;
    void Act(PlayerView& view, double battleSeconds) override;
    bool AnswersLostPanel() const override { return true; }

private:
    // A place on the field a tap reaches: its screen point, and where the tap meets the field.
    struct Spot {
        Vector2 screen;
        Vector3 world;
    };
    // A tower spot or the gate: archers stand within `radiusMeters` of `centre`, up there.
    struct Post {
        Vector3 centre;
        float radiusMeters = 0;
        float minHeightMeters = 0;
        int capacity = 0;
        std::vector<Spot> taps;   // points over the post that a tap reaches

        bool Holds(Vector3 archer) const;
    };

    // Each returns true when it used this turn's tap.
    bool FollowTutorial(PlayerView& view);
    bool FirePowers(PlayerView& view);
    bool Buy(PlayerView& view);
    // `kind` is one of CanvasUI's unit kinds.
    bool PlaceOn(PlayerView& view, int kind, const Spot& spot);
    // The tap over the post farthest from the archers already on it, as Buy gathered them this turn.
    const Spot& RoomiestTap(const PlayerView& view, const Post& post) const;

    // Finds the tappable towers, gate and ground of the view; again whenever the view has moved.
    void SurveyField(PlayerView& view);
    // False when the camera stands where it stood at the last survey; else remembers its pose.
    bool TakeNewView(const Camera& camera);
    // The points whose tap would meet `marker` itself, with where each meets it.
    static std::vector<Spot> TapsOn(const PlayerView& view, const Behaviour& marker, const std::vector<Vector3>& points);
    void SurveyTowers(const PlayerView& view);
    void SurveyGates(const PlayerView& view);
    void SurveyGround(const PlayerView& view);
    void RankGround(const PlayerView& view);
    bool OrcsNear(const PlayerView& view, float meters) const;
    // The next of the best places on the ground that no warrior stands on; nullptr when all are.
    const Spot* FreeGround(const PlayerView& view);

    bool firesPowers = true;
    double nextActionSeconds = 0;
    std::optional<int> selected;          // the unit kind last selected, as CanvasUI numbers them
    bool reviveTried = false;

    const Camera* surveyedCamera = nullptr;
    Vector3 surveyedPosition;
    Vector3 surveyedForward;
    std::vector<Post> posts;               // towers first, then the gate
    std::vector<Spot> ground;              // best first
    std::size_t nextGround = 0;
    std::vector<Vector3> archersNow;       // where the archers stand, gathered once a turn
};

} // namespace gw::sim
