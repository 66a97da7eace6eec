#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/core/RegularFile.h"
#include "support/ScratchFolder.h"

namespace gw {
namespace {

namespace fs = std::filesystem;

// A listening socket's file, which stays on disk after the socket is closed.
void MakeSocketFile(const fs::path& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(path.string().size(), sizeof address.sun_path);
    path.string().copy(address.sun_path, sizeof address.sun_path - 1);
    EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
}

TEST(RegularFile, SpecialFilesAreRefusedWithoutWaitingOnThem)
{
    // A FIFO without a writer would block a plain open for good, and a device would feed a read
    // without end: the test itself hangs if either is opened the ordinary way.
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
    };
    const Case cases[] = {
        {"FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
        {"folder", [](const fs::path& p) { fs::create_directory(p); }},
        {"link to a device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
        {"socket", MakeSocketFile},
    };
    const fs::path folder = test::ScratchFolder();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = folder / c.name;
        c.make(path);
        const RegularFileResult result = ReadRegularFile(path.string());
        EXPECT_EQ(result.status, RegularFileStatus::NotRegular);
        EXPECT_EQ(result.reason, "not a regular file");
        EXPECT_TRUE(result.bytes.empty());
    }
}

TEST(RegularFile, AFileIsReadWholeUpToItsLimit)
{
    const fs::path folder = test::ScratchFolder();
    const std::string text(40000, 'x');   // more than one read's chunk
    std::ofstream(folder / "data") << text;
    fs::create_symlink(folder / "data", folder / "link");

    EXPECT_EQ(ReadRegularFile((folder / "data").string()).bytes, text);
    EXPECT_EQ(ReadRegularFile((folder / "link").string()).bytes, text) << "a link to a file is that file";
    EXPECT_EQ(ReadRegularFile((folder / "data").string(), text.size()).status, RegularFileStatus::Read);
    const RegularFileResult over = ReadRegularFile((folder / "data").string(), text.size() - 1);
    EXPECT_EQ(over.status, RegularFileStatus::TooLarge);
    EXPECT_TRUE(over.bytes.empty());
    EXPECT_EQ(ReadRegularFile((folder / "absent").string()).status, RegularFileStatus::Missing);
}

} // namespace
} // namespace gw
