#pragma once
// The desktop game's flags (see HelpText). Parsing never exits or prints: Main decides.

#include <cstdint>
#include <optional>
#include <string>

namespace gw::app {

struct Options {
    std::optional<int> level;          // --level L: start that level; without it the menu shows
    std::optional<int> frames;         // --frames N: run N frames of 1/60 s each, then quit
    std::string screenshot;            // --screenshot FILE: the last frame as PNG (with --frames)
    std::optional<std::uint64_t> seed; // --seed S
    std::string dataFolder;            // --data-dir DIR: saved progress and screenshots' fallback
    std::optional<int> benchFrames;    // --bench-frames N: time N frames, print percentiles, quit
    std::string contentFolder;         // --content DIR: instead of the one beside the binary
    // --units N, --arrows N: with --level, a crowd of figures added to the battlefield, for
    // benchmarks.
    std::optional<int> units;
    std::optional<int> arrows;
    std::optional<int> gameSpeed;      // --game-speed 1|2|3: the speed every battle starts at
    bool help = false;                 // --help, -h

    // Run by a script rather than a person: no message boxes, no vsync, frames of exactly 1/60 s.
    bool Unattended() const { return frames.has_value() || benchFrames.has_value(); }
};

// False with `error` naming the flag when the command line is malformed.
bool ParseCommandLine(int argc, const char* const* argv, Options& options, std::string& error);
std::string HelpText();

} // namespace gw::app
