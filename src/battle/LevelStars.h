#pragma once
// The best stars of each won level, kept in "stars.json" beside the progress file, which never
// holds them (its format stays as it is):
//   {"levels": {"-1": 3, "0": 2}}
// A file that cannot be read counts as no stars; an entry that is not a level from -1 to 12 with
// one to three stars is dropped. Either way one line is logged, and stars are never a reason to
// refuse a level.

#include <map>
#include <string>

#include <nlohmann/json.hpp>

namespace gw {

inline constexpr const char* StarsFileName = "stars.json";
// A file larger than this is refused before it is read; fourteen entries need a few hundred bytes.
inline constexpr std::size_t MaxStarsFileBytes = 64 * 1024;

class LevelStars {
public:
    // 0 for a level never won.
    int Best(int level) const;
    // Keeps `stars` when it beats the level's best; true when it did.
    bool Record(int level, int stars);
    bool operator==(const LevelStars&) const = default;

    nlohmann::json ToJson() const;
    // The valid entries of `value`; `problem` names what was dropped, empty when nothing was.
    static LevelStars FromJson(const nlohmann::json& value, std::string& problem);

    // Both log their failures, one tagged line each.
    static LevelStars Load(const std::string& path);
    bool Save(const std::string& path) const;

private:
    std::map<int, int> best;
};

} // namespace gw
