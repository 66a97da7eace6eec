#pragma once
// Linked programs kept on disk between runs with the GLES 3 program-binary calls, so a warm start
// links nothing. Each file is named by a hash of the driver and the program's whole source and
// holds the driver's binary with its format and a check of the sources. A missing or unwritable
// folder leaves the cache idle (the game compiles as without one); a file the driver refuses, a
// short or corrupt one, or one of another driver or version is passed over and replaced after
// the program has been compiled.

#include <cstdint>
#include <string>
#include <string_view>

#include "render/GlObject.h"

namespace gw {

class ProgramBinaryCache {
public:
    // `folder` is made when first written to; empty: no cache.
    explicit ProgramBinaryCache(std::string folder);

    // A linked program for these sources, or an empty object when there is none to be had.
    // `driver` names the driver and its version (binaries are for one only).
    GlObject Load(std::string_view driver, std::string_view vertex, std::string_view fragment);
    // Keeps a linked program (linked after glProgramParameteri(GL_PROGRAM_BINARY_RETRIEVABLE_HINT)).
    void Store(std::string_view driver, std::string_view vertex, std::string_view fragment, GLuint program);

    // Whether the driver can hand programs out at all; without it Load and Store do nothing.
    static bool DriverSupports();
    const std::string& Folder() const { return folder; }

private:
    std::string PathOf(std::uint64_t key) const;

    std::string folder;
    bool unwritable = false;   // said once, then left alone
};

} // namespace gw
