/*
 * Turns the program's arguments into Options, stopping at the first one it cannot accept.
 * ParseCommandLine matches each flag and hands it to a Reader, whose methods fetch the value,
 * check it and store it. Both move the same index: the loop steps from flag to flag, and
 * Reader::Value steps onto a flag's value in between. Errors go straight into the caller's string,
 * and options read before the failure stay set. A repeated flag overwrites its earlier value,
 * except for the scripted-run flags, which add to lists.
 */
#include "CommandLine.h"

#include <array>
#include <charconv>
#include <limits>
#include <string_view>
#include <utility>

#include "battle/LevelTable.h"
#include "platform/core/GameSpeed.h"

namespace gw::app {

namespace {

// Beyond these a run would take days or the machine's memory (every frame time is kept, every
// figure is a scene object), and no benchmark needs them.
constexpr int MaxFrames = 10'000'000;
constexpr int MaxCrowdUnits = 2'000;
constexpr int MaxCrowdArrows = 10'000;
// This bounds pointer positions by themselves; they are not compared with the size given to
// --window.
constexpr int MaxWindowPoint = 100'000;   // pixels: far beyond any window
constexpr int MinWindowSide = 320;        // pixels: below this no control of the battle screen fits
constexpr int MaxWindowSide = 8'192;      // pixels: beyond the largest drawable GL ES promises

// The names --key takes, as the keys' own labels read.
constexpr std::array<std::pair<std::string_view, Key>, KeyCount> KeyNames{{
    {"escape", Key::Escape}, {"return", Key::Return}, {"space", Key::Space}, {"home", Key::Home},
    {"f11", Key::F11}, {"f12", Key::F12}, {"[", Key::LeftBracket}, {"]", Key::RightBracket},
    {"+", Key::Plus}, {"-", Key::Minus}, {"1", Key::Digit1}, {"2", Key::Digit2}, {"3", Key::Digit3},
    {"4", Key::Digit4}, {"left", Key::Left}, {"right", Key::Right}, {"up", Key::Up}, {"down", Key::Down},
    {"w", Key::W}, {"a", Key::A}, {"s", Key::S}, {"d", Key::D},
}};

// Accepts text only if the whole of it is one decimal number within the range, both ends included.
// from_chars skips no spaces and takes no plus sign, and it reports empty text and values too
// large for T as errors. "12x" fails because reading stops before the end. On failure `out` keeps
// its old value.
template <class T>
bool ParseNumber(std::string_view text, T minimum, T maximum, T& out)
{
    T value{};
    const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (status != std::errc() || end != text.data() + text.size() || value < minimum || value > maximum) return false;
    out = value;
    return true;
}

// Walks over the arguments without copying them: the views it hands out point into argv, so argv
// must outlive them. The index starts at 1 to pass over the program's name.
struct Reader {
    int argc;
    const char* const* argv;
    int index = 1;
    std::string& error;

