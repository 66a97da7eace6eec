// The records a battle leaves beside the progress: its report for the card, and the stars of a win.
#include "battle/CanvasUI.h"
#include "battle/LevelTable.h"
#include "platform/canvas/Button.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/services/SystemServices.h"

namespace gw {

std::string CanvasUI::StarsFilePath() const
{
    const SystemServices* system = scene().services.Get<SystemServices>();
    const std::string folder = system ? system->PersistentDataPath() : std::string();
    return folder.empty() ? std::string() : folder + StarsFileName;
}

void CanvasUI::LoadStars()
{
    const std::string path = StarsFilePath();
    if (!path.empty()) levelStars = LevelStars::Load(path);
}

void CanvasUI::FinishReport(EResult ending)
{
    lastReport = books.Report(*this, ending == EResult::Win ? "Win" : "Lost", Now());
    if (ending != EResult::Win || !levelStars.Record(levelValue, lastReport->stars)) return;
    if (const std::string path = StarsFilePath(); !path.empty()) levelStars.Save(path);
    ShowStars();
}

void CanvasUI::ShowStars()
{
    const Ref<Button>* buttons[] = {&btLevel_1, &btLevel0, &btLevel1, &btLevel2, &btLevel3, &btLevel4, &btLevel5,
                                    &btLevel6, &btLevel7, &btLevel8, &btLevel9, &btLevel10, &btLevel11, &btLevel12};
    for (int level = FirstLevel; level <= LastLevel; ++level) {
        const Button* button = buttons[level - FirstLevel]->Get();
        // A level button without its stars row (an older scene) simply shows none.
        GameObject* row = button ? button->gameObject().FindChild("stars") : nullptr;
        if (!row) continue;
        const int stars = levelStars.Best(level);
        row->SetActive(stars > 0);
        for (std::size_t k = 0; k < row->ChildCount(); ++k) {
            row->Child(k)->SetActive(static_cast<int>(k) < stars);
        }
    }
}

} // namespace gw
