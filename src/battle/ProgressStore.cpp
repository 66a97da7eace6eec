// The saved progress and the lock and completed marks of the level buttons.
#include <stdexcept>

#include "battle/CanvasUI.h"
#include "platform/canvas/Image.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/persistence/ProgressFile.h"
#include "platform/services/SystemServices.h"

namespace gw {

std::string CanvasUI::ProgressFilePath() const
{
    const SystemServices* system = scene().services.Get<SystemServices>();
    return system ? system->ProgressFilePath() : std::string();
}

void CanvasUI::Load()
{
    const std::string path = ProgressFilePath();
    if (path.empty()) return;
    // A damaged or foreign file has been logged by LoadProgress; the defaults stand.
    const ProgressLoadResult loaded = LoadProgress(path);
    if (loaded.status == ProgressLoadStatus::Loaded) gameData = loaded.data;
}

void CanvasUI::Save(const GameData& record)
{
    const std::string path = ProgressFilePath();
    if (path.empty()) {
        Log::Error("SAVE: no data folder on this device; progress is not kept");
        return;
    }
    SaveProgress(path, record);   // atomic; a failure is logged and leaves the old file intact
}

void CanvasUI::SetLockImage()
{
    try {
        if (gameData.maxLevel == gameData.okLevel && gameData.maxLevel < static_cast<int>(levels.size())) {
            ++gameData.maxLevel;
            Save(gameData);
        }
        auto mark = [](const std::vector<Ref<Image>>& list, int index, const char* what) -> GameObject& {
            if (index < 0 || static_cast<std::size_t>(index) >= list.size() || !list[static_cast<std::size_t>(index)]) {
                throw std::runtime_error(std::string(what) + " " + std::to_string(index) + " is missing");
            }
            return list[static_cast<std::size_t>(index)]->gameObject();
        };
        for (int i = 0; i < gameData.maxLevel; ++i) mark(listLockImage, i, "lock mark").SetActive(false);
        for (int i = 0; i < gameData.okLevel; ++i) mark(listOKImage, i, "completed mark").SetActive(true);
    } catch (const std::exception& e) {
        Log::Error("LEVELS: level marks not updated: %s", e.what());
    }
}

} // namespace gw
