#include "content/Generate.h"

#include "content/Characters.h"
#include "content/GltfWriter.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace gw::gen {

namespace {

bool WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out) std::fprintf(stderr, "gw_content_gen: cannot write %s\n", path.c_str());
    return bool(out);
}

}  // namespace

bool GenerateAll(const std::string& folder)
{
    std::filesystem::path root(folder);
    bool ok = true;
    for (const CharacterInfo& info : Characters()) {
        if (info.mounted) continue;
        ok = WriteFile(root / "models" / (info.name + ".glb"), WriteGlb(BuildCharacter(info))) && ok;
    }
    return ok;
}

}  // namespace gw::gen
