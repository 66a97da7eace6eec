/*
 * Saves and loads progress through real files and checks that a save that goes wrong leaves the
 * old record readable. Small helpers read and write raw bytes and count folder entries, so the
 * file is also judged without the code under test. A ScriptedFileSystem passed to SaveProgress
 * makes a chosen step fail, or calls back when a step is reached, which a forked child uses to die
 * in the middle of a save. Since the tests work in scratch folders, a leftover temporary file
 * shows up as one entry too many.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "ScriptedFileSystem.h"
#include "platform/core/Log.h"
#include "platform/persistence/AtomicFile.h"
#include "platform/persistence/ProgressFile.h"
#include "platform/persistence/ProgressRecord.h"
#include "support/ScratchFolder.h"

namespace gw {
namespace {

// istreambuf_iterator takes the bytes as they are, with no whitespace skipped. A missing file
// gives an empty vector, not an error.
std::vector<std::uint8_t> ReadAll(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Counts only what lies directly in the folder; the empty braces become the end iterator. A
// missing folder makes it throw.
int EntriesIn(const std::filesystem::path& folder)
{
    return static_cast<int>(std::distance(std::filesystem::directory_iterator(folder), {}));
}

TEST(ProgressFile, SavedRecordLoadsBackAndResavingKeepsTheBytes)
{
    const auto folder = test::ScratchFolder();
    const std::string path = (folder / ProgressFileName).string();
    const GameData progress{2, 1, true};

    ASSERT_TRUE(SaveProgress(path, progress));
    const auto first = ReadAll(path);
    // The file is the encoded record with nothing around it.
    EXPECT_EQ(first, EncodeGameData(progress));
    ASSERT_TRUE(SaveProgress(path, progress));
    EXPECT_EQ(ReadAll(path), first);
    EXPECT_EQ(EntriesIn(folder), 1) << "no temporary file may be left behind";

    const ProgressLoadResult loaded = LoadProgress(path);
    EXPECT_EQ(loaded.status, ProgressLoadStatus::Loaded);
    EXPECT_EQ(loaded.data, progress);
}

TEST(ProgressFile, MissingFileKeepsTheDefaultsWithoutAnError)
{
    const auto folder = test::ScratchFolder();
    LogCapture log;
    const ProgressLoadResult loaded = LoadProgress((folder / ProgressFileName).string());
    EXPECT_EQ(loaded.status, ProgressLoadStatus::NoFile);
    EXPECT_EQ(loaded.data, GameData{});
    // A first launch has no file yet, so this is a normal outcome and must stay quiet.
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST(ProgressFile, UnreadableFileIsLoggedAndKeepsTheDefaults)
{
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* fragment;
    };
    std::vector<std::uint8_t> otherClass = EncodeGameData({5, 4, false});
    // The name's length byte is at 93 and its eight letters are at 94 to 101. The error gives the
    // start of the string, 93, not the changed letter.
    otherClass[101] = 'X';   // last letter of the class name
    std::vector<std::uint8_t> cutShort = EncodeGameData({});
    // Forty bytes end inside the library name: its length byte at 22 claims 65 bytes and only 17
    // follow.
    cutShort.resize(40);
    const Case cases[] = {
        {"another class", otherClass, "at byte 93: class name is \"GameDatX\""},
        {"cut short", cutShort, "at byte 22"},
        {"oversized", std::vector<std::uint8_t>(MaxProgressFileBytes + 1, 0), "larger than 4096 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto folder = test::ScratchFolder();
        const std::string path = (folder / ProgressFileName).string();
        WriteAll(path, c.bytes);
        LogCapture log;
        const ProgressLoadResult loaded = LoadProgress(path);
        EXPECT_EQ(loaded.status, ProgressLoadStatus::Failed);
        EXPECT_EQ(loaded.data, GameData{});
        EXPECT_NE(loaded.error.find(c.fragment), std::string::npos) << loaded.error;
        EXPECT_TRUE(log.Contains(LogLevel::Error, path)) << "the error line names the file";
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.fragment));
    }
}

TEST(ProgressFile, FailureAtAnyStepKeepsThePreviousFile)
{
    const AtomicWriteStep steps[] = {AtomicWriteStep::CreateTemporary, AtomicWriteStep::Write,
                                     AtomicWriteStep::Flush, AtomicWriteStep::Close,
                                     AtomicWriteStep::Rename};
    for (const AtomicWriteStep failing : steps) {
        SCOPED_TRACE(AtomicWriteStepName(failing));
        const auto folder = test::ScratchFolder();
        const std::string path = (folder / ProgressFileName).string();
        // Saved without the scripted file system, so that there is an older record to lose.
        ASSERT_TRUE(SaveProgress(path, {3, 2, false}));
        const auto before = ReadAll(path);

        LogCapture log;
        test::ScriptedFileSystem fileSystem;
        fileSystem.failing = failing;
        EXPECT_FALSE(SaveProgress(path, {4, 3, true}, fileSystem));
        EXPECT_EQ(ReadAll(path), before);
        EXPECT_EQ(EntriesIn(folder), 1) << "the temporary file is removed";
        EXPECT_TRUE(log.Contains(LogLevel::Error, AtomicWriteStepName(failing)));
        EXPECT_TRUE(log.Contains(LogLevel::Error, path));
    }
}

TEST(ProgressFile, RealFailuresAreReportedAndChangeNothing)
{
    const auto folder = test::ScratchFolder();
    LogCapture log;

    EXPECT_FALSE(SaveProgress((folder / "missing" / ProgressFileName).string(), {}));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "creating the temporary file"));

    // A folder where the file should be: the rename is refused.
    std::filesystem::create_directories(folder / ProgressFileName / "inside");
    EXPECT_FALSE(SaveProgress((folder / ProgressFileName).string(), {}));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "renaming over the old file"));
    // The one entry is the folder made above. Neither a temporary file nor the missing folder may
    // have appeared.
    EXPECT_EQ(EntriesIn(folder), 1);
}

TEST(ProgressFile, CrashBeforeTheRenameLeavesTheOldFile)
{
    const auto folder = test::ScratchFolder();
    const std::string path = (folder / ProgressFileName).string();
    ASSERT_TRUE(SaveProgress(path, {6, 5, true}));

    // The child dies the moment it would rename: its data is written and flushed, nothing more.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        test::ScriptedFileSystem fileSystem;
        fileSystem.reached = [](AtomicWriteStep step) {
            // _exit skips destructors and exit handlers, as a crash would, so nothing removes the
            // temporary file and the child doesn't go on with the test run.
            if (step == AtomicWriteStep::Rename) ::_exit(0);
        };
        // Coming back from this call means the callback never ended the process; the exit code 1
        // that follows tells the parent so.
        SaveProgress(path, {7, 6, true}, fileSystem);
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child reached the rename";

    EXPECT_EQ(EntriesIn(folder), 2) << "the crash left its temporary file";
    EXPECT_EQ(LoadProgress(path).data, (GameData{6, 5, true}));
    // The leftover temporary file must not stand in the way of a later save.
    ASSERT_TRUE(SaveProgress(path, {7, 6, true}));
    EXPECT_EQ(LoadProgress(path).data, (GameData{7, 6, true}));
}

} // namespace
} // namespace gw
