// The saved progress and the lock and completed marks of the level buttons.
#include <stdexcept>

#include "battle/CanvasUI.h"
#include "battle/LevelTable.h"
#include "platform/canvas/Image.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/persistence/AtomicFile.h"
#include "platform/persistence/ProgressFile.h"
#include "platform/services/SystemServices.h"

namespace gw {

std::string CanvasUI::ProgressFilePath() const
{
    const SystemServices* system = scene().services.Get<SystemServices>();
    return system ? system->ProgressFilePath() : std::string();
}

namespace {

// Play never makes a record outside these bounds; one that is would lock every level for good
// (training included), so it counts as damaged. Empty when the record holds.
std::string BrokenBound(const GameData& data)
{
    if (data.maxLevel < 1 || data.maxLevel > LevelCount) {
        return "maxLevel " + std::to_string(data.maxLevel) + " is outside 1 to " + std::to_string(LevelCount);
    }
    if (data.okLevel < 0 || data.okLevel > data.maxLevel) {
        return "okLevel " + std::to_string(data.okLevel) + " is outside 0 to maxLevel " + std::to_string(data.maxLevel);
    }
    return {};
}

} // namespace

void CanvasUI::Load()
{
    const std::string path = ProgressFilePath();
    if (path.empty()) return;
    // Saves stopped before their rename left these; no save of this run has begun yet.
    if (const int removed = RemoveLeftTemporaries(path)) {
        Log::Info("PROGRESS: removed %d temporary file(s) of saves that did not finish", removed);
    }
    // A damaged or foreign file has been logged by LoadProgress; the defaults stand.
    const ProgressLoadResult loaded = LoadProgress(path);
    if (loaded.status == ProgressLoadStatus::Failed) progressUnreadable = true;
    if (loaded.status != ProgressLoadStatus::Loaded) return;
    if (const std::string broken = BrokenBound(loaded.data); !broken.empty()) {
        Log::Error("PROGRESS: [%s] damaged, keeping the defaults: %s", path.c_str(), broken.c_str());
        progressUnreadable = true;
        return;
    }
    gameData = loaded.data;
}

void CanvasUI::Save(const GameData& record)
{
    const std::string path = ProgressFilePath();
    if (path.empty()) {
        Log::Error("SAVE: no data folder on this device; progress is not kept");
        return;
    }
    // The player's old file may still be mended by hand: the first save keeps it aside.
    if (progressUnreadable) {
        KeepDamagedProgress(path);
        progressUnreadable = false;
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
