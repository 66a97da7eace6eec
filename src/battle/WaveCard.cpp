/*
 * Builds the card's text by comparing the battle controller's roster with the orcs seen before.
 * Update first collects the living ids and stops early when they, the wave count and the gold all
 * match the last build. Otherwise it recounts by kind and remembers the ids for the next wave.
 */
#include "battle/WaveCard.h"

#include <algorithm>

#include "battle/CanvasUI.h"
#include "platform/canvas/Text.h"
#include "platform/core/GameObject.h"
#include "units/EnemyWarrior.h"

namespace gw {

// The first template with the orc's name wins; -1 leaves the orc out of both counts.
int WaveCard::KindOf(const EnemyWarrior& orc) const
{
    const CanvasUI* ui = canvasUI.Get();
    if (!ui) return -1;
    for (std::size_t i = 0; i < ui->listFirstEnemyWarrior.size(); ++i) {
        const EnemyWarrior* original = ui->listFirstEnemyWarrior[i].Get();
        if (original && original->gameObject().name == orc.gameObject().name) return static_cast<int>(i);
    }
    return -1;
}

std::string WaveCard::CountsLine(const std::vector<int>& counts, const std::string& none) const
{
    std::string line;
    for (std::size_t kind = 0; kind < counts.size(); ++kind) {
        // Skipping keeps the index intact: counts {2, 0, 1} with "warrior" as the only name give
        // "2 warriors, 1 orc".
        if (counts[kind] == 0) continue;
        const std::string name = kind < kindNames.size() ? kindNames[kind] : "orc";
        if (!line.empty()) line += ", ";
        line += std::to_string(counts[kind]) + " " + name + (counts[kind] == 1 ? "" : "s");
    }
    return line.empty() ? none : line;
}

void WaveCard::Update(float)
{
    const CanvasUI* ui = canvasUI.Get();
    Text* card = text.Get();
    if (!ui || !card) return;
    aliveNow.clear();
    for (const Ref<EnemyWarrior>& ref : ui->listEnemyWarrior) {
        if (ref.Get()) aliveNow.push_back(ref.Id());
    }
    if (ui->wavesSent == madeFromWaves && ui->enemyGold == madeFromEnemyGold && aliveNow == madeFromAlive) {
        if (card->text != madeLine) card->text = madeLine;
        return;
    }
    const std::size_t kinds = ui->listFirstEnemyWarrior.size();

    // A new battle counts its waves from 0 again.
    if (ui->wavesSent < wave) {
        // A count below the last one seen, such as 0 after 5, is what marks the new battle.
        wave = 0;
        sent.assign(kinds, 0);
        known.clear();
    }
    // Orcs not seen before: on the frame of a wave, that wave's purchases.
    const bool newWave = ui->wavesSent != wave;
    if (newWave) {
        wave = ui->wavesSent;
        sent.assign(kinds, 0);
    }
    std::vector<int> alive(kinds, 0);
    knownNow.clear();
    for (const Ref<EnemyWarrior>& ref : ui->listEnemyWarrior) {
        const EnemyWarrior* orc = ref.Get();
        if (!orc) continue;
        const int kind = KindOf(*orc);
        if (kind < 0) continue;
        ++alive[static_cast<std::size_t>(kind)];
        // `known` still holds the ids of the previous rebuild here, and the search needs them
        // sorted, hence the sort before the swap below. Orcs that appear without a new wave become
        // known but are not counted as bought.
        if (newWave && !std::binary_search(known.begin(), known.end(), ref.Id())) ++sent[static_cast<std::size_t>(kind)];
        knownNow.push_back(ref.Id());
    }
    std::sort(knownNow.begin(), knownNow.end());
    known.swap(knownNow);

    const std::string waveLine =
        wave == 0 ? "No wave yet" : "Wave " + std::to_string(wave) + ": " + CountsLine(sent, "nothing bought");
    madeLine = waveLine + "\nAlive: " + CountsLine(alive, "none") + "\nEnemy gold: " + std::to_string(ui->enemyGold);
    madeFromWaves = ui->wavesSent;
    madeFromEnemyGold = ui->enemyGold;
    madeFromAlive.swap(aliveNow);
    if (card->text != madeLine) card->text = madeLine;
}

} // namespace gw
