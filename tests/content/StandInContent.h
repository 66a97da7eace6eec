#pragma once
// A content folder for tests that need no generated assets: the real scene files, copied, with a
// tiny stand-in for every model, sound and sprite they name. Models of units get the clip sets
// the generator gives them (names, order, which loop), so the scene's own checks apply; a test
// may change one model's clips to break them.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace gw::testing {

struct StandInClip {
    std::string name;
    bool loop = false;
};

// The clip set of a unit model by its file name ("models/orc_brute.glb"); empty for props.
std::vector<StandInClip> UnitClips(const std::string& modelFile);

// Copies the scene files into `folder`/scene and writes a stand-in for every asset they name.
// `clipOverrides` replaces the clips of the models it names.
void MakeStandInContent(const std::filesystem::path& folder,
                        const std::map<std::string, std::vector<StandInClip>>& clipOverrides = {});

// Every asset file name the scene files mention (models/..., sounds/..., music/..., sprites/...).
std::vector<std::string> AssetsNamedByTheScene();

// A glTF model of one node named after the file and these clips, written as glTF text.
void WriteStandInModel(const std::filesystem::path& path, const std::vector<StandInClip>& clips);

// Replaces the first occurrence of `from` by `to` in a text file; fails the test when absent.
void ReplaceInFile(const std::filesystem::path& path, const std::string& from, const std::string& to);

} // namespace gw::testing
