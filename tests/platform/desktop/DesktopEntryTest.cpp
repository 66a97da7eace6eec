/*
 * Follows a desktop entry from text to an argument list: ids are checked, the text is parsed into
 * fields, and the Exec field is split into arguments or refused with an error. The last test
 * covers the ordered list of data folders. All inputs are literals, environment values included,
 * so results don't depend on the machine's own settings.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/desktop/DesktopEntry.h"
#include "platform/desktop/XdgDataFolders.h"

namespace gw {
namespace {

TEST(DesktopEntry, OnlyPlainReverseDomainIdsAreAccepted)
{
    struct Case {
        const char* id;
        bool accepted;
    };
    // An accepted id has at least two non-empty segments joined by dots. A valid start is not
    // enough: "a.b/../../c" and "a.b\n" are refused for what follows it.
    const Case cases[] = {
        {"io.github.gatewarden.Gatewarden", true},
        {"org.example.My_App-2", true},
        {"a.b", true},
        {"Gatewarden", false},           // one segment
        {"", false},
        {".a.b", false},
        {"a..b", false},
        {"a.b.", false},
        {"../../usr/bin/sh", false},
        {"a.b/../../c", false},
        {"a.b c", false},
        {"a.b;rm", false},
        {"a.b\n", false},
        {"ä.b", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(IsReverseDomainId(c.id), c.accepted);
    }
    // This id is well formed but 256 characters long, so length is the only ground for refusing
    // it.
    EXPECT_FALSE(IsReverseDomainId("a." + std::string(254, 'b')));
}

TEST(DesktopEntry, ReadsTheMainGroupOnly)
{
    std::string error;
    // The text holds a backslash and an 's' in Name, which must come out as a space. The localized
    // Name[de] must not replace Name, nor the later group's Exec and Hidden those of the main
    // group.
    const auto entry = ParseDesktopEntry(
        "# a comment\n"
        "[Desktop Entry]\n"
        "Type = Application\n"
        "Name=Storm\\skeep\n"
        "Name[de]=Sturmfeste\n"
        "Exec=stormkeep --fullscreen\n"
        "Icon=stormkeep\n"
        "Hidden=false\n"
        "\n"
        "[Desktop Action Editor]\n"
        "Exec=stormkeep --editor\n"
        "Hidden=true\n",
        error);
    ASSERT_TRUE(entry) << error;
    EXPECT_EQ(entry->type, "Application");
    EXPECT_EQ(entry->name, "Storm keep");
    EXPECT_EQ(entry->exec, "stormkeep --fullscreen");
    EXPECT_EQ(entry->icon, "stormkeep");
    EXPECT_FALSE(entry->hidden);

    EXPECT_FALSE(ParseDesktopEntry("[Something Else]\nExec=x\n", error));
    EXPECT_FALSE(ParseDesktopEntry("[Desktop Entry]\nExec x\n", error));
    // The parse just above failed on its second line, which has no '=', and the message has to
    // name that line.
    EXPECT_NE(error.find("line 2"), std::string::npos) << error;
    EXPECT_FALSE(ParseDesktopEntry(std::string(MaxDesktopEntryBytes + 1, '#'), error));
}

TEST(DesktopEntry, ExecBecomesArgumentsWithoutAShell)
{
    struct Case {
        const char* name;
        const char* exec;   // as the value reads once the string escapes are undone
        std::vector<std::string> argv;
    };
    const Case cases[] = {
        {"plain", "stormkeep --level 3", {"stormkeep", "--level", "3"}},
        {"runs of spaces", "  stormkeep   -f  ", {"stormkeep", "-f"}},
        {"file and URL codes dropped", "stormkeep %U --x %f", {"stormkeep", "--x"}},
        {"code inside an argument", "stormkeep --open=%u", {"stormkeep", "--open="}},
        {"percent", "stormkeep 100%%", {"stormkeep", "100%"}},
        {"icon", "stormkeep %i", {"stormkeep", "--icon", "storm-icon"}},
        {"name and location", "stormkeep %c %k", {"stormkeep", "Stormkeep", "/apps/s.desktop"}},
        {"quoted spaces", "\"/opt/storm keep/run\" \"a b\"", {"/opt/storm keep/run", "a b"}},
        {"quoted shell characters stay literal", "run \"a;b|c > d\" \"\\$HOME\" \"\\`id\\`\"",
         {"run", "a;b|c > d", "$HOME", "`id`"}},
        {"quoted backslash and quote", "run \"x\\\\y\" \"say \\\"hi\\\"\"", {"run", "x\\y", "say \"hi\""}},
        {"empty quoted argument kept", "run \"\"", {"run", ""}},
    };
    // %c takes the name, %i the icon and %k the path passed to ExecCommand, so the table needs
    // only these two fields besides exec.
    DesktopEntry entry;
    entry.name = "Stormkeep";
    entry.icon = "storm-icon";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        entry.exec = c.exec;
        std::string error;
        const auto argv = ExecCommand(entry, "/apps/s.desktop", error);
        ASSERT_TRUE(argv) << error;
        EXPECT_EQ(*argv, c.argv);
    }
}

TEST(DesktopEntry, ExecThatNeedsAShellIsRefused)
{
    // Unquoted shell characters are refused, though ';', '|' and '>' pass inside quotes above.
    // "%U" fails like the empty string: the code is dropped and no program remains.
    const char* refused[] = {
        "run a;b",            // a shell would run two commands
        "run $HOME",
        "run `id`",
        "run > out",
        "run a|b",
        "run ~/x",
        "run \"open",         // unterminated quote
        "run \"a\"b",         // quote around part of an argument
        "run \"$HOME\"",      // unescaped $ inside quotes
        "run \"\\n\"",        // unknown escape inside quotes
        "run %z",             // unknown field code
        "run 50%",
        "",                   // no program
        "%U",
        "VAR=1 run",          // a program name holding '='
    };
    DesktopEntry entry;
    for (const char* exec : refused) {
        SCOPED_TRACE(exec);
        entry.exec = exec;
        // Fresh for each case, so a message left by an earlier refusal cannot satisfy the check
        // below.
        std::string error;
        EXPECT_FALSE(ExecCommand(entry, "/apps/s.desktop", error));
        EXPECT_FALSE(error.empty());
    }
}

TEST(XdgDataFolders, FollowTheBaseDirectoryRules)
{
    struct Case {
        const char* name;
        const char* dataHome;
        const char* dataDirs;
        const char* home;
        std::vector<std::string> expected;
    };
    // A null pointer stands for an unset variable, and the home folder comes first. In "rel:/b::"
    // the relative and empty entries fall away, leaving "/b" with no defaults added.
    const Case cases[] = {
        {"all unset", nullptr, nullptr, "/home/p", {"/home/p/.local/share", "/usr/local/share/", "/usr/share/"}},
        {"both set", "/xdg/home", "/a:/b", "/home/p", {"/xdg/home", "/a", "/b"}},
        {"empty values mean unset", "", "", "/home/p", {"/home/p/.local/share", "/usr/local/share/", "/usr/share/"}},
        {"relative entries are invalid", "rel/home", "rel:/b::", "/home/p", {"/home/p/.local/share", "/b"}},
        {"no home at all", nullptr, "/a", nullptr, {"/a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> got;
        // Compared as text, so the trailing slash of the default folders counts.
        for (const auto& folder : XdgDataFolders(c.dataHome, c.dataDirs, c.home)) got.push_back(folder.string());
        EXPECT_EQ(got, c.expected);
    }
}

} // namespace
} // namespace gw
