// The game run as a script would run it: its exit codes, its messages and its last frame.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "GameProcess.h"
#include "support/ScratchFolder.h"

namespace {

using gw::testing::LoadPicture;
using gw::testing::Picture;
using gw::testing::RunGame;
using gw::testing::RunResult;

TEST(GameRun, FramesOfALevelEndInAScreenshotOfItsFieldAndTheBattleScreen)
{
    const std::string shot = std::string(GATEWARDEN_TEST_OUTPUT) + "/app-training-level.png";
    std::filesystem::create_directories(GATEWARDEN_TEST_OUTPUT);
    // A picture kept from an earlier run would let the test pass though this run drew nothing, so
    // it goes first. Removing a file that does not exist is no error here.
    std::filesystem::remove(shot);
    // The training level is open on a new device, so an empty data folder of the test's own does.
    const RunResult run = RunGame("--level -1 --frames 5 --seed 3 --data-dir '" + gw::test::ScratchFolder().string() +
                                  "' --screenshot '" + shot + "'");
    // An assertion that ends the test, since without a finished run there is no picture worth
    // loading.
    ASSERT_EQ(run.exitCode, 0) << run.output;

    const Picture picture = LoadPicture(shot);
    ASSERT_FALSE(picture.Empty()) << shot;
    EXPECT_EQ(picture.width, 1280);
    EXPECT_EQ(picture.height, 720);
    std::set<int> colours;
    // Every 97th pixel is enough to tell a drawn field from a blank one. 1280 is not a multiple of
    // 97, so the sampled columns shift from row to row: 921600 pixels give 9502 samples.
    for (int i = 0; i < picture.width * picture.height; i += 97) {
        // Three bytes a pixel, rows one after another without gaps.
        const unsigned char* p = &picture.rgb[static_cast<std::size_t>(i) * 3];
        colours.insert(p[0] << 16 | p[1] << 8 | p[2]);
    }
    // The gold amount at the top left of the battle screen: bright letters on their dark box.
    int bright = 0;
    for (int y = 25; y < 75; ++y) {
        // The whole condition is worked out before the addition, so each pixel adds 1 or 0. The
        // box holds 160 x 50 = 8000 pixels, of which more than 40 must be bright.
        for (int x = 80; x < 240; ++x) bright += picture.At(x, y)[0] > 200 && picture.At(x, y)[1] > 180 ? 1 : 0;
    }
    EXPECT_GT(colours.size(), 100u) << "the field looks blank";
    EXPECT_GT(bright, 40) << "the battle screen's text is missing";
}

TEST(GameRun, FailuresEndWithAMessageAndNoCrash)
{
    struct Case {
        const char* name;
        std::string arguments;
        std::string environment;
        // In the table below 2 goes with arguments or content the game refuses, and 1 with a
        // display it cannot open.
        int exitCode;
        const char* mentions;
    };
    const Case cases[] = {
        {"unknown flag", "--fly", "", 2, "unknown option '--fly'"},
        {"missing content folder", "--frames 1 --content /nonexistent/gatewarden", "", 2, "content folder"},
        {"no display", "--frames 1", "DISPLAY=:12345 SDL_VIDEODRIVER=x11", 1, "display"},
        {"content that is not the game's", "--frames 1 --content .", "", 2, "content cannot be loaded"},
        {"no such level", "--frames 1 --level 99", "", 2, "--level needs a whole number from -1 to 12"},
        {"empty data folder", "--frames 1 --data-dir ''", "", 2, "--data-dir needs a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RunResult run = RunGame(c.arguments, c.environment);
        // Expectations rather than assertions, so one failing case does not keep the later ones
        // from running.
        EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
        EXPECT_NE(run.output.find(c.mentions), std::string::npos) << run.output;
    }
}

TEST(GameRun, HelpListsTheFlags)
{
    const RunResult run = RunGame("--help");
    EXPECT_EQ(run.exitCode, 0);
    // Finding "--frames" is a check of its own: "--bench-frames" has only one hyphen before
    // "frames" and does not contain it.
    for (const char* flag : {"--level", "--frames", "--screenshot", "--seed", "--data-dir", "--bench-frames",
                             "--content", "--units", "--arrows"}) {
        EXPECT_NE(run.output.find(flag), std::string::npos) << flag;
    }
}

} // namespace
