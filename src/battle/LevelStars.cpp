#include "battle/LevelStars.h"

#include <charconv>
#include <optional>

#include "battle/LevelTable.h"
#include "platform/core/Log.h"
#include "platform/persistence/JsonFile.h"

namespace gw {

namespace {

constexpr int MaxStars = 3;

std::optional<int> LevelOfKey(const std::string& key)
{
    int level = 0;
    const char* end = key.data() + key.size();
    const auto [stop, error] = std::from_chars(key.data(), end, level);
    if (error != std::errc() || stop != end || level < FirstLevel || level > LastLevel) return std::nullopt;
    return level;
}

} // namespace

int LevelStars::Best(int level) const
{
    const auto it = best.find(level);
    return it == best.end() ? 0 : it->second;
}

bool LevelStars::Record(int level, int stars)
{
    if (level < FirstLevel || level > LastLevel || stars < 1 || stars > MaxStars || stars <= Best(level)) return false;
    best[level] = stars;
    return true;
}

nlohmann::json LevelStars::ToJson() const
{
    nlohmann::json levels = nlohmann::json::object();
    for (const auto& [level, stars] : best) levels[std::to_string(level)] = stars;
    return {{"levels", levels}};
}

LevelStars LevelStars::FromJson(const nlohmann::json& value, std::string& problem)
{
    LevelStars result;
    problem.clear();
    const auto levels = value.is_object() ? value.find("levels") : value.end();
    if (!value.is_object() || levels == value.end() || !levels->is_object()) {
        problem = "no \"levels\" object";
        return result;
    }
    for (const auto& [key, stars] : levels->items()) {
        const std::optional<int> level = LevelOfKey(key);
        const bool valid = level && stars.is_number_integer() && stars.get<long long>() >= 1 &&
                           stars.get<long long>() <= MaxStars;
        if (!valid) {
            problem += (problem.empty() ? "dropped " : ", ") + ("\"" + key + "\"");
            continue;
        }
        result.best[*level] = stars.get<int>();
    }
    if (!problem.empty()) problem += " (not a level from -1 to 12 with 1 to 3 stars)";
    return result;
}

LevelStars LevelStars::Load(const std::string& path)
{
    const JsonLoadResult loaded = LoadJsonFile(path, MaxStarsFileBytes);
    if (loaded.status == JsonLoadStatus::NoFile) return {};
    if (loaded.status == JsonLoadStatus::Failed) {
        Log::Warn("STARS: [%s] unreadable, counting no stars: %s", path.c_str(), loaded.error.c_str());
        return {};
    }
    std::string problem;
    LevelStars stars = FromJson(loaded.value, problem);
    if (!problem.empty()) Log::Warn("STARS: [%s] damaged, %s", path.c_str(), problem.c_str());
    return stars;
}

bool LevelStars::Save(const std::string& path) const
{
    std::string error;
    if (SaveJsonFile(path, ToJson(), error)) return true;
    Log::Error("STARS: [%s] not saved, the previous file is kept: %s", path.c_str(), error.c_str());
    return false;
}

} // namespace gw
