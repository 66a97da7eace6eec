#include "CommandLine.h"

#include <charconv>
#include <string_view>

namespace gw::app {

namespace {

template <class T>
bool ParseNumber(std::string_view text, T minimum, T& out)
{
    T value{};
    const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (status != std::errc() || end != text.data() + text.size() || value < minimum) return false;
    out = value;
    return true;
}

struct Reader {
    int argc;
    const char* const* argv;
    int index = 1;
    std::string& error;

    // The value after the flag at `index`; empty with `error` set when it is missing.
    std::optional<std::string_view> Value(std::string_view flag)
    {
        if (index + 1 >= argc) {
            error = std::string(flag) + " needs a value";
            return std::nullopt;
        }
        return std::string_view(argv[++index]);
    }
    template <class T>
    bool Number(std::string_view flag, T minimum, T& out)
    {
        const auto text = Value(flag);
        if (!text) return false;
        if (ParseNumber(*text, minimum, out)) return true;
        error = std::string(flag) + " needs a whole number of at least " + std::to_string(minimum) + ", not '" +
                std::string(*text) + "'";
        return false;
    }
    bool Text(std::string_view flag, std::string& out)
    {
        const auto text = Value(flag);
        if (!text) return false;
        out = *text;
        return true;
    }
};

template <class T>
bool Optional(Reader& reader, std::string_view flag, T minimum, std::optional<T>& out)
{
    T value{};
    if (!reader.Number(flag, minimum, value)) return false;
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
        if (flag == "--help" || flag == "-h") {
            options.help = true;
        } else if (flag == "--level") {
            ok = Optional(r, flag, -1, options.level);
        } else if (flag == "--frames") {
            ok = Optional(r, flag, 1, options.frames);
        } else if (flag == "--bench-frames") {
            ok = Optional(r, flag, 1, options.benchFrames);
        } else if (flag == "--seed") {
            ok = Optional<std::uint64_t>(r, flag, 0, options.seed);
        } else if (flag == "--units") {
            ok = Optional(r, flag, 0, options.units);
        } else if (flag == "--arrows") {
            ok = Optional(r, flag, 0, options.arrows);
        } else if (flag == "--game-speed") {
            ok = Optional(r, flag, 1, options.gameSpeed);
            if (ok && *options.gameSpeed > 3) {
                error = "--game-speed needs 1, 2 or 3, not '" + std::to_string(*options.gameSpeed) + "'";
                ok = false;
            }
        } else if (flag == "--screenshot") {
            ok = r.Text(flag, options.screenshot);
        } else if (flag == "--data-dir") {
            ok = r.Text(flag, options.dataFolder);
        } else if (flag == "--content") {
            ok = r.Text(flag, options.contentFolder);
        } else {
            error = "unknown option '" + std::string(flag) + "' (see --help)";
            ok = false;
        }
        if (!ok) return false;
    }
    return true;
}

std::string HelpText()
{
    return "Usage: gatewarden [options]\n"
           "Hold the castle against the waves of orcs.\n"
           "\n"
           "  --level L         start level L at once (without it the level menu shows)\n"
           "  --frames N        run N frames of 1/60 s each, then quit\n"
           "  --screenshot FILE write the last frame as a PNG file (with --frames: after N frames)\n"
           "  --seed S          seed the game's random numbers, to replay a battle\n"
           "  --data-dir DIR    keep saved progress in DIR instead of the user's data folder\n"
           "  --game-speed N    start every battle at game speed N: 1 (default), 2 or 3\n"
           "  --bench-frames N  draw N frames as fast as possible and print frame-time percentiles\n"
           "  --content DIR     read the game's content from DIR\n"
           "  --units N         with --level, a crowd of the game's units standing on that\n"
           "                    battlefield, for benchmarks\n"
           "  --arrows N        with --level, arrows in flight over the field, as --units\n"
           "  --help            show this text\n"
           "\n"
           "Keys: F11 or Alt+Enter fullscreen, F12 screenshot to the pictures folder, Escape back.\n";
}

} // namespace gw::app
