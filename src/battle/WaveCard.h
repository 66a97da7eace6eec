#pragma once
// A small card under the enemy dial that tells the player what is coming: the wave just sent and
// what it bought, the orcs still alive by kind, and the enemy gold left. It only reads the battle
// controller (the roster, the budget, the count of waves), so it draws no random number and
// changes nothing of the battle. Its line changes when a wave is bought and when an orc dies.
//
// An orc's kind is the index of the enemy template it was cloned from (the clone keeps the
// template's name); `kindNames` names them by that index, in the singular.

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"

namespace gw {

class CanvasUI;
class EnemyWarrior;
class Text;

class WaveCard final : public Behaviour {
public:
    WaveCard() = default;
    WaveCard(const WaveCard&) = default;

    Ref<CanvasUI> canvasUI;
    Ref<Text> text;                        // three lines
    std::vector<std::string> kindNames;    // by template index; a kind past the list is "orc"

    // "3 warriors, 1 archer"; `none` when every count is 0. Counts by kind index.
    std::string CountsLine(const std::vector<int>& counts, const std::string& none) const;

protected:
    void Update(float deltaSeconds) override;

private:
    int KindOf(const EnemyWarrior& orc) const;

    int wave = 0;                          // the wave whose purchases `sent` holds
    std::vector<int> sent;                 // by kind
    std::vector<ObjectId> known;           // orcs of a known kind seen before this frame, sorted

    // What the lines were last made from. An orc keeps the kind it was cloned as, so the lines
    // change only when the living roster, the count of waves or the enemy gold does.
    std::vector<ObjectId> madeFromAlive;   // the roster's living orcs, in roster order
    int madeFromWaves = -1;                // none yet
    int madeFromEnemyGold = 0;
    std::string madeLine;
    std::vector<ObjectId> aliveNow;        // scratch of every frame, kept for its capacity
    std::vector<ObjectId> knownNow;
};

} // namespace gw