    // The value after the flag at `index`; empty with `error` set when it is missing.
    std::optional<std::string_view> Value(std::string_view flag)
    {
        // Whatever follows the flag counts as its value, even if it begins with a dash. That is
        // what lets "--level -1" work, and it also means that "--frames --seed" is reported as a
        // bad number for --frames.
        if (index + 1 >= argc) {
            error = std::string(flag) + " needs a value";
            return std::nullopt;
        }
        // The index moves before the read and stays on the value, so the loop's own step then
        // lands on the next flag.
        return std::string_view(argv[++index]);
    }
    template <class T>
    bool Number(std::string_view flag, T minimum, T maximum, T& out)
    {
        const auto text = Value(flag);
        if (!text) return false;
        if (ParseNumber(*text, minimum, maximum, out)) return true;
        error = std::string(flag) + " needs a whole number from " + std::to_string(minimum) + " to " +
                std::to_string(maximum) + ", not '" + std::string(*text) + "'";
        return false;
    }
    // "F:X,Y"
    bool Step(std::string_view flag, bool click, std::vector<PointerStep>& out)
    {
        const auto text = Value(flag);
        if (!text) return false;
        // For "30:640,360" the colon is at 2 and the comma at 6, so the pieces are "30", the three
        // characters from 3 on, "640", and "360".
        const std::size_t colon = text->find(':');
        const std::size_t comma = text->find(',');
        PointerStep step{.click = click};
        // The separators are tested first because the pieces below are cut at their positions. An
        // empty piece, or a second comma as in "30:1,2,3", fails in ParseNumber, which must use up
        // its whole piece.
        if (colon == std::string_view::npos || comma == std::string_view::npos || comma < colon ||
            !ParseNumber(text->substr(0, colon), 0, MaxFrames, step.frame) ||
            !ParseNumber(text->substr(colon + 1, comma - colon - 1), 0, MaxWindowPoint, step.x) ||
            !ParseNumber(text->substr(comma + 1), 0, MaxWindowPoint, step.y)) {
            error = std::string(flag) + " needs FRAME:X,Y, not '" + std::string(*text) + "'";
            return false;
        }
        out.push_back(step);
        return true;
    }
    // "F:NAME"
    bool KeyPress(std::string_view flag, std::vector<KeyStep>& out)
    {
        const auto text = Value(flag);
        if (!text) return false;
        const std::size_t colon = text->find(':');
        KeyStep step;
        // The frame is checked before the name is looked up. A bad frame, a missing colon and an
        // unknown name all end in the same message below.
        if (colon != std::string_view::npos && ParseNumber(text->substr(0, colon), 0, MaxFrames, step.frame)) {
            for (const auto& [name, key] : KeyNames) {
                // The name is everything after the first colon and must match exactly, so "Escape"
                // is not accepted for "escape".
                if (name != text->substr(colon + 1)) continue;
                step.key = key;
                out.push_back(step);
                return true;
            }
        }
        error = std::string(flag) + " needs FRAME:KEY with a key such as escape, space or home, not '" +
                std::string(*text) + "'";
        return false;
    }
    // "WxH"
    bool Size(std::string_view flag, std::optional<WindowSize>& out)
    {
        const auto text = Value(flag);
        if (!text) return false;
        // Only a small x separates the sides: "1280x720" splits at 4 into "1280" and "720". `out`
        // is assigned after both sides have passed, so a half-read size is not stored.
        const std::size_t x = text->find('x');
        WindowSize size;
        if (x == std::string_view::npos ||
            !ParseNumber(text->substr(0, x), MinWindowSide, MaxWindowSide, size.width) ||
            !ParseNumber(text->substr(x + 1), MinWindowSide, MaxWindowSide, size.height)) {
            error = std::string(flag) + " needs WIDTHxHEIGHT, each from " + std::to_string(MinWindowSide) + " to " +
                    std::to_string(MaxWindowSide) + " pixels, not '" + std::string(*text) + "'";
            return false;
        }
        out = size;
        return true;
    }
    // An empty name would mean some other file: the working folder, or the player's own data.
    bool Text(std::string_view flag, const char* what, std::string& out)
    {
        const auto text = Value(flag);
        if (!text) return false;
        if (text->empty()) {
            error = std::string(flag) + " needs " + what + ", not an empty value";
            return false;
        }
        out = *text;
        return true;
    }
};

// Fills the optional only after the value has passed its check, so an option that holds a value
// was given on the command line and lies in range. This lets callers tell "--units 0" from no
// --units at all.
template <class T>
bool Optional(Reader& reader, std::string_view flag, T minimum, T maximum, std::optional<T>& out)
{
    T value{};
    if (!reader.Number(flag, minimum, maximum, value)) return false;
    out = value;
    return true;
}

} // namespace

bool ParseCommandLine(int argc, const char* const* argv, Options& options, std::string& error)
{
    Reader r{argc, argv, 1, error};
    for (; r.index < argc; ++r.index) {
        const std::string_view flag = argv[r.index];
        bool ok = true;
        // Parsing goes on after --help, so a malformed flag later on the line still makes the
        // whole call fail.
        if (flag == "--help" || flag == "-h") {
            options.help = true;
        } else if (flag == "--level") {
            // Each flag is checked on its own and not against the others; --units without --level,
            // for example, is accepted here.
            ok = Optional(r, flag, FirstLevel, LastLevel, options.level);
        } else if (flag == "--frames") {
            ok = Optional(r, flag, 1, MaxFrames, options.frames);
        } else if (flag == "--bench-frames") {
            ok = Optional(r, flag, 1, MaxFrames, options.benchFrames);
        } else if (flag == "--seed") {
            // T is named because the two limits have different types, int for 0 and a 64-bit
            // unsigned one for the maximum, and it could not be deduced from them.
            ok = Optional<std::uint64_t>(r, flag, 0, std::numeric_limits<std::uint64_t>::max(), options.seed);
        } else if (flag == "--units") {
            ok = Optional(r, flag, 0, MaxCrowdUnits, options.units);
        } else if (flag == "--arrows") {
            ok = Optional(r, flag, 0, MaxCrowdArrows, options.arrows);
        } else if (flag == "--game-speed") {
            ok = Optional(r, flag, GameSpeed::Slowest, GameSpeed::Fastest, options.gameSpeed);
        } else if (flag == "--hover" || flag == "--click") {
            // Both flags add to one list, which keeps moves and clicks in the order they were
            // typed. Nothing here sorts them by frame.
            ok = r.Step(flag, flag == "--click", options.pointerSteps);
        } else if (flag == "--key") {
            ok = r.KeyPress(flag, options.keySteps);
        } else if (flag == "--show") {
            // The new entry is added first and Text writes straight into it. If the value is
            // missing or empty, a blank entry stays behind, but parsing then ends with false.
            ok = r.Text(flag, "an object's path", options.shownObjects.emplace_back());
        } else if (flag == "--screenshot") {
            ok = r.Text(flag, "a file name", options.screenshot);
        } else if (flag == "--window") {
            ok = r.Size(flag, options.window);
        } else if (flag == "--data-dir") {
            ok = r.Text(flag, "a folder", options.dataFolder);
        } else if (flag == "--content") {
            ok = r.Text(flag, "a folder", options.contentFolder);
        } else {
            error = "unknown option '" + std::string(flag) + "' (see --help)";
            ok = false;
        }
        if (!ok) return false;
    }
    return true;
}

// The limits of 10000000 frames, 2000 units and 10000 arrows are written out as plain text here.
// Changing MaxFrames, MaxCrowdUnits or MaxCrowdArrows means changing these lines too.
std::string HelpText()
{
    return "Usage: gatewarden [options]\n"
           "Hold the castle against the waves of orcs.\n"
           "\n"
           "  --level L         start level L (-1, training, to 12) at once; without it the menu shows\n"
           "  --frames N        run N frames of 1/60 s each (up to 10000000), then quit\n"
           "  --screenshot FILE write the last frame as a PNG file (with --frames: after N frames)\n"
           "  --seed S          seed the game's random numbers, to replay a battle\n"
           "  --window WxH      open the window W x H pixels large (default 1280x720)\n"
           "  --data-dir DIR    keep saved progress in DIR instead of the user's data folder\n"
           "  --game-speed N    start every battle at game speed N: 1 (default), 2 or 3\n"
           "  --bench-frames N  draw N frames as fast as possible and print frame-time percentiles\n"
           "  --content DIR     read the game's content from DIR\n"
           "  --units N         with --level, a crowd of up to 2000 of the game's units standing on\n"
           "                    that battlefield, for benchmarks\n"
           "  --arrows N        with --level, up to 10000 arrows in flight over the field, as --units\n"
           "  --hover F:X,Y     (scripted runs) at frame F move the mouse to window point X,Y\n"
           "  --click F:X,Y     (scripted runs) at frame F click there; both may repeat\n"
           "  --key F:KEY       (scripted runs) at frame F press KEY (escape, space, home, left, w,\n"
           "                    1, [ ...) and let it go a frame later; may repeat\n"
           "  --show PATH       (scripted runs) show the interface object at PATH of the game's\n"
           "                    canvas (ui/pnlNewGame ...) from the start, for pictures; may repeat\n"
           "  --help            show this text\n"
           "\n"
           "Keys in a battle:\n"
           "  1 2 3 4           choose the heavy warrior, archer, cavalry or elf\n"
           "  arrows, W A S D   move the camera as the joystick does on that battlefield\n"
           "  mouse wheel       the same, where the joystick goes up and down (levels 8 to 13)\n"
           "  Space             pause and resume\n"
           "  ] or +, [ or -    game speed faster, slower\n"
           "  F11 or Alt+Enter  fullscreen;  F12 screenshot to the pictures folder;  Escape back\n";
}

} // namespace gw::app
