// Where the game's programs find their content.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "content/ContentFolder.h"
#include "support/ScratchFolder.h"

namespace gw {
namespace {

namespace fs = std::filesystem;

TEST(ContentFolder, ContentIsFoundBesideTheBinaryInstalledOrInTheBuildTree)
{
    const fs::path root = test::ScratchFolder();
    // Three layouts: build/app has content beside it, usr/bin has share/gatewarden beside it, and
    // elsewhere/bin has neither.
    fs::create_directories(root / "build" / "app");
    fs::create_directories(root / "build" / "content");
    fs::create_directories(root / "usr" / "bin");
    fs::create_directories(root / "usr" / "share" / "gatewarden");
    fs::create_directories(root / "elsewhere" / "bin");
    std::string error;
    EXPECT_EQ(FindContentFolder((root / "build" / "app").string(), "", error), (root / "build" / "content").string());
    // The trailing slash matters: std::filesystem takes the parent of "usr/bin/" to be "usr/bin",
    // so a plain parent step would search one level too low.
    EXPECT_EQ(FindContentFolder((root / "usr" / "bin/").string(), "", error),
              (root / "usr" / "share" / "gatewarden").string());
    // A folder passed as the second argument comes back as given, here usr itself.
    EXPECT_EQ(FindContentFolder((root / "elsewhere" / "bin").string(), (root / "usr").string(), error),
              (root / "usr").string());
    EXPECT_TRUE(FindContentFolder((root / "elsewhere" / "bin").string(), "", error).empty());
    EXPECT_NE(error.find("--content"), std::string::npos) << error;
    // A named folder that does not exist gives an empty result, although build/content would be
    // found from this same program folder.
    EXPECT_TRUE(FindContentFolder((root / "build" / "app").string(), (root / "missing").string(), error).empty());
}

TEST(ContentFolder, TheProgramFolderHoldsTheRunningProgramWhateverTheWorkingFolder)
{
    const fs::path before = fs::current_path();
    fs::current_path(test::ScratchFolder());
    const fs::path folder = ProgramFolder();
    // The working folder belongs to the whole process, so it is put back before the checks and
    // later tests.
    fs::current_path(before);
    // This test program is built as gw_tests_content, and content/ lies beside its build folder.
    EXPECT_TRUE(fs::is_regular_file(folder / "gw_tests_content")) << folder;
    std::string error;
    // Compared as paths, element by element, so doubled separators make no difference.
    EXPECT_EQ(fs::path(FindProgramContentFolder("", error)), fs::path(GATEWARDEN_BUILT_CONTENT)) << error;
}

} // namespace
} // namespace gw
