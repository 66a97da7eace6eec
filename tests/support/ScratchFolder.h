#pragma once
// A fresh, empty folder for the running test under $GATEWARDEN_TEST_TMP (the build tree's scratch
// space), named after the test so parallel tests never share one. `area` groups a program's folders
// (optional).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace gw::test {

inline std::filesystem::path ScratchFolder(const std::string& area = "")
{
    const char* root = std::getenv("GATEWARDEN_TEST_TMP");
    const std::filesystem::path base = root && root[0] ? root : std::filesystem::temp_directory_path();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Parameterised tests are named "Table/Case.Name/3": one folder each, not nested ones.
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    std::replace(name.begin(), name.end(), '/', '_');
    const std::filesystem::path folder = (area.empty() ? base : base / area) / name;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

} // namespace gw::test
