// The headless runner as a script runs it: its flags, its exit statuses, where its report and its
// progress lines go.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <sys/wait.h>

#include "sim/SimFixture.h"
#include "sim/SimOptions.h"
#include "support/ScratchFolder.h"

namespace gw::testing {
namespace {

// The exit code stays -1 when the program could not be started or did not exit normally. No test
// expects -1, so such a run cannot pass for a success or a refusal.
struct SimRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs the program; its standard error is captured through a file in `scratch`.
SimRun RunSim(const std::filesystem::path& scratch, const std::string& arguments)
{
    // The name is the same for each run in a folder, so the next run overwrites it. The text is
    // therefore read back before this function returns.
    const std::string errFile = (scratch / "stderr.txt").string();
    // A shell runs this line, so the paths stand in single quotes while `arguments` goes in bare
    // and splits into words; callers quote any path inside it. The leak check is off because in an
    // address-sanitized build its findings would change the exit status and add to standard error.
    const std::string command = "ASAN_OPTIONS=detect_leaks=0 '" GATEWARDEN_SIM_EXE "' " + arguments + " 2>'" + errFile + "'";
    SimRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    // A line longer than 4095 characters arrives in several pieces, which are appended in order
    // and so join up again.
    std::array<char, 4096> buffer{};
    while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe)) run.out += buffer.data();
    // Waiting for the program to end comes before reading the file, or its last messages could be
    // missing. The status is encoded: an exit with 2 comes back as 512 on Linux, which the macros
    // below turn into 2 again.
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream err(errFile);
    run.err.assign(std::istreambuf_iterator<char>(err), {});
    return run;
}

// Creates the folder, or leaves an existing one alone, and returns its path already quoted for
// pasting into the arguments of RunSim.
std::string Folder(const std::filesystem::path& scratch, const std::string& name)
{
    const std::filesystem::path folder = scratch / name;
    std::filesystem::create_directories(folder);
    return "'" + folder.string() + "'";
}

