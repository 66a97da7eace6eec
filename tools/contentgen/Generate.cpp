/*
 * Runs the generators and writes their results, one subfolder per kind of content. Each Generate
 * function walks a list of names, builds an item, writes its file and collects an entry; the
 * folder's manifest goes out last, once the entries are complete. A failure is remembered in a
 * flag instead of ending the run, so one pass reports as many problems as it can.
 */
#include "contentgen/Generate.h"

#include "contentgen/GltfWriter.h"
#include "contentgen/ModelCatalog.h"
#include "contentgen/Music.h"
#include "contentgen/Sounds.h"
#include "contentgen/Sprites.h"
#include "contentgen/WavWriter.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace gw::gen {

namespace {

namespace fs = std::filesystem;

// A failed open leaves the stream in a failed state, in which the write does nothing, so the one
// check after it covers both steps.
bool WriteFile(const fs::path& path, const std::vector<std::uint8_t>& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out) std::fprintf(stderr, "gw_content_gen: cannot write %s\n", path.c_str());
    return bool(out);
}

bool WriteJson(const fs::path& path, const nlohmann::json& doc)
{
    std::string text = doc.dump(2) + "\n";
    return WriteFile(path, std::vector<std::uint8_t>(text.begin(), text.end()));
}

bool GenerateModels(const fs::path& folder)
{
    bool ok = true;
    // A json object keeps its keys sorted, so the manifest's order does not depend on the order of
    // the name list.
    nlohmann::json models = nlohmann::json::object();
    for (const std::string& name : ModelNames()) {
        BuiltModel built = BuildModel(name);
        std::vector<std::uint8_t> glb = WriteGlb(built.model);
        std::string problem = CheckGlb(glb, built.manifest);
        // The check runs on the bytes in memory, against the manifest entry. A model that fails it
        // is still written and listed, which leaves the file there to look at, but the result
        // becomes false.
        if (!problem.empty()) {
            std::fprintf(stderr, "gw_content_gen: %s.glb: %s\n", name.c_str(), problem.c_str());
            ok = false;
        }
        // The call stands left of && so that it runs even when ok is already false; the other way
        // round, one failure would skip the remaining files.
        ok = WriteFile(folder / (name + ".glb"), glb) && ok;
        models[name] = built.manifest;
    }
    nlohmann::json doc{{"format", "glTF 2.0 binary"},
                       {"frame", "right-handed, +y up, metres; characters face +z; the root node is never animated"},
                       {"models", models}};
    return WriteJson(folder / "manifest.json", doc) && ok;
}

bool GenerateSprites(const fs::path& folder)
{
    bool ok = true;
    nlohmann::json sprites = nlohmann::json::object();
    for (const SpriteInfo& info : Sprites()) {
        ok = WriteFile(folder / (info.name + ".png"), DrawSprite(info).Png()) && ok;
        nlohmann::json entry{{"file", info.name + ".png"}, {"width", info.width}, {"height", info.height}};
        // Four zeros are left out, so a reader must take a missing border or padding as no insets.
        if (info.border != std::array<int, 4>{0, 0, 0, 0}) entry["border"] = info.border;
        if (info.padding != std::array<int, 4>{0, 0, 0, 0}) entry["padding"] = info.padding;
        sprites[info.name] = entry;
    }
    nlohmann::json doc{{"border", "nine-slice insets in pixels: left, top, right, bottom"},
                       {"padding", "insets of the area that text and controls on the sprite keep inside, the same way"},
                       {"sprites", sprites}};
    return WriteJson(folder / "manifest.json", doc) && ok;
}

nlohmann::json AudioEntry(const std::string& name, const Audio& audio, bool loop)
{
    // Dividing as doubles keeps the fraction, which is then rounded to milliseconds: 33075 frames
    // at a rate of 44100 give 0.75.
    double seconds = double(audio.Frames()) / double(audio.rate);
    return {{"file", name + ".wav"}, {"seconds", std::round(seconds * 1000.0) / 1000.0}, {"loop", loop},
            {"rate", audio.rate}, {"channels", audio.channels}};
}

bool GenerateSounds(const fs::path& folder)
{
    bool ok = true;
    nlohmann::json sounds = nlohmann::json::object();
    for (const SoundInfo& info : SoundList()) {
        Audio audio = BuildSound(info.name);
        ok = WriteFile(folder / (info.name + ".wav"), WriteWav(audio)) && ok;
        sounds[info.name] = AudioEntry(info.name, audio, info.loop);
    }
    return WriteJson(folder / "manifest.json", nlohmann::json{{"sounds", sounds}}) && ok;
}

bool GenerateMusic(const fs::path& folder)
{
    bool ok = true;
    nlohmann::json tracks = nlohmann::json::object();
    for (const std::string& name : MusicNames()) {
        // The score is kept beside the rendered audio because the tempo and bar count in the
        // manifest come from it. Tracks are always marked as looping.
        Score score = ComposeTrack(name);
        Audio audio = RenderScore(score);
        ok = WriteFile(folder / (name + ".wav"), WriteWav(audio)) && ok;
        nlohmann::json entry = AudioEntry(name, audio, true);
        entry["bpm"] = score.bpm;
        entry["bars"] = score.bars;
        tracks[name] = entry;
    }
    return WriteJson(folder / "manifest.json", nlohmann::json{{"tracks", tracks}}) && ok;
}

}  // namespace

bool GenerateAll(const std::string& contentFolder)
{
    fs::path root(contentFolder);
    bool ok = GenerateModels(root / "models");
    ok = GenerateSprites(root / "sprites") && ok;
    ok = GenerateSounds(root / "sounds") && ok;
    ok = GenerateMusic(root / "music") && ok;
    return ok;
}

}  // namespace gw::gen
