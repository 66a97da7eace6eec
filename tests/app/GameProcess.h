#pragma once
// Runs the game as a script would: a child process, its exit code, its messages, its last frame.

#include <stb_image.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace gw::testing {

struct RunResult {
    int exitCode = -1;
    std::string output;   // standard output and error together
};

// Under the sanitizers the leak checker watches the game, with its libraries kept loaded so that
// Mesa's own blocks are not taken for ours (support/KeepLibrariesLoaded.cpp); a leak ends the run
// with the checker's exit code. Without a display the game is pointed at SDL's offscreen driver by
// name, which it accepts. Its compiled programs are kept in a scratch folder of the build, never
// in the user's cache, unless `environment` names another.
inline RunResult RunGameOnce(const std::string& command)
{
    RunResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    std::array<char, 4096> buffer{};
    while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe)) result.output += buffer.data();
    const int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

inline RunResult RunGame(const std::string& arguments, const std::string& environment = "")
{
#ifdef GATEWARDEN_LEAK_CHECK_PRELOAD
    std::string command = "LD_PRELOAD='" GATEWARDEN_LEAK_CHECK_PRELOAD "' ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 ";
#else
    std::string command = "ASAN_OPTIONS=detect_leaks=0 ";
#endif
    if (!std::getenv("DISPLAY")) command += "SDL_VIDEODRIVER=offscreen ";
    // The software rasteriser starts a thread per core in every game; the suite runs several games
    // at once, and two threads each keep the machine, and the leak checker's pause, manageable.
    if (!std::getenv("LP_NUM_THREADS")) command += "LP_NUM_THREADS=2 ";
    const char* scratch = std::getenv("GATEWARDEN_TEST_TMP");
    const std::filesystem::path root = scratch && scratch[0] ? scratch : std::filesystem::temp_directory_path();
    command += "XDG_CACHE_HOME='" + (root / "game-cache").string() + "' ";
    command += environment + " '" GATEWARDEN_EXE "' " + arguments + " 2>&1";
    RunResult result = RunGameOnce(command);
    // The leak checker stops every thread to scan memory, and on a loaded machine it can crash
    // doing so while the rasteriser's threads wind down. That says nothing of the game, so such a
    // run is played again once; a leak it finds fails as before.
    if (result.output.find("LeakSanitizer has encountered a fatal error") != std::string::npos) {
        result = RunGameOnce(command);
    }
    return result;
}

// An RGB image read back from a PNG the game wrote; empty when it cannot be read.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;

    bool Empty() const { return rgb.empty(); }
    // Top-left origin, as the file stores it.
    const unsigned char* At(int x, int y) const { return &rgb[(static_cast<std::size_t>(y) * width + x) * 3]; }
};

inline Picture LoadPicture(const std::string& path)
{
    Picture picture;
    int channels = 0;
    unsigned char* pixels = stbi_load(path.c_str(), &picture.width, &picture.height, &channels, 3);
    if (!pixels) return picture;
    picture.rgb.assign(pixels, pixels + static_cast<std::size_t>(picture.width) * picture.height * 3);
    stbi_image_free(pixels);
    return picture;
}

} // namespace gw::testing
