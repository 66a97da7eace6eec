#pragma once
// The level menu's card of the battle just fought: the level, won or lost, the game time, the
// stars it earned, orcs killed, warriors placed and lost by kind, gold earned and spent, powers
// used and the castle's energy over time as a line graph. Shown while the level menu is and the
// controller holds a finished report, so from a result until the next battle starts.

#include <string>

#include "battle/BattleReport.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace gw {

class BarBatch;
class CanvasUI;
class GameObject;
class Text;

class BattleReportCard final : public Behaviour {
public:
    BattleReportCard() = default;
    BattleReportCard(const BattleReportCard&) = default;

    Ref<CanvasUI> canvasUI;
    Ref<GameObject> card;       // shown with a report
    Ref<Text> title;            // "LEVEL 3  WON" or "LEVEL 3  LOST"
    Ref<GameObject> stars;      // its first children show the stars earned
    Ref<Text> summary;          // time, gold, powers
    Ref<Text> orcs;
    Ref<Text> warriors;
    Ref<BarBatch> graph;        // its rectangle is the plot

    // The card's lines for a report, apart from the graph; the runner's text report differs.
    static std::string TitleLine(const BattleReport& report);
    static std::string SummaryLines(const BattleReport& report);
    static std::string OrcLines(const BattleReport& report);
    static std::string WarriorLines(const BattleReport& report);

protected:
    void Update(float deltaSeconds) override;

private:
    void Fill(const BattleReport& report);
};

} // namespace gw
