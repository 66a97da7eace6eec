// The game run as a script would run it: its exit codes, its messages and its last frame.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "GameProcess.h"

namespace {

using gw::testing::LoadPicture;
using gw::testing::Picture;
using gw::testing::RunGame;
using gw::testing::RunResult;

TEST(GameRun, DemoFramesEndInAScreenshotOfTheFieldAndItsInterface)
{
    const std::string shot = std::string(GATEWARDEN_TEST_OUTPUT) + "/app-demo.png";
    std::filesystem::create_directories(GATEWARDEN_TEST_OUTPUT);
    std::filesystem::remove(shot);
    const RunResult run = RunGame("--demo --units 20 --arrows 10 --frames 5 --screenshot '" + shot + "'");
    ASSERT_EQ(run.exitCode, 0) << run.output;

    const Picture picture = LoadPicture(shot);
    ASSERT_FALSE(picture.Empty()) << shot;
    EXPECT_EQ(picture.width, 1280);
    EXPECT_EQ(picture.height, 720);
    std::set<int> colours;
    for (int i = 0; i < picture.width * picture.height; i += 97) {
        const unsigned char* p = &picture.rgb[static_cast<std::size_t>(i) * 3];
        colours.insert(p[0] << 16 | p[1] << 8 | p[2]);
    }
    // The gold label's row at the top left: bright letters on the dark bar.
    int bright = 0;
    for (int y = 20; y < 50; ++y) {
        for (int x = 24; x < 160; ++x) bright += picture.At(x, y)[0] > 200 ? 1 : 0;
    }
    EXPECT_GT(colours.size(), 100u);
    EXPECT_GT(bright, 50) << "the interface's text is missing";
}

TEST(GameRun, FailuresEndWithAMessageAndNoCrash)
{
    struct Case {
        const char* name;
        std::string arguments;
        std::string environment;
        int exitCode;
        const char* mentions;
    };
    const Case cases[] = {
        {"unknown flag", "--fly", "", 2, "unknown option '--fly'"},
        {"missing content folder", "--demo --frames 1 --content /nonexistent/gatewarden", "", 1, "content folder"},
        {"no display", "--demo --frames 1", "DISPLAY=:12345 SDL_VIDEODRIVER=x11", 1, "display"},
        {"content that is not the game's", "--frames 1 --content .", "", 1, "content cannot be loaded"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RunResult run = RunGame(c.arguments, c.environment);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
        EXPECT_NE(run.output.find(c.mentions), std::string::npos) << run.output;
    }
}

TEST(GameRun, HelpListsTheFlags)
{
    const RunResult run = RunGame("--help");
    EXPECT_EQ(run.exitCode, 0);
    for (const char* flag : {"--level", "--frames", "--screenshot", "--seed", "--data-dir", "--bench-frames",
                             "--content", "--demo"}) {
        EXPECT_NE(run.output.find(flag), std::string::npos) << flag;
    }
}

} // namespace
