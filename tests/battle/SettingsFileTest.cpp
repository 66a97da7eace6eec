// The settings file as the player may leave it: damaged, half valid, hostile, and what a change
// on the panel then writes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "battle/BattleFixture.h"
#include "battle/GameSettings.h"
#include "battle/SettingsPanel.h"
#include "platform/audio/AudioMix.h"
#include "platform/core/GameSpeed.h"
#include "platform/core/Log.h"
#include "platform/scene3d/Screen.h"

using namespace gw;
using namespace gw::testing;

namespace {

// An empty folder for one test. Whatever an earlier call with the same name left is removed, so
// each case of a loop starts without the file of the case before. GATEWARDEN_TEST_TMP must be set:
// getenv returns null for an unset variable, and a path cannot be built from null.
std::filesystem::path TestFolder(const std::string& name)
{
    const std::filesystem::path folder = std::filesystem::path(std::getenv("GATEWARDEN_TEST_TMP")) / "settings" / name;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

void Write(const std::filesystem::path& path, const std::string& text)
{
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // the next call reads it. Binary mode keeps line ends as given.
    std::ofstream(path, std::ios::binary) << text;
}

std::string Read(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The defaults with one change made to them. A lambda passed here must capture nothing, or it
// would not convert to the function pointer.
GameSettings With(void (*change)(GameSettings&))
{
    GameSettings s;
    change(s);
    return s;
}

} // namespace

TEST(SettingsFile, DamagedFilesKeepTheirValidValuesAndNameWhatTookItsDefault)
{
    struct Case {
        const char* name;
        std::string text;
        GameSettings expected;
        const char* logged;   // in the one warning; nullptr: nothing logged
    };
    // Forty arrays inside one another with every bracket closed, so the text is well-formed JSON
    // and only its depth can be the reason to refuse it.
    const std::string deep = std::string(40, '[') + std::string(40, ']');
    const Case cases[] = {
        {"every field set", R"({"musicVolume": 30, "effectsVolume": 0, "fullscreen": true, "interfaceScale": 150,
                                "healthBars": false, "startSpeed": 3, "placementHints": false})",
         {30, 0, true, 150, false, 3, false}, nullptr},
        {"unknown fields are ignored", R"({"musicVolume": 40, "colourBlind": "yes"})",
         With([](GameSettings& s) { s.musicVolume = 40; }), nullptr},
        {"a string where a number belongs", R"({"musicVolume": "50", "effectsVolume": 20})",
         With([](GameSettings& s) { s.effectsVolume = 20; }), "musicVolume"},
        {"a fraction", R"({"effectsVolume": 50.5, "startSpeed": 2})",
         With([](GameSettings& s) { s.startSpeed = 2; }), "effectsVolume"},
        {"out of range both ways", R"({"interfaceScale": 74, "startSpeed": 4, "musicVolume": -1, "healthBars": false})",
         With([](GameSettings& s) { s.healthBars = false; }), "interfaceScale"},
        {"a number too large for any integer", R"({"musicVolume": 18446744073709551616, "fullscreen": true})",
         With([](GameSettings& s) { s.fullscreen = true; }), "musicVolume"},
        {"a number that wraps to a valid one", R"({"musicVolume": 18446744073709551615})", {}, "musicVolume"},
        {"a number where a switch belongs", R"({"fullscreen": 1, "placementHints": null, "musicVolume": 10})",
         With([](GameSettings& s) { s.musicVolume = 10; }), "fullscreen"},
        {"not an object", "[1, 2, 3]", {}, "not an object"},
        {"not JSON", "{\"musicVolume\": 30", {}, "not valid JSON"},
        {"empty", "", {}, "not valid JSON"},
        {"nested too deep", deep, {}, "nested deeper"},
        {"larger than any settings file", "{\"musicVolume\": 30, \"pad\": \"" + std::string(70000, 'x') + "\"}", {},
         "larger than"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path path = TestFolder("damaged") / SettingsFileName;
        Write(path, c.text);
        LogCapture log;
        const GameSettings::Loaded loaded = GameSettings::Load(path.string());
        EXPECT_EQ(loaded.settings, c.expected);
        if (c.logged) {
            EXPECT_TRUE(loaded.damaged);
            // One warning per file, however many values are bad: interfaceScale 74, startSpeed 4
            // and musicVolume -1 together still count as one, and the case looks for just one of
            // the names.
            EXPECT_EQ(log.Count(LogLevel::Warn), 1);
            EXPECT_TRUE(log.Contains(LogLevel::Warn, c.logged));
        } else {
            EXPECT_FALSE(loaded.damaged);
            EXPECT_EQ(log.Count(LogLevel::Warn) + log.Count(LogLevel::Error), 0);
        }
    }
}

TEST(SettingsFile, AFolderOrNothingWhereTheFileBelongsGivesTheDefaults)
{
    const std::filesystem::path folder = TestFolder("not-a-file");
    {
        LogCapture log;
        EXPECT_EQ(GameSettings::Load((folder / SettingsFileName).string()).settings, GameSettings{});
        EXPECT_EQ(log.Count(LogLevel::Warn), 0);   // a first start says nothing
    }
    // A directory now has the file's name. Unlike a missing file this earns a warning, though the
    // settings are the defaults in both cases.
    std::filesystem::create_directory(folder / SettingsFileName);
    LogCapture log;
    EXPECT_EQ(GameSettings::Load((folder / SettingsFileName).string()).settings, GameSettings{});
    EXPECT_EQ(log.Count(LogLevel::Warn), 1);
}

// The panel as the level menu has it, on the fixture's scene and data folder.
struct SettingsScene : BattleFixture {
    SettingsPanel* panel = nullptr;
    std::filesystem::path folder = std::filesystem::path(ProgressFile()).parent_path();

