#pragma once
// The player's settings, kept in "settings.json" beside the progress file (never in it):
//   {"musicVolume": 100, "effectsVolume": 100, "fullscreen": false, "interfaceScale": 100,
//    "healthBars": true, "startSpeed": 1, "placementHints": true}
// Reading keeps every valid field; a field of the wrong type or out of range takes its default,
// and one line names every such field. Unknown fields are ignored. A missing file is the defaults.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace gw {

inline constexpr const char* SettingsFileName = "settings.json";
// A file larger than this is refused before it is read; the settings take about 200 bytes.
inline constexpr std::size_t MaxSettingsFileBytes = 64 * 1024;

struct GameSettings {
    int musicVolume = 100;      // percent, 0 to 100
    int effectsVolume = 100;    // percent, 0 to 100
    bool fullscreen = false;
    int interfaceScale = 100;   // percent, 75 to 150
    bool healthBars = true;
    int startSpeed = 1;         // the game speed every battle starts at, 1 to 3
    bool placementHints = true;

    static constexpr int MinScale = 75;
    static constexpr int MaxScale = 150;

    bool operator==(const GameSettings&) const = default;

    nlohmann::json ToJson() const;
    // `badFields` gets the name of every field that took its default, with why (or one entry for
    // a document that is not an object at all).
    static GameSettings FromJson(const nlohmann::json& value, std::vector<std::string>& badFields);

    struct Loaded;
    // Logs what it could not use, one tagged line.
    static Loaded Load(const std::string& path);
    // Atomic; a failure is logged and leaves the old file intact.
    bool Save(const std::string& path) const;
};

struct GameSettings::Loaded {
    GameSettings settings;
    bool damaged = false;   // the file was there but not wholly usable
};

} // namespace gw
