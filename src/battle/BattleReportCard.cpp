#include "battle/BattleReportCard.h"

#include <cmath>
#include <cstdio>

#include "battle/CanvasUI.h"
#include "platform/canvas/BarBatch.h"
#include "platform/canvas/LineGraph.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/Text.h"
#include "platform/core/GameObject.h"

namespace gw {

namespace {

// The kinds as the unit buttons name them; the books count by template name.
constexpr std::pair<const char*, const char*> WarriorNames[] = {
    {"heavy", "Swordsmen"}, {"archer", "Archers"}, {"cavalry", "Cavalry"}, {"elf", "Elves"}};

std::string Count(const std::map<std::string, int>& counts, const std::string& key)
{
    const auto it = counts.find(key);
    return std::to_string(it == counts.end() ? 0 : it->second);
}

// "orcArcher" reads "Orc archer".
std::string OrcName(const std::string& templateName)
{
    std::string name;
    for (const char c : templateName) {
        if (c >= 'A' && c <= 'Z' && !name.empty()) {
            name += ' ';
            name += static_cast<char>(c - 'A' + 'a');
        } else {
            name += name.empty() && c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        }
    }
    return name;
}

std::string Clock(double seconds)
{
    const long whole = std::lround(std::max(0.0, seconds));
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%ld:%02ld", whole / 60, whole % 60);
    return buffer;
}

} // namespace

std::string BattleReportCard::TitleLine(const BattleReport& r)
{
    // The training level is "T" on its button, the others one more than their number.
    const std::string level = r.level < 0 ? "TRAINING" : "LEVEL " + std::to_string(r.level + 1);
    return level + (r.result == "Win" ? "  WON" : "  LOST");
}

std::string BattleReportCard::SummaryLines(const BattleReport& r)
{
    std::string powers;
    for (const std::string& power : r.powersUsed) powers += (powers.empty() ? "" : ", ") + power;
    return "Time " + Clock(r.gameSeconds) + "\nGold earned " + std::to_string(r.goldEarned) + ", spent " +
           std::to_string(r.goldSpent) + "\nPowers " + (powers.empty() ? std::string("none") : powers);
}

std::string BattleReportCard::OrcLines(const BattleReport& r)
{
    std::string lines = "Orcs killed";
    for (const auto& [kind, killed] : r.orcsKilled) {
        lines += '\n';
        lines += OrcName(kind);
        lines += "  ";
        lines += std::to_string(killed);
    }
    return lines;
}

std::string BattleReportCard::WarriorLines(const BattleReport& r)
{
    std::string lines = "Placed / lost";
    for (const auto& [key, name] : WarriorNames) {
        lines += '\n';
        lines += name;
        lines += "  ";
        lines += Count(r.placed, key);
        lines += " / ";
        lines += Count(r.lost, key);
    }
    return lines;
}

void BattleReportCard::Update(float)
{
    const CanvasUI* ui = canvasUI.Get();
    GameObject* shown = card.Get();
    if (!ui || !shown) return;
    const GameObject* menu = ui->pnlLevel.Get();
    const bool show = ui->lastReport && menu && menu->ActiveInHierarchy();
    if (shown->ActiveSelf() != show) shown->SetActive(show);
    if (show) Fill(*ui->lastReport);
}

void BattleReportCard::Fill(const BattleReport& r)
{
    if (Text* t = title.Get()) t->text = TitleLine(r);
    if (Text* t = summary.Get()) t->text = SummaryLines(r);
    if (Text* t = orcs.Get()) t->text = OrcLines(r);
    if (Text* t = warriors.Get()) t->text = WarriorLines(r);
    if (GameObject* row = stars.Get()) {
        row->SetActive(r.stars > 0);
        for (std::size_t k = 0; k < row->ChildCount(); ++k) row->Child(k)->SetActive(static_cast<int>(k) < r.stars);
    }
    // Redrawn every frame, as the health bars are: the plot moves with the window and the scale.
    if (BarBatch* plot = graph.Get()) {
        const RectTransform* rect = plot->gameObject().GetComponent<RectTransform>();
        if (!rect) return;
        const auto corners = rect->WorldCorners();
        plot->bars = LineGraphBars(r.castleEnergy, r.castleEnergyMax, {corners[0].x, corners[0].y},
                                   {corners[2].x, corners[2].y}, {.color = Color(0.55f, 0.85f, 0.35f, 1)});
    }
}

} // namespace gw
