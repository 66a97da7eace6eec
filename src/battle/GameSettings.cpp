#include "battle/GameSettings.h"

#include "platform/core/GameSpeed.h"
#include "platform/core/Log.h"
#include "platform/persistence/JsonFile.h"

namespace gw {

namespace {

struct IntField {
    const char* name;
    int GameSettings::*field;
    int min;
    int max;
};

constexpr IntField IntFields[] = {
    {"musicVolume", &GameSettings::musicVolume, 0, 100},
    {"effectsVolume", &GameSettings::effectsVolume, 0, 100},
    {"interfaceScale", &GameSettings::interfaceScale, GameSettings::MinScale, GameSettings::MaxScale},
    {"startSpeed", &GameSettings::startSpeed, GameSpeed::Slowest, GameSpeed::Fastest},
};

struct BoolField {
    const char* name;
    bool GameSettings::*field;
};

constexpr BoolField BoolFields[] = {
    {"fullscreen", &GameSettings::fullscreen},
    {"healthBars", &GameSettings::healthBars},
    {"placementHints", &GameSettings::placementHints},
};

} // namespace

nlohmann::json GameSettings::ToJson() const
{
    nlohmann::json j;
    for (const IntField& f : IntFields) j[f.name] = this->*f.field;
    for (const BoolField& f : BoolFields) j[f.name] = this->*f.field;
    return j;
}

GameSettings GameSettings::FromJson(const nlohmann::json& value, std::vector<std::string>& badFields)
{
    GameSettings settings;
    badFields.clear();
    if (!value.is_object()) {
        badFields.push_back("the whole file (not an object)");
        return settings;
    }
    for (const IntField& f : IntFields) {
        const auto it = value.find(f.name);
        if (it == value.end()) continue;
        // Whole numbers only: 50.5 or "50" are as wrong as 500. One too large for a signed 64-bit
        // number reads as negative, so it fails the range too.
        const bool valid = it->is_number_integer() && it->get<long long>() >= f.min && it->get<long long>() <= f.max;
        if (valid) {
            settings.*f.field = it->get<int>();
        } else {
            badFields.push_back(std::string(f.name) + " (not a whole number from " + std::to_string(f.min) + " to " +
                                std::to_string(f.max) + ")");
        }
    }
    for (const BoolField& f : BoolFields) {
        const auto it = value.find(f.name);
        if (it == value.end()) continue;
        if (it->is_boolean()) {
            settings.*f.field = it->get<bool>();
        } else {
            badFields.push_back(std::string(f.name) + " (not true or false)");
        }
    }
    return settings;
}

GameSettings::Loaded GameSettings::Load(const std::string& path)
{
    Loaded result;
    const JsonLoadResult loaded = LoadJsonFile(path, MaxSettingsFileBytes);
    if (loaded.status == JsonLoadStatus::NoFile) return result;
    result.damaged = true;
    if (loaded.status == JsonLoadStatus::Failed) {
        Log::Warn("SETTINGS: [%s] unreadable, using the defaults: %s", path.c_str(), loaded.error.c_str());
        return result;
    }
    std::vector<std::string> bad;
    result.settings = FromJson(loaded.value, bad);
    result.damaged = !bad.empty();
    if (!bad.empty()) {
        std::string fields;
        for (const std::string& field : bad) fields += (fields.empty() ? "" : ", ") + field;
        Log::Warn("SETTINGS: [%s] kept the valid values; defaults for %s", path.c_str(), fields.c_str());
    }
    return result;
}

bool GameSettings::Save(const std::string& path) const
{
    std::string error;
    if (SaveJsonFile(path, ToJson(), error)) return true;
    Log::Error("SETTINGS: [%s] not saved, the previous file is kept: %s", path.c_str(), error.c_str());
    return false;
}

} // namespace gw
