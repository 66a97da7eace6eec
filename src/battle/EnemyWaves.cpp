// One purchase of an enemy wave: a random orc kind paid from the enemy's budget, sent to a random
// spawn point of the stage.
#include "battle/CanvasUI.h"
#include "battle/LevelTable.h"
#include "platform/canvas/RadialDial.h"
#include "platform/core/Scene.h"
#include "platform/physics/CapsuleCollider.h"
#include "units/EnemyWarrior.h"

namespace gw {

namespace {

// Price by template index; kinds past the third are free.
int PriceOf(int templateIndex)
{
    constexpr int prices[] = {100, 120, 150};
    return templateIndex >= 0 && templateIndex < 3 ? prices[templateIndex] : 0;
}

} // namespace

const std::vector<Ref<CapsuleCollider>>& CanvasUI::SpawnPointsOfStage() const
{
    const std::vector<Ref<CapsuleCollider>>* lists[] = {
        &listCapsuleEnemy0, &listCapsuleEnemy1, &listCapsuleEnemy2, &listCapsuleEnemy3,
        &listCapsuleEnemy4, &listCapsuleEnemy5, &listCapsuleEnemy6};
    const bool known = levelValue >= FirstLevel && levelValue <= LastLevel;
    return *lists[known ? StageIndex(levelValue) : 0];
}

void CanvasUI::CreateEnemyWarrior()
{
    RadialDial* dial = enemyGoldDial.Get();
    if (enemyGold < 100) {
        if (dial) dial->SetValue(0);
        return;
    }
    if (listFirstEnemyWarrior.empty()) return;
    const int index = scene().random.Range(0, static_cast<int>(listFirstEnemyWarrior.size()));
    const int price = PriceOf(index);
    if (enemyGold < price) return;
    enemyGold -= price;

    const auto row = static_cast<std::size_t>(levelValue + 1);
    if (dial && row < listLevelData.size()) {
        // Single precision and truncation, as the dial has always shown it.
        const float share = static_cast<float>(enemyGold) / static_cast<float>(listLevelData[row].EnemyGold);
        dial->SetValue(static_cast<float>(static_cast<int>(share * 100.0f)));
    }

    const EnemyWarrior* original = listFirstEnemyWarrior[static_cast<std::size_t>(index)].Get();
    const std::vector<Ref<CapsuleCollider>>& spawns = SpawnPointsOfStage();
    if (!original || spawns.empty()) return;
    EnemyWarrior& clone = scene().Instantiate(*original);
    const CapsuleCollider* spawn = spawns[static_cast<std::size_t>(
        scene().random.Range(0, static_cast<int>(spawns.size())))].Get();
    if (spawn) clone.transform().SetPosition(spawn->transform().Position());
    clone.gameObject().SetActive(true);
    listEnemyWarrior.emplace_back(clone);
}

} // namespace gw
