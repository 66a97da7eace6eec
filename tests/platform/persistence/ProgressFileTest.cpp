#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <sys/stat.h>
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
    otherClass[101] = 'X';   // last letter of the class name
    std::vector<std::uint8_t> cutShort = EncodeGameData({});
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

TEST(ProgressFile, SpecialFileInItsPlaceIsRefusedAtOnceAndLogged)
{
    // Without a writer, a FIFO would hold the start of the game for good.
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
    };
    const Case cases[] = {
        {"FIFO", [](const std::filesystem::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
        {"folder", [](const std::filesystem::path& p) { std::filesystem::create_directory(p); }},
        {"link to a device", [](const std::filesystem::path& p) { std::filesystem::create_symlink("/dev/zero", p); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto folder = test::ScratchFolder();
        const std::string path = (folder / ProgressFileName).string();
        c.make(path);
        LogCapture log;
        const ProgressLoadResult loaded = LoadProgress(path);
        EXPECT_EQ(loaded.status, ProgressLoadStatus::Failed);
        EXPECT_EQ(loaded.data, GameData{});
        EXPECT_EQ(loaded.error, "not a regular file");
        EXPECT_TRUE(log.Contains(LogLevel::Error, path));
        EXPECT_TRUE(log.Contains(LogLevel::Error, "not a regular file"));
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
            if (step == AtomicWriteStep::Rename) ::_exit(0);
        };
        SaveProgress(path, {7, 6, true}, fileSystem);
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child reached the rename";

    EXPECT_EQ(EntriesIn(folder), 2) << "the crash left its temporary file";
    EXPECT_EQ(LoadProgress(path).data, (GameData{6, 5, true}));
    EXPECT_EQ(RemoveLeftTemporaries(path), 1);
    EXPECT_EQ(EntriesIn(folder), 1);
    ASSERT_TRUE(SaveProgress(path, {7, 6, true}));
    EXPECT_EQ(LoadProgress(path).data, (GameData{7, 6, true}));
}

TEST(ProgressFile, OnlyTheTemporaryFilesOfItsOwnSavesAreRemoved)
{
    struct Case {
        const char* name;
        bool folder;
        bool removed;
    };
    const Case cases[] = {
        {"gm.dat.tmp-a1B2c3", false, true},
        {"gm.dat.tmp-XXXXXX", false, true},
        {"gm.dat.tmp-a1B2", false, false},      // not a name the saves make
        {"gm.dat.tmp-a1B2c3d", false, false},
        {"other.dat.tmp-a1B2c3", false, false},
        {"gm.dat.tmp-folder", true, false},     // a folder is never the saves'
        {"gm.dat.damaged", false, false},
    };
    const auto folder = test::ScratchFolder();
    const std::string path = (folder / ProgressFileName).string();
    ASSERT_TRUE(SaveProgress(path, {2, 1, false}));
    for (const Case& c : cases) {
        if (c.folder) {
            std::filesystem::create_directory(folder / c.name);
        } else {
            WriteAll(folder / c.name, {1, 2, 3});
        }
    }
    EXPECT_EQ(RemoveLeftTemporaries(path), 2);
    for (const Case& c : cases) {
        EXPECT_NE(std::filesystem::exists(folder / c.name), c.removed) << c.name;
    }
    EXPECT_EQ(LoadProgress(path).data, (GameData{2, 1, false}));
}

TEST(ProgressFile, ASaveWritesThroughALinkAndTheLinkStays)
{
    namespace fs = std::filesystem;
    struct Case {
        const char* name;
        std::function<void(const fs::path& folder)> link;   // makes gm.dat lead to elsewhere/real.dat
        bool targetExists;
    };
    const Case cases[] = {
        {"relative link", [](const fs::path& f) { fs::create_symlink("elsewhere/real.dat", f / ProgressFileName); }, true},
        {"absolute link", [](const fs::path& f) { fs::create_symlink(f / "elsewhere/real.dat", f / ProgressFileName); },
         true},
        {"link to a link",
         [](const fs::path& f) {
             fs::create_symlink("elsewhere/real.dat", f / "middle");
             fs::create_symlink("middle", f / ProgressFileName);
         },
         true},
        {"link to a file not made yet",
         [](const fs::path& f) { fs::create_symlink("elsewhere/real.dat", f / ProgressFileName); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto folder = test::ScratchFolder();
        fs::create_directory(folder / "elsewhere");
        if (c.targetExists) {
            ASSERT_TRUE(SaveProgress((folder / "elsewhere/real.dat").string(), {2, 1, false}));
        }
        c.link(folder);
        const std::string path = (folder / ProgressFileName).string();

        ASSERT_TRUE(SaveProgress(path, {4, 3, true}));
        EXPECT_TRUE(fs::is_symlink(path));
        EXPECT_EQ(LoadProgress((folder / "elsewhere/real.dat").string()).data, (GameData{4, 3, true}));
        EXPECT_EQ(EntriesIn(folder / "elsewhere"), 1) << "no temporary file is left beside the target";
    }
}

TEST(ProgressFile, ASaveKeepsTheModeOfTheFileItReplaces)
{
    struct Case {
        const char* name;
        int existingMode;   // -1: no file yet
        unsigned savedMode;
    };
    const Case cases[] = {
        {"new file: the owner's alone", -1, 0600},
        {"shared with the group", 0640, 0640},
        {"readable by all", 0644, 0644},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto folder = test::ScratchFolder();
        const std::string path = (folder / ProgressFileName).string();
        if (c.existingMode >= 0) {
            ASSERT_TRUE(SaveProgress(path, {2, 1, false}));
            ASSERT_EQ(::chmod(path.c_str(), static_cast<mode_t>(c.existingMode)), 0);
        }
        ASSERT_TRUE(SaveProgress(path, {3, 2, false}));
        struct stat info {};
        ASSERT_EQ(::stat(path.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777u, c.savedMode);
    }
}

TEST(ProgressFile, ADamagedFileBehindALinkIsCopiedAndTheLinkStays)
{
    namespace fs = std::filesystem;
    const auto folder = test::ScratchFolder();
    WriteAll(folder / "real.dat", {'b', 'a', 'd'});
    fs::create_symlink("real.dat", folder / ProgressFileName);
    const std::string path = (folder / ProgressFileName).string();
    LogCapture log;

    KeepDamagedProgress(path);
    EXPECT_TRUE(log.Contains(LogLevel::Warn, path + ".damaged"));
    EXPECT_EQ(ReadAll(path + ".damaged"), (std::vector<std::uint8_t>{'b', 'a', 'd'}));
    ASSERT_TRUE(SaveProgress(path, {2, 1, false}));
    EXPECT_TRUE(fs::is_symlink(path));
    EXPECT_EQ(LoadProgress((folder / "real.dat").string()).data, (GameData{2, 1, false}));
}

} // namespace
} // namespace gw