    // A file the panel is to find must be written before this call. The holder stays inactive
    // while the component is added, so the reading waits for SetActive(true).
    void Open()
    {
        GameObject& holder = scene.CreateObject("settings");
        holder.SetActive(false);
        panel = &holder.AddComponent<SettingsPanel>();
        holder.SetActive(true);   // reads the file, as the game does when its scene is built
        Start();
    }
};

TEST(SettingsPanel, AppliesTheFileAtStartAndMendsADamagedOneOnTheFirstChangeWithoutTouchingProgress)
{
    SettingsScene s;
    // Percentages become factors: 20 gives a music gain of 0.2 and 125 an interface scale of 1.25.
    // The string for effectsVolume gives way to the default, seen below as a gain of 1.
    Write(s.folder / SettingsFileName, R"({"musicVolume": 20, "effectsVolume": "loud", "interfaceScale": 125,
                                           "startSpeed": 2})");
    Write(s.ProgressFile(), "the player's progress, whatever it holds");
    s.Open();
    EXPECT_FLOAT_EQ(s.mix.Gain(AudioGroup::Music), 0.2f);
    EXPECT_FLOAT_EQ(s.mix.Gain(AudioGroup::Effects), 1.0f);
    EXPECT_FLOAT_EQ(s.screen.InterfaceScale(), 1.25f);
    EXPECT_EQ(s.speed.atBattleStart, 2);
    EXPECT_FALSE(s.screen.TakeFullscreenRequest());   // a window the player never asked to change

    // A copy of what the panel holds, so the file's valid values 20, 125 and 2 go through the
    // change along with the two new ones.
    GameSettings changed = s.panel->Settings();
    changed.effectsVolume = 60;
    changed.fullscreen = true;
    s.panel->Change(changed);
    EXPECT_FLOAT_EQ(s.mix.Gain(AudioGroup::Effects), 0.6f);
    EXPECT_EQ(s.screen.TakeFullscreenRequest(), std::optional<bool>(true));

    LogCapture log;
    // A reload without a warning shows that the bad effectsVolume is gone from the file itself,
    // not only replaced in memory.
    EXPECT_EQ(GameSettings::Load((s.folder / SettingsFileName).string()).settings, changed);
    EXPECT_EQ(log.Count(LogLevel::Warn), 0);
    // Still the text written before the start, so neither the start nor the change has replaced
    // this file's content.
    EXPECT_EQ(Read(s.ProgressFile()), "the player's progress, whatever it holds");
}
