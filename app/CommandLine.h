#pragma once
// The desktop game's flags (see HelpText). Parsing never exits or prints: Main decides.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/canvas/Input.h"

namespace gw::app {

// A pointer action of a scripted run, at the start of shown frame `frame` (0 is the first), at a
// window point (pixels from the top-left corner, as a screenshot shows them).
struct PointerStep {
    int frame = 0;
    int x = 0;
    int y = 0;
    bool click = false;   // a press and a release; otherwise the mouse only moves there
};

// A key of a scripted run: it goes down at the start of shown frame `frame` and up a frame later.
struct KeyStep {
    int frame = 0;
    Key key = Key::Escape;
};

struct WindowSize {
    int width = 0;    // pixels
    int height = 0;
};

struct Options {
    std::optional<int> level;          // --level L: start that level; without it the menu shows
    std::optional<int> frames;         // --frames N: run N frames of 1/60 s each, then quit
    std::string screenshot;            // --screenshot FILE: the last frame as PNG (with --frames)
    std::optional<WindowSize> window;  // --window WxH: the window's first size; 1280 x 720 without it
    std::optional<std::uint64_t> seed; // --seed S
    std::string dataFolder;            // --data-dir DIR: saved progress and screenshots' fallback
    std::optional<int> benchFrames;    // --bench-frames N: time N frames, print percentiles, quit
    std::string contentFolder;         // --content DIR: instead of the one beside the binary
    // --units N, --arrows N: with --level, a crowd of figures added to the battlefield, for
    // benchmarks.
    std::optional<int> units;
    std::optional<int> arrows;
    std::optional<int> gameSpeed;      // --game-speed 1|2|3: the speed every battle starts at
    // --hover F:X,Y and --click F:X,Y, for scripted runs: the mouse moves there (and clicks) at
    // shown frame F, in the order given.
    std::vector<PointerStep> pointerSteps;
    std::vector<KeyStep> keySteps;     // --key F:NAME, for scripted runs
    // --show PATH, for pictures of panels: the object at PATH under the game's canvas is shown
    // from the start (a panel the game opens only deep into play, such as ui/pnlNewGame).
    std::vector<std::string> shownObjects;
    bool help = false;                 // --help, -h

    // Run by a script rather than a person: no message boxes, no vsync, frames of exactly 1/60 s.
    bool Unattended() const { return frames.has_value() || benchFrames.has_value(); }
};

// False with `error` naming the flag when the command line is malformed.
bool ParseCommandLine(int argc, const char* const* argv, Options& options, std::string& error);
std::string HelpText();

} // namespace gw::app
