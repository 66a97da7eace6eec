#pragma once
// The player's progress as it is stored in the progress file: the shape of the one serialised
// record. What the values mean and how they advance belongs to the battle controller.

#include <cstdint>

namespace gw {

struct GameData {
    std::int32_t maxLevel = 1;       // unlocked levels, counted from level -1
    std::int32_t okLevel = 0;        // completed levels, counted from level -1
    bool isCompleteLevel1 = false;   // the training level's tutorial is done

    bool operator==(const GameData&) const = default;
};

} // namespace gw
