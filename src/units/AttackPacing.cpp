// Pacing of attack sounds: a unit starts its arrow or sword sound only while at most two sounds of
// its kind and side started within the last real second. Each list holds at most three entries, so
// pruning is constant work.
#include <climits>

#include "battle/CanvasUI.h"
#include "platform/core/Scene.h"
#include "units/BaseWarrior.h"

namespace gw {

namespace {

constexpr float WindowSeconds = 1.0f;

std::vector<float>* ListOfSide(EWarriorType side, std::vector<float>& human, std::vector<float>& orc)
{
    switch (side) {
    case EWarriorType::Human: return &human;
    case EWarriorType::Orc: return &orc;
    }
    return nullptr;   // a value outside the enumeration
}

// Drops the entries more than a second old; the real time is the frame's, the same for every entry.
int Prune(std::vector<float>& list, const Time& time)
{
    for (std::size_t i = 0; i < list.size();) {
        if (time.realtimeSinceStartup > list[i] + WindowSeconds) {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    return static_cast<int>(list.size());
}

} // namespace

void CanvasUI::AddArrowTime(const BaseWarrior& baseWarrior)
{
    if (auto* list = ListOfSide(baseWarrior.warriorType, listArrowHumanTime, listArrowOrcTime)) {
        list->push_back(scene().time.realtimeSinceStartup);
    }
}

void CanvasUI::AddswordTime(const BaseWarrior& baseWarrior)
{
    if (auto* list = ListOfSide(baseWarrior.warriorType, listSwordHumanTime, listswordOrcTime)) {
        list->push_back(scene().time.realtimeSinceStartup);
    }
}

int CanvasUI::GetArrowTime(const BaseWarrior& baseWarrior)
{
    auto* list = ListOfSide(baseWarrior.warriorType, listArrowHumanTime, listArrowOrcTime);
    return list ? Prune(*list, scene().time) : INT_MAX;
}

int CanvasUI::GetSwordTime(const BaseWarrior& baseWarrior)
{
    auto* list = ListOfSide(baseWarrior.warriorType, listSwordHumanTime, listswordOrcTime);
    return list ? Prune(*list, scene().time) : INT_MAX;
}

} // namespace gw