TEST(SimOptions, ReadsEveryFlagAndNamesWhatIsMalformed)
{
    // The program's name comes first, as in main. The -1 after --level must be read as a value
    // although it starts with a dash, and --no-powers takes no value.
    const char* full[] = {"gatewarden-sim", "--level", "-1", "--seed", "42", "--player", "idle", "--speed", "2.5",
                          "--game-speed", "3", "--max-seconds", "30", "--data-dir", "d", "--report", "json", "--content", "c",
                          "--no-powers"};
    sim::SimOptions o;
    std::string error;
    ASSERT_TRUE(sim::ParseSimCommandLine(static_cast<int>(std::size(full)), full, o, error)) << error;
    EXPECT_EQ(o.level, -1);
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.player, "idle");
    EXPECT_EQ(o.speed, 2.5);
    EXPECT_EQ(o.gameSpeed, 3);
    EXPECT_EQ(o.maxSeconds, 30);
    EXPECT_EQ(o.dataFolder, "d");
    EXPECT_EQ(o.report, sim::ReportFormat::Json);
    EXPECT_EQ(o.contentFolder, "c");
    EXPECT_FALSE(o.powers);

    struct Case {
        std::vector<const char*> args;
        const char* mentions;
    };
    // Several values get past a careless number parser: "2x" starts with a valid digit, "1e400"
    // overflows a double, "nan" fails every comparison of a range check, and 18446744073709551616
    // is 2 to the power 64, one more than 64 bits hold. In the last case each flag is known and
    // only the pair is refused.
    const Case cases[] = {
        {{"--seed", "1"}, "--level is required"},
        {{"--level", "13"}, "--level '13'"},
        {{"--level", "2x"}, "--level '2x'"},
        {{"--level", "0", "--speed", "0"}, "--speed '0'"},
        {{"--level", "0", "--speed", "fast"}, "--speed 'fast'"},
        {{"--level", "0", "--game-speed", "4"}, "--game-speed '4'"},
        {{"--level", "0", "--game-speed", "0"}, "--game-speed '0'"},
        {{"--level", "0", "--player", "expert"}, "idle|basic"},
        {{"--level", "0", "--report", "xml"}, "text or json"},
        {{"--level", "0", "--max-seconds", "-5"}, "--max-seconds"},
        {{"--level", "0", "--max-seconds", "86401"}, "--max-seconds '86401'"},
        {{"--level", "0", "--max-seconds", "inf"}, "--max-seconds 'inf'"},
        {{"--level", "0", "--max-seconds", "nan"}, "--max-seconds 'nan'"},
        {{"--level", "0", "--speed", "1001"}, "--speed '1001'"},
        {{"--level", "0", "--speed", "1e400"}, "--speed '1e400'"},
        {{"--level", "0", "--seed", "18446744073709551616"}, "--seed '18446744073709551616'"},
        {{"--level", "0", "--data-dir", ""}, "--data-dir '': expected a folder"},
        {{"--level", "0", "--content", ""}, "--content '': expected a folder"},
        {{"--level", "0", "--seed", "-1"}, "--seed '-1'"},
        {{"--level"}, "--level needs a value"},
        {{"--level", "0", "--fly"}, "unknown option '--fly'"},
        {{"--level", "0", "--unlock-all", "--data-dir", "d"}, "--unlock-all plays on a fresh data folder"},
    };
    for (const Case& c : cases) {
        std::vector<const char*> argv{"gatewarden-sim"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        SCOPED_TRACE(c.mentions);
        // Fresh options for each case, so nothing read from an earlier command line can affect
        // this one.
        sim::SimOptions ignored;
        EXPECT_FALSE(sim::ParseSimCommandLine(static_cast<int>(argv.size()), argv.data(), ignored, error));
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
}

TEST(SimProgram, RefusesWhatTheGameRefusesWithItsOwnExitStatus)
{
    const std::filesystem::path scratch = test::ScratchFolder();
    struct Case {
        const char* name;
        std::string arguments;
        int exitCode;
        const char* mentions;
    };
    // Status 2 means the arguments or content are unusable, 3 that the game itself refuses the
    // level. The content folder exists but is empty, so the refusal is about what it lacks.
    const Case cases[] = {
        {"bad argument", "--level 20", 2, "--level '20'"},
        {"no content there", "--level 0 --content " + Folder(scratch, "empty"), 2, "content cannot be loaded"},
        {"locked on a new device", "--level 5 --data-dir " + Folder(scratch, "new"), 3, "level 5 is locked"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SimRun run = RunSim(scratch, c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        EXPECT_NE(run.err.find(c.mentions), std::string::npos) << run.err;
        // A script reading the report from standard output must not receive the error text there.
        EXPECT_EQ(run.out, "");
    }
    // Help that was asked for is a success, and its text goes to standard output instead of
    // standard error.
    const SimRun help = RunSim(scratch, "--help");
    EXPECT_EQ(help.exitCode, 0);
    for (const char* flag : {"--level", "--seed", "--player", "--speed", "--game-speed", "--max-seconds", "--data-dir",
                             "--report"}) {
        EXPECT_NE(help.out.find(flag), std::string::npos) << flag;
    }
}

TEST(SimProgram, UnlockAllPlaysALevelThatANewDeviceKeepsLocked)
{
    const std::filesystem::path scratch = test::ScratchFolder();
    // Level 5 is the one refused with status 3 in the test above. The two-second limit stops the
    // battle before it is decided, hence the result "Open".
    const SimRun run = RunSim(scratch, "--level 5 --unlock-all --player idle --max-seconds 2 --report json");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const nlohmann::json report = nlohmann::json::parse(run.out);
    EXPECT_EQ(report["level"], 5);
    EXPECT_EQ(report["result"], "Open");
}

TEST(SimProgram, ADataFolderThatCannotBeUsedIsRefusedByName)
{
    const std::filesystem::path scratch = test::ScratchFolder();
    // The temporary stream closes at the end of this statement, so the file is on disk before the
    // program runs.
    std::ofstream(scratch / "a-file") << "x";
    struct Case {
        const char* name;
        std::string folder;
        const char* why;
    };
    // The last two reasons are the system's own error texts. A name of 300 characters exceeds the
    // 255 that common file systems allow.
    const Case cases[] = {
        {"a file", (scratch / "a-file").string(), "it is a file, not a folder"},
        {"under a file", (scratch / "a-file" / "data").string(), "Not a directory"},
        {"a name too long", (scratch / std::string(300, 'n')).string(), "File name too long"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Quoted by hand, because Folder would try to create these paths itself and fail before
        // the program ran.
        const SimRun run = RunSim(scratch, "--level 0 --data-dir '" + c.folder + "'");
        EXPECT_EQ(run.exitCode, 2) << run.err;
        EXPECT_NE(run.err.find("the data folder \"" + c.folder + "\" cannot be used: " + c.why), std::string::npos)
            << run.err;
        EXPECT_EQ(run.err.find("unexpected"), std::string::npos) << run.err;
    }
}

TEST(SimProgram, AJsonReportIsAloneOnStandardOutputAndTheProgressGoesToStandardError)
{
    // Six game seconds at four times real time: a second and a half, long enough for a progress line.
    const std::filesystem::path scratch = test::ScratchFolder();
    const SimRun run =
        RunSim(scratch, "--level -1 --player idle --speed 4 --max-seconds 6 --report json --data-dir " + Folder(scratch, "data"));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Parsing throws if anything besides the one JSON document is on standard output, so a stray
    // progress line there fails the test.
    const nlohmann::json report = nlohmann::json::parse(run.out);
    std::set<std::string> keys;
    for (const auto& [key, value] : report.items()) keys.insert(key);
    // Comparing whole sets catches an added key as well as a missing one; the order of keys does
    // not matter.
    EXPECT_EQ(keys, (std::set<std::string>{"level", "seed", "result", "gameSeconds", "waves", "enemyGoldLeft",
                                           "goldEarned", "goldSpent", "goldLeft", "placed", "orcsSent", "orcsKilled",
                                           "castleEnergyEnd", "castleEnergyMin", "powersUsed", "lost",
                                           "castleEnergyMax", "energySampleSeconds", "castleEnergy", "stars"}));
    EXPECT_EQ(report["level"], -1);
    EXPECT_EQ(report["result"], "Open");
    EXPECT_NEAR(report["gameSeconds"].get<double>(), 6, 0.02);
    EXPECT_EQ(report["waves"], 1);   // one at 4 s, the next would come at 8 s
    EXPECT_EQ(report["castleEnergyEnd"], 500);
    // The report has a "waves" key too, but it went to standard output, so this match comes from a
    // progress line.
    EXPECT_NE(run.err.find("waves"), std::string::npos) << run.err;
}

} // namespace
} // namespace gw::testing
