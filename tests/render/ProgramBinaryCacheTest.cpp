/*
 * Builds the same shadow program over and over through a ProgramBinaryCache and checks that the
 * result can be used whatever state the cache is in. The first test lets one build write its file,
 * then builds over that file intact and over four spoilt versions of it. The second builds twice
 * where a plain file blocks the cache's folder and twice with no folder named. Both judge a build
 * through Usable, not by what Build reports.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "RenderFixture.h"
#include "render/ProgramBinaryCache.h"
#include "render/ShaderProgram.h"
#include "render/ShaderSources.h"
#include "support/ScratchFolder.h"

namespace gw::test {
namespace {

namespace fs = std::filesystem;

// A folder that does not exist gives an empty list: with an error code passed in, the iterator
// starts at its end instead of throwing.
std::vector<fs::path> FilesIn(const fs::path& folder)
{
    std::vector<fs::path> files;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(folder, ignored)) files.push_back(entry.path());
    return files;
}

ShaderProgram BuildShadow(ProgramBinaryCache& cache, std::string& error)
{
    SharedRenderer();   // the context
    return ShaderProgram::Build(GlDialect::Es300, "shadow", shaders::ShadowVertex, shaders::ShadowFragment, {}, error,
                                &cache);
}

// Link status alone would not show that uniforms can be found, so one the shadow program is
// expected to have must resolve too.
bool Usable(ShaderProgram& program)
{
    if (!program) return false;
    GLint linked = GL_FALSE;
    glGetProgramiv(program.Name(), GL_LINK_STATUS, &linked);
    return linked == GL_TRUE && program.Location("uViewProjection") >= 0;
}

TEST(ProgramBinaryCache, KeepsAProgramAndFallsBackToCompilingWhenTheFileIsBad)
{
    SharedRenderer();
    if (!ProgramBinaryCache::DriverSupports()) GTEST_SKIP() << "the driver hands out no program binaries";
    const fs::path folder = ScratchFolder() / "cache" / "programs";   // made on the first write
    ProgramBinaryCache cache(folder.string());
    std::string error;
    ShaderProgram compiled = BuildShadow(cache, error);
    ASSERT_TRUE(Usable(compiled)) << error;
    const std::vector<fs::path> files = FilesIn(folder);
    ASSERT_EQ(files.size(), 1u);
    const auto size = fs::file_size(files[0]);

    ShaderProgram kept = BuildShadow(cache, error);
    EXPECT_TRUE(Usable(kept)) << "taken from the file";

    struct Case {
        const char* name;
        std::string contents;
    };
    std::string flipped;
    {
        std::ifstream in(files[0], std::ios::binary);
        flipped.assign(std::istreambuf_iterator<char>(in), {});
        // Inverts the second half only: of 1000 bytes, 500 to 999 change. The length and the
        // leading bytes stay as written, so neither gives the damage away.
        for (std::size_t i = flipped.size() / 2; i < flipped.size(); ++i) flipped[i] = static_cast<char>(~flipped[i]);
    }
    const Case cases[] = {
        {"empty", ""},
        {"cut short", flipped.substr(0, 20)},
        {"not ours", std::string(size, 'x')},
        {"binary damaged", flipped},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The temporary stream closes at the end of this statement, so the contents are in the
        // file before the next build looks for it.
        std::ofstream(files[0], std::ios::binary | std::ios::trunc) << c.contents;
        ShaderProgram rebuilt = BuildShadow(cache, error);
        EXPECT_TRUE(Usable(rebuilt)) << error;
        EXPECT_EQ(fs::file_size(files[0]), size) << "kept again after compiling";
    }
}

TEST(ProgramBinaryCache, AFolderThatCannotBeMadeOrIsMissingLeavesCompilingAsItWas)
{
    const fs::path root = ScratchFolder();
    // A file where the folder should be: nothing can be written under it.
    std::ofstream(root / "taken") << "a file";
    const std::string folders[] = {(root / "taken" / "programs").string(), ""};
    for (const std::string& folder : folders) {
        SCOPED_TRACE(folder);
        ProgramBinaryCache cache(folder);
        std::string error;
        // The second run meets whatever the first left behind.
        for (int run = 0; run < 2; ++run) {
            ShaderProgram program = BuildShadow(cache, error);
            EXPECT_TRUE(Usable(program)) << error;
        }
    }
    EXPECT_TRUE(fs::is_regular_file(root / "taken"));
}

} // namespace
} // namespace gw::test
