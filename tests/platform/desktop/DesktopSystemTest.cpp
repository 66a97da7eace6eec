// The SDL-backed services, run without a window: the pref path, the override folder and the
// locale all work before SDL_Init.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/desktop/DesktopSystem.h"
#include "platform/persistence/ProgressFile.h"
#include "support/ScopedEnv.h"
#include "support/ScratchFolder.h"

namespace gw {
namespace {

TEST(DesktopSystem, ProgressFileLivesInTheGamesPrefFolder)
{
    const auto root = test::ScratchFolder();
    const test::ScopedEnv dataHome("XDG_DATA_HOME", root.string());
    // Built after the variable is set, because SDL takes the pref folder from XDG_DATA_HOME.
    DesktopSystem system;

    const std::string folder = system.PersistentDataPath();
    // SDL's pref path is the organisation and application folder under the data home, with a slash
    // at the end. That is why the file name is appended below without one.
    EXPECT_EQ(folder, (root / "Gatewarden" / "Gatewarden").string() + "/");
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_EQ(system.ProgressFilePath(), folder + "gm.dat");

    ASSERT_TRUE(SaveProgress(system.ProgressFilePath(), {3, 2, true}));
    EXPECT_EQ(LoadProgress(system.ProgressFilePath()).data, (GameData{3, 2, true}));
}

TEST(DesktopSystem, DataFolderOverrideIsCreatedAndUsed)
{
    const auto root = test::ScratchFolder();
    DesktopSystem system((root / "given" / "deeper").string());
    EXPECT_EQ(system.ProgressFilePath(), (root / "given" / "deeper" / "gm.dat").string());
    EXPECT_TRUE(std::filesystem::is_directory(root / "given" / "deeper"));

    std::filesystem::create_directories(root / "file-here");
    // A plain file in the middle of the path: no folder can be made below it, not even when the
    // tests run as root.
    std::ofstream(root / "file-here" / "blocker") << "x";
    LogCapture log;
    DesktopSystem blocked((root / "file-here" / "blocker" / "data").string());
    EXPECT_EQ(blocked.ProgressFilePath(), "") << "no folder, so nothing is saved anywhere else";
    EXPECT_TRUE(log.Contains(LogLevel::Error, "blocker"));
    EXPECT_NE(blocked.DataFolderProblem().find("blocker"), std::string::npos) << "the front end shows it";
    // Both the path and the problem have been asked for by now, and the log still holds one error.
    EXPECT_EQ(log.Count(LogLevel::Error), 1) << "said once however often it is asked";
    // The first system keeps its own state, whatever went wrong in the second.
    EXPECT_EQ(system.DataFolderProblem(), "");
}

TEST(DesktopSystem, LanguageComesFromTheUsersLocale)
{
    struct Case {
        const char* lang;
        const char* language;
        SystemLanguage expected;
    };
    // In the German case LANG decides, although LANGUAGE lists French and British English. C.UTF-8
    // names no language, so English is the fallback.
    const Case cases[] = {
        {"zh_TW.UTF-8", nullptr, SystemLanguage::ChineseTraditional},
        {"zh_CN.UTF-8", nullptr, SystemLanguage::ChineseSimplified},
        {"de_DE.UTF-8", "fr:en_GB", SystemLanguage::German},
        {"C.UTF-8", nullptr, SystemLanguage::English},
    };
    // One object serves all the cases, so Language() has to look at the environment on every call.
    DesktopSystem system;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang);
        const test::ScopedEnv lang("LANG", c.lang);
        const test::ScopedEnv language("LANGUAGE", c.language);
        // LC_ALL and LC_MESSAGES outrank LANG, so values from the tester's own session would
        // decide the result.
        const test::ScopedEnv all("LC_ALL", nullptr);
        const test::ScopedEnv messages("LC_MESSAGES", nullptr);
        EXPECT_STREQ(SystemLanguageName(system.Language()), SystemLanguageName(c.expected));
    }
    EXPECT_EQ(system.PlatformName(), "Linux");
}

// A link the desktop cannot open must reach the player, with its address; one that opens says
// nothing. The opener stands in for xdg-open: it fails, succeeds, or is not there at all.
TEST(DesktopSystem, ALinkThatCannotBeOpenedIsToldOnScreenWithItsAddress)
{
    const std::string url = "https://gatewarden.example/privacy";
    struct Case {
        const char* name;
        const char* opener;
        bool told;
    };
    // false and true are the standard commands: they ignore their arguments and exit with 1 and 0.
    const Case cases[] = {
        {"the opener fails", "false", true},
        {"the opener is missing", "/nonexistent/xdg-open", true},
        {"the link opens", "true", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DesktopSystem system(test::ScratchFolder().string(), c.opener);
        std::vector<std::string> notices;
        system.onNotice.Add([&](const SystemNotice& notice) { notices.push_back(notice.text); });
        system.OpenUrl(url);
        // The opener runs as a separate process. Its result is certain only after this wait, and
        // the poll that follows is what turns a failure into a notice.
        system.Links().WaitForAll();
        system.PollOpenedLinks();
        system.PollOpenedLinks();   // told once, not once a frame
        // The test has to stop on a wrong count, since notices[0] is read next.
        ASSERT_EQ(notices.size(), c.told ? 1u : 0u);
        if (c.told) {
            EXPECT_NE(notices[0].find(url), std::string::npos) << notices[0];
        }
    }
}

// The address reaches the opener as one argument, exactly: no shell ever reads it.
TEST(DesktopSystem, TheAddressIsGivenToTheOpenerVerbatim)
{
    const std::filesystem::path folder = test::ScratchFolder();
    // As a single argument this is one odd file name inside the folder, which touch creates. A
    // shell would split it into two commands.
    const std::string url = (folder / "x; touch injected #$(touch injected2)").string();
    DesktopSystem system(folder.string(), "touch");
    system.OpenUrl(url);
    system.Links().WaitForAll();
    EXPECT_TRUE(std::filesystem::exists(url));
    // The path is relative because a shell would have run the second touch in the test's working
    // folder.
    EXPECT_FALSE(std::filesystem::exists("injected"));
    EXPECT_FALSE(std::filesystem::exists(folder / "injected2"));
}

} // namespace
} // namespace gw
