// Package look-ups and launches against temporary XDG data folders holding real desktop entries.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/desktop/DesktopPackageManager.h"
#include "support/ScopedEnv.h"
#include "support/ScratchFolder.h"

namespace gw {
namespace {

namespace fs = std::filesystem;

// The folder may already exist, which create_directories accepts. The unnamed stream is destroyed
// at the end of its statement, so the entry is flushed and closed before a look-up reads it.
void WriteEntry(const fs::path& dataFolder, const std::string& id, const std::string& text)
{
    fs::create_directories(dataFolder / "applications");
    std::ofstream(dataFolder / "applications" / (id + ".desktop")) << text;
}

// The extra text lands after the Exec line and has to bring its own line ends, one for each key.
std::string Entry(const std::string& exec, const std::string& extra = "")
{
    return "[Desktop Entry]\nType=Application\nName=Sibling\nExec=" + exec + "\n" + extra;
}

TEST(DesktopPackageManager, InstalledMeansAnEntryInTheFirstFolderThatHasOne)
{
    const auto root = test::ScratchFolder();
    const fs::path home = root / "home", system = root / "system", vendor = root / "vendor";
    const std::string a = "io.github.gatewarden.Ironvale", b = "io.github.gatewarden.Stormkeep",
                      c = "io.github.gatewarden.Emberwatch", d = "io.github.gatewarden.Riverhold",
                      e = "io.github.gatewarden.Frostmarch", f = "io.github.gatewarden.Thornwall";
    WriteEntry(system, a, Entry("ironvale"));
    WriteEntry(home, b, Entry("stormkeep-mine"));
    // The same id in two folders: home is listed before vendor below, so stormkeep-mine has to
    // win.
    WriteEntry(vendor, b, Entry("stormkeep-vendor"));
    WriteEntry(home, c, Entry("emberwatch", "Hidden=true\n"));   // the user removed it
    // A complete entry, so NotInstalled for this id shows that the hidden one in home ends the
    // search instead of letting it go on to vendor.
    WriteEntry(vendor, c, Entry("emberwatch"));
    WriteEntry(system, d, Entry("riverhold", "TryExec=/nonexistent/riverhold\n"));
    WriteEntry(system, e, "[Desktop Entry]\nType=Link\nURL=https://gatewarden.example\n");
    // An unquoted semicolon is reserved in Exec. The entry is there but its command can't be used,
    // which is expected to give Failed and not NotInstalled.
    WriteEntry(system, f, Entry("thornwall;reboot"));

    DesktopPackageManager packages({home, system, vendor});
    struct Case {
        std::string id;
        LaunchLookup status;
        std::string program;
    };
    // The last two ids are expected to fail outright rather than count as missing: one has slashes
    // in it, the other has no dots.
    const Case cases[] = {
        {a, LaunchLookup::Found, "ironvale"},
        {b, LaunchLookup::Found, "stormkeep-mine"},
        {c, LaunchLookup::NotInstalled, ""},
        {d, LaunchLookup::NotInstalled, ""},
        {e, LaunchLookup::NotInstalled, ""},
        {f, LaunchLookup::Failed, ""},
        {"io.github.gatewarden.NotThere", LaunchLookup::NotInstalled, ""},
        {"../system/applications/" + a, LaunchLookup::Failed, ""},
        {"Ironvale", LaunchLookup::Failed, ""},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.id);
        const LaunchIntentResult found = packages.GetLaunchIntentForPackage(t.id);
        EXPECT_EQ(found.status, t.status) << found.error;
        // Holds both ways: a failure explains itself, and a plain NotInstalled leaves the error
        // empty.
        EXPECT_EQ(found.status == LaunchLookup::Failed, !found.error.empty());
        if (t.status == LaunchLookup::Found) {
            EXPECT_EQ(found.intent.packageId, t.id);
            ASSERT_FALSE(found.intent.command.empty());
            EXPECT_EQ(found.intent.command.front(), t.program);
        }
    }
}

TEST(DesktopPackageManager, ReadsTheXdgVariablesAtEachLookUp)
{
    const auto root = test::ScratchFolder();
    const std::string id("io.github.gatewarden.Stormkeep");
    // Built before the variables are set and without a folder list, so only a look-up that reads
    // the environment itself can pass.
    DesktopPackageManager packages;

    const test::ScopedEnv dataHome("XDG_DATA_HOME", (root / "home").string());
    // The entry goes into b, so the search has to get past home and a, which this test never
    // creates.
    const test::ScopedEnv dataDirs("XDG_DATA_DIRS", (root / "a").string() + ":" + (root / "b").string());
    EXPECT_EQ(packages.GetLaunchIntentForPackage(id).status, LaunchLookup::NotInstalled);

    WriteEntry(root / "b", id, Entry("stormkeep"));
    EXPECT_EQ(packages.GetLaunchIntentForPackage(id).status, LaunchLookup::Found) << "installed after start";
}

TEST(DesktopPackageManager, StartsTheEntryWithItsArgumentsVerbatim)
{
    const auto root = test::ScratchFolder();
    const std::string id("io.github.gatewarden.Ironvale");
    // In the file, "\\$" is the string escape of "\$", which Exec quoting turns into "$". %k is
    // the entry's own path, so the new file lands next to it. A shell would run "rm" here.
    WriteEntry(root, id, Entry("touch \"%k; rm -rf \\\\$HOME\" %U"));

    DesktopPackageManager packages({root});
    const LaunchIntentResult found = packages.GetLaunchIntentForPackage(id);
    ASSERT_EQ(found.status, LaunchLookup::Found) << found.error;
    std::string error;
    ASSERT_TRUE(packages.StartActivity(found.intent, error)) << error;
    // touch runs as its own process; without the wait, the check below could come before the file.
    packages.WaitForStartedApps();

    const fs::path entry = root / "applications" / (id + ".desktop");
    // A file of this name appears only if the quoted text reached touch as a single argument, with
    // its spaces, semicolon and dollar sign intact.
    EXPECT_TRUE(fs::exists(entry.string() + "; rm -rf $HOME"));
}

TEST(DesktopPackageManager, RefusesToStartWhatCannotBeStarted)
{
    DesktopPackageManager packages(std::vector<fs::path>{});
    std::string error;
    EXPECT_FALSE(packages.StartActivity({"io.github.gatewarden.Ironvale", {"/nonexistent/ironvale"}, ""}, error));
    EXPECT_NE(error.find("/nonexistent/ironvale"), std::string::npos) << error;
    // Otherwise the first message would satisfy the last check.
    error.clear();
    // The program true can be run, so the refusal here is down to the id.
    EXPECT_FALSE(packages.StartActivity({"not an id", {"true"}, ""}, error));
    EXPECT_FALSE(error.empty());
}

} // namespace
} // namespace gw
