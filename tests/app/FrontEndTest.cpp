/*
 * Checks the pieces of the front end that work without a window: reading the command line,
 * choosing folders, summing up frame times, measuring the process's memory and turning SDL events
 * into game input. Most checks hand plain values to a function and compare what comes back, with
 * tables of named cases where many inputs share one rule. The folder checks also create
 * directories on disk as they go, since the answer depends on what exists. The event checks build
 * SDL events by hand and send them through one EventMapping into one Input, so each step there
 * builds on the state the earlier events left.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "CommandLine.h"
#include "EventMapping.h"
#include "Folders.h"
#include "FrameTimes.h"
#include "ProcessMemory.h"
#include "support/ScratchFolder.h"

namespace gw::app {
namespace {

namespace fs = std::filesystem;

TEST(CommandLine, ReadsEveryFlagAndRefusesWhatIsMalformed)
{
    // The flags that may be repeated are given twice or mixed here, and 0 arrows stands at the low
    // end of its range, so a count of zero has to pass as a real value.
    const char* full[] = {"gatewarden", "--level", "8", "--frames", "120", "--screenshot", "out.png", "--seed", "42",
                          "--data-dir", "save", "--content", "c", "--units", "200", "--arrows", "0",
                          "--hover", "5:640,470", "--click", "9:10,20", "--key", "12:escape", "--key", "3:[",
                          "--show", "ui/pnlNewGame", "--window", "2520x1080"};
    Options o;
    std::string error;
    // An assertion that stops the test, because everything below reads the options this call fills
    // in.
    ASSERT_TRUE(ParseCommandLine(static_cast<int>(std::size(full)), full, o, error)) << error;
    EXPECT_EQ(o.level, 8);
    EXPECT_EQ(o.frames, 120);
    EXPECT_EQ(o.screenshot, "out.png");
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.dataFolder, "save");
    EXPECT_EQ(o.contentFolder, "c");
    EXPECT_EQ(o.units, 200);
    EXPECT_EQ(o.arrows, 0);
    ASSERT_TRUE(o.window.has_value());
    EXPECT_EQ(o.window->width, 2520);
    EXPECT_EQ(o.window->height, 1080);
    // Hovers and clicks share one list in the order they were given, told apart by their click
    // flag. The size is asserted first so that the indexing below stays within the list.
    ASSERT_EQ(o.pointerSteps.size(), 2u);
    EXPECT_EQ(o.pointerSteps[0].frame, 5);
    EXPECT_EQ(o.pointerSteps[0].x, 640);
    EXPECT_EQ(o.pointerSteps[0].y, 470);
    EXPECT_FALSE(o.pointerSteps[0].click);
    EXPECT_TRUE(o.pointerSteps[1].click);
    ASSERT_EQ(o.keySteps.size(), 2u);
    // Key steps keep the order of the command line and are not sorted by frame: the step for frame
    // 12 comes before the one for frame 3.
    EXPECT_EQ(o.keySteps[0].frame, 12);
    EXPECT_EQ(o.keySteps[0].key, gw::Key::Escape);
    EXPECT_EQ(o.keySteps[1].key, gw::Key::LeftBracket);
    EXPECT_EQ(o.shownObjects, std::vector<std::string>{"ui/pnlNewGame"});
    EXPECT_TRUE(o.Unattended());

    struct Case {
        const char* name;
        std::vector<const char*> args;
        const char* errorMentions;
    };
    // Limits are tried just past their ends, such as -2 and 13 for levels -1 to 12. The seed
    // 18446744073709551616 is 2 to the power 64, one more than an unsigned 64-bit number holds, so
    // it must be refused and not wrap round to 0.
    const Case bad[] = {
        {"missing value", {"--frames"}, "--frames needs a value"},
        {"not a number", {"--bench-frames", "many"}, "'many'"},
        {"trailing junk", {"--level", "3x"}, "'3x'"},
        {"below the training level", {"--level", "-2"}, "--level needs a whole number from -1 to 12, not '-2'"},
        {"after the last level", {"--level", "13"}, "from -1 to 12, not '13'"},
        {"no such level", {"--level", "99"}, "from -1 to 12, not '99'"},
        {"no frame", {"--frames", "0"}, "--frames needs a whole number from 1 to 10000000, not '0'"},
        {"frames for days", {"--frames", "10000001"}, "from 1 to 10000000"},
        {"frames beyond the type", {"--frames", "99999999999999999999"}, "from 1 to 10000000"},
        {"bench frames for days", {"--bench-frames", "10000001"}, "--bench-frames needs a whole number from 1 to"},
        {"a crowd beyond the memory", {"--units", "2001"}, "--units needs a whole number from 0 to 2000"},
        {"negative crowd", {"--units", "-1"}, "--units needs a whole number from 0 to 2000"},
        {"arrows beyond the memory", {"--arrows", "10001"}, "--arrows needs a whole number from 0 to 10000"},
        {"seed beyond the type", {"--seed", "18446744073709551616"}, "--seed needs a whole number from 0 to"},
        {"negative seed", {"--seed", "-1"}, "--seed needs a whole number from 0 to"},
        {"empty data folder", {"--data-dir", ""}, "--data-dir needs a folder, not an empty value"},
        {"empty content folder", {"--content", ""}, "--content needs a folder, not an empty value"},
        {"empty screenshot", {"--screenshot", ""}, "--screenshot needs a file name, not an empty value"},
        {"a pointer step without its frame", {"--click", "640,470"}, "--click needs FRAME:X,Y"},
        {"a key the game has no use for", {"--key", "4:q"}, "--key needs FRAME:KEY"},
        {"a window without its height", {"--window", "1280"}, "--window needs WIDTHxHEIGHT"},
        {"a window too small for the controls", {"--window", "200x200"}, "from 320 to 8192 pixels, not '200x200'"},
        {"unknown flag", {"--fullscreen"}, "unknown option '--fullscreen'"},
    };
    for (const Case& c : bad) {
        SCOPED_TRACE(c.name);
        // The program's name takes the first place, as in a real argument list, so the case's own
        // arguments start at index 1.
        std::vector<const char*> argv{"gatewarden"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        Options ignored;
        std::string message;
        // No null pointer follows the last argument here, so the count alone bounds the array.
        // With "--frames" as the last of two entries, the parser must notice the missing value
        // without reading a third.
        EXPECT_FALSE(ParseCommandLine(static_cast<int>(argv.size()), argv.data(), ignored, message));
        // The expected text is a fragment of the message, so wording outside it can change without
        // breaking the case.
        EXPECT_NE(message.find(c.errorMentions), std::string::npos) << message;
    }
}

TEST(Folders, ScreenshotsGoToThePicturesFolderWhereverItIs)
{
    const fs::path root = test::ScratchFolder();
    const std::string home = (root / "home").string(), data = (root / "data").string();
    const std::string xdg = (root / "home" / "Bilder").string(), plain = (root / "home" / "Pictures").string();
    // This makes the home folder too, as the parent of Bilder. Pictures is left out until later,
    // because the fallback to the data folder needs it to be absent.
    fs::create_directories(xdg);
    fs::create_directories(data);
    EXPECT_EQ(PicturesFolder(xdg, home, data), xdg) << "the configured folder, whatever its name";
    // xdg-user-dir answers the home folder itself when nothing is configured.
    EXPECT_EQ(PicturesFolder(home, home, data), data) << "no ~/Pictures yet";
    // From here on the same arguments as above give a different answer, so this step has to stay
    // after the check that expects the data folder.
    fs::create_directories(plain);
    EXPECT_EQ(PicturesFolder(home, home, data), plain);
    EXPECT_EQ(PicturesFolder("", home, data), plain) << "no xdg-user-dir";
    // A configured folder that does not exist is passed over, and with an empty home there is no
    // Pictures folder to try, which leaves the data folder.
    EXPECT_EQ(PicturesFolder((root / "gone").string(), "", data), data);
}

TEST(Folders, CompiledProgramsGoToTheXdgCacheHomeOrTheHomesCacheFolder)
{
    struct Case {
        const char* name;
        // A pointer and not a string, so that a variable that is not set (null) stays distinct
        // from one set to nothing.
        const char* xdg;
        std::string home;
        std::string expected;
    };
    const Case cases[] = {
        {"configured", "/srv/cache", "/home/ann", "/srv/cache/gatewarden/programs"},
        {"unset", nullptr, "/home/ann", "/home/ann/.cache/gatewarden/programs"},
        {"empty, which counts as unset", "", "/home/ann", "/home/ann/.cache/gatewarden/programs"},
        {"relative, which the rules say to ignore", "cache", "/home/ann", "/home/ann/.cache/gatewarden/programs"},
        {"no home either: no cache", nullptr, "", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(ProgramCacheFolder(c.xdg, c.home), c.expected) << c.name;
}

TEST(FrameTimes, PercentilesByNearestRank)
{
    // Filled from 100 down to 1, so the percentiles come out right only if the summary does not
    // rely on sorted input. Of 100 samples the 90th smallest is 90, and the mean is 5050 / 100 =
    // 50.5.
    std::vector<double> ms;
    for (int i = 100; i >= 1; --i) ms.push_back(i);
    const FrameTimeSummary s = Summarise(ms);
    EXPECT_EQ(s.p50, 50);
    EXPECT_EQ(s.p90, 90);
    EXPECT_EQ(s.p99, 99);
    EXPECT_DOUBLE_EQ(s.mean, 50.5);
    // With a single sample each rank lands on that sample; with none, the summary must still
    // return and report zero frames.
    EXPECT_EQ(Summarise({7}).p99, 7);
    EXPECT_EQ(Summarise({}).frames, 0u);
}

TEST(ProcessMemory, ABlockWrittenThroughCountsAsResidentInMebibytes)
{
    // Read in the kernel's kB and the allocator's bytes: a wrong unit is off by a thousandfold.
    constexpr std::size_t BlockMiB = 32;
    const ProcessMemory before = MeasureProcessMemory();
    // Shifting by 20 turns mebibytes into bytes: 32 becomes 33554432. Pages count as resident once
    // they are written, hence the fill before the second measurement.
    std::vector<char> block(BlockMiB << 20);
    std::memset(block.data(), 1, block.size());
    const ProcessMemory after = MeasureProcessMemory();
    EXPECT_GT(before.residentMiB, 1);
    // The growth may fall 2 MiB short of the block or run up to 16 MiB over it, so from 30 to just
    // under 48 MiB passes. The slack allows for other memory coming and going between the two
    // readings.
    EXPECT_GE(after.residentMiB - before.residentMiB, BlockMiB - 2);
    EXPECT_LT(after.residentMiB - before.residentMiB, BlockMiB + 16);
    EXPECT_GE(after.peakResidentMiB, after.residentMiB);
#if !defined(__SANITIZE_ADDRESS__)
    // The sanitiser's allocator keeps the C allocator's books empty.
    EXPECT_GE(after.heapInUseMiB - before.heapInUseMiB, BlockMiB - 1);
#endif
    // Reading a byte after the measurements gives the fill a use, and keeps the block needed until
    // then.
    EXPECT_NE(block[block.size() / 2], 0);
}

// Positions are in window units from the top left. The last parameter names the device:
// SDL_TOUCH_MOUSEID marks a mouse event that SDL made out of a touch.
SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0)
{
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// Unlike the mouse's, a finger's position is a fraction of the window from 0 to 1, and its id ties
// a later release to the press.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y)
{
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event KeyEvent(Uint32 type, SDL_Keycode key, Uint16 mod = KMOD_NONE)
{
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    return e;
}

TEST(EventMapping, MouseAndFirstFingerDriveThePointerInScreenCoordinates)
{
    // A window of 640 x 360 units on a 1280 x 720 drawable (a high-density display).
    const Screen screen(1280, 720);
    // Each window unit covers two pixels, so the press at (10, 20) lands at (20, 40) from the top,
    // which is 720 - 40 = 680 from the bottom.
    const Vector2 window{640, 360};
    Input input;
    EventMapping mapping;
    mapping.Apply(Mouse(SDL_MOUSEBUTTONDOWN, 10, 20), input, screen, window);
    EXPECT_TRUE(input.PointerHeld());
    EXPECT_EQ(input.PointerPosition(), (Vector2{20, 680})) << "top-left window origin to bottom-left pixels";
    // SDL's copy of a touch as a mouse press must not become a second press or release.
    mapping.Apply(Mouse(SDL_MOUSEBUTTONUP, 100, 100, SDL_TOUCH_MOUSEID), input, screen, window);
    EXPECT_TRUE(input.PointerHeld());
    mapping.Apply(Mouse(SDL_MOUSEBUTTONUP, 10, 20), input, screen, window);
    EXPECT_FALSE(input.PointerHeld());
    EXPECT_FALSE(input.PointerHovers()) << "only a mouse that moves over the window hovers";
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 30;
    motion.motion.y = 40;
    mapping.Apply(motion, input, screen, window);
    EXPECT_TRUE(input.PointerHovers());

    // A new frame parts the mouse's press and release from the finger's, so the count of
    // transitions at the end covers the finger alone.
    input.BeginFrame();
    mapping.Apply(Finger(SDL_FINGERDOWN, 7, 0.25f, 0.25f), input, screen, window);
    EXPECT_FALSE(input.PointerHovers()) << "a finger points only while it is down";
    mapping.Apply(Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f), input, screen, window);
    mapping.Apply(Finger(SDL_FINGERUP, 8, 0.9f, 0.9f), input, screen, window);
    EXPECT_TRUE(input.PointerHeld()) << "a second finger neither presses nor lets go";
    // Still the first finger's place: 0.25 x 1280 = 320 across, and 720 - 0.25 x 720 = 540 up. The
    // second finger would have given (1152, 72).
    EXPECT_EQ(input.PointerPosition(), (Vector2{320, 540}));
    mapping.Apply(Finger(SDL_FINGERUP, 7, 0.5f, 0.5f), input, screen, window);
    EXPECT_FALSE(input.PointerHeld());
    // One press and one release, both from finger 7; finger 8 adds none.
    EXPECT_EQ(input.PointerTransitions().size(), 2u);
}

TEST(EventMapping, KeysReachTheGameAndTheWindowShortcutsReachTheFrontEnd)
{
    const Screen screen(1280, 720);
    Input input;
    EventMapping mapping;
    // The window has the same size as the drawable here, so no scaling enters. Input and mapping
    // are shared by all the calls, and no new frame begins between them.
    const auto apply = [&](const SDL_Event& e) { return mapping.Apply(e, input, screen, {1280, 720}); };
    EXPECT_EQ(apply(KeyEvent(SDL_KEYDOWN, SDLK_ESCAPE)), FrontEndAction::None);
    EXPECT_TRUE(input.KeyWentDown(Key::Escape));
    EXPECT_EQ(apply(KeyEvent(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT)), FrontEndAction::ToggleFullscreen);
    EXPECT_FALSE(input.KeyWentDown(Key::Return)) << "Alt+Enter is the window's, not the game's";
    EXPECT_EQ(apply(KeyEvent(SDL_KEYDOWN, SDLK_F11)), FrontEndAction::ToggleFullscreen);
    EXPECT_EQ(apply(KeyEvent(SDL_KEYDOWN, SDLK_F12)), FrontEndAction::Screenshot);
    // F12 goes both ways: the front end gets its screenshot action and the game still sees the
    // key, unlike Return with Alt held.
    EXPECT_TRUE(input.KeyWentDown(Key::F12));
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    EXPECT_EQ(apply(focus), FrontEndAction::FocusLost);
    // Window events share one type and differ in this inner field, so the same event can be reused
    // for the close request.
    focus.window.event = SDL_WINDOWEVENT_CLOSE;
    EXPECT_EQ(apply(focus), FrontEndAction::Quit);
}

} // namespace
} // namespace gw::app
