// The game run as a script would run it: its exit codes, its messages and its last frame.

#include <gtest/gtest.h>
#include <stb_image.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

namespace {

struct RunResult {
    int exitCode = -1;
    std::string output;   // standard output and error together
};

// Mesa's allocations outlive the leak checker's view (see the renderer's tests); without a display
// the game is pointed at SDL's offscreen driver by name, which it accepts.
RunResult RunGame(const std::string& arguments, const std::string& environment = "")
{
    std::string command = "ASAN_OPTIONS=detect_leaks=0 ";
    if (!std::getenv("DISPLAY")) command += "SDL_VIDEODRIVER=offscreen ";
    command += environment + " '" GATEWARDEN_EXE "' " + arguments + " 2>&1";
    RunResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    std::array<char, 4096> buffer{};
    while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe)) result.output += buffer.data();
    const int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

TEST(GameRun, DemoFramesEndInAScreenshotOfTheFieldAndItsInterface)
{
    const std::string shot = std::string(GATEWARDEN_TEST_OUTPUT) + "/app-demo.png";
    std::filesystem::create_directories(GATEWARDEN_TEST_OUTPUT);
    std::filesystem::remove(shot);
    const RunResult run = RunGame("--demo --units 20 --arrows 10 --frames 5 --screenshot '" + shot + "'");
    ASSERT_EQ(run.exitCode, 0) << run.output;

    int w = 0, h = 0, channels = 0;
    unsigned char* pixels = stbi_load(shot.c_str(), &w, &h, &channels, 3);
    ASSERT_NE(pixels, nullptr) << shot;
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 720);
    std::set<int> colours;
    for (int i = 0; i < w * h; i += 97) colours.insert(pixels[i * 3] << 16 | pixels[i * 3 + 1] << 8 | pixels[i * 3 + 2]);
    // The gold label's row at the top left: bright letters on the dark bar.
    int bright = 0;
    for (int y = 20; y < 50; ++y) {
        for (int x = 24; x < 160; ++x) bright += pixels[(y * w + x) * 3] > 200 ? 1 : 0;
    }
    stbi_image_free(pixels);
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
