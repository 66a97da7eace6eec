#include "content/StandInContent.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

namespace gw::testing {

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteBytes(const fs::path& path, const std::string& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

void Collect(const nlohmann::json& value, std::set<std::string>& out)
{
    if (value.is_string()) {
        const std::string s = value.get<std::string>();
        for (const char* ending : {".glb", ".wav", ".png"}) {
            if (s.size() > 4 && s.compare(s.size() - 4, 4, ending) == 0) out.insert(s);
        }
    } else if (value.is_array() || value.is_object()) {
        for (const auto& item : value) Collect(item, out);
    }
}

std::string Base64(const std::string& bytes)
{
    static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    std::size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        const std::uint32_t n = (std::uint8_t(bytes[i]) << 16) | (std::uint8_t(bytes[i + 1]) << 8) | std::uint8_t(bytes[i + 2]);
        for (int k = 18; k >= 0; k -= 6) out += digits[(n >> k) & 63];
    }
    if (i < bytes.size()) {
        const std::uint32_t n = (std::uint8_t(bytes[i]) << 16) | (i + 1 < bytes.size() ? std::uint8_t(bytes[i + 1]) << 8 : 0);
        out += digits[(n >> 18) & 63];
        out += digits[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? digits[(n >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

// 0.1 s of 16-bit mono silence at 8 kHz.
std::string StandInWav()
{
    const std::uint32_t dataBytes = 1600;
    std::string w;
    auto u32 = [&](std::uint32_t v) { for (int k = 0; k < 4; ++k) w += char((v >> (8 * k)) & 0xff); };
    auto u16 = [&](std::uint16_t v) { w += char(v & 0xff); w += char(v >> 8); };
    w += "RIFF";
    u32(36 + dataBytes);
    w += "WAVEfmt ";
    u32(16);
    u16(1);       // PCM
    u16(1);       // mono
    u32(8000);    // frames per second
    u32(16000);   // bytes per second
    u16(2);       // bytes per frame
    u16(16);      // bits per sample
    w += "data";
    u32(dataBytes);
    w += std::string(dataBytes, '\0');
    return w;
}

// A 1 x 1 white PNG.
std::string StandInPng()
{
    static const unsigned char png[] = {
        0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
        0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1f, 0x15, 0xc4, 0x89, 0x00, 0x00, 0x00,
        0x0d, 0x49, 0x44, 0x41, 0x54, 0x78, 0xda, 0x63, 0xf8, 0xff, 0xff, 0xff, 0x7f, 0x00, 0x09, 0xfb, 0x03, 0xfd,
        0x2a, 0x86, 0xe3, 0x8a, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
    return std::string(reinterpret_cast<const char*>(png), sizeof(png));
}

std::vector<StandInClip> Clips(std::initializer_list<std::pair<const char*, bool>> list)
{
    std::vector<StandInClip> clips;
    for (const auto& [name, loop] : list) clips.push_back({name, loop});
    return clips;
}

} // namespace

std::vector<StandInClip> UnitClips(const std::string& modelFile)
{
    static const std::set<std::string> melee = {"human_heavy", "human_cavalry", "elf_warrior", "green_cavalry",
                                                "green_cavalry_mage", "elf_cavalry", "elf_heavy_warrior",
                                                "orc_warrior", "orc_brute"};
    static const std::set<std::string> archers = {"human_archer", "green_archer", "elf_archer", "orc_archer"};
    const std::string name = fs::path(modelFile).stem().string();
    if (melee.contains(name)) {
        return Clips({{"idle", true}, {"walk", true}, {"idle_alert", true}, {"run", true}, {"hit_react", false},
                      {"victory", false}, {"attack1", false}, {"attack2", false}, {"block", false},
                      {"death1", false}, {"death2", false}});
    }
    if (archers.contains(name)) {
        return Clips({{"idle", true}, {"walk", true}, {"run", true}, {"idle_alert", true}, {"hit_react", false},
                      {"shoot", false}, {"victory", false}, {"death1", false}, {"death2", false}});
    }
    if (name == "mounted_mage") return Clips({{"idle", true}, {"walk", true}, {"ride", true}, {"cast", true}});
    return {};
}

void WriteStandInModel(const fs::path& path, const std::vector<StandInClip>& clips)
{
    // Two keys, at 0 and 1 s, moving the one node up by nothing: enough for a clip of 1 s.
    const float keys[8] = {0, 1, 0, 0, 0, 0, 0, 0};
    const std::string data(reinterpret_cast<const char*>(keys), sizeof(keys));
    nlohmann::json doc = {
        {"asset", {{"version", "2.0"}}},
        {"scene", 0},
        {"scenes", {{{"nodes", {0}}}}},
        {"nodes", {{{"name", path.stem().string()}}}},
        {"buffers", {{{"byteLength", data.size()}, {"uri", "data:application/octet-stream;base64," + Base64(data)}}}},
        {"bufferViews", {{{"buffer", 0}, {"byteOffset", 0}, {"byteLength", 8}},
                         {{"buffer", 0}, {"byteOffset", 8}, {"byteLength", 24}}}},
        {"accessors", {{{"bufferView", 0}, {"componentType", 5126}, {"count", 2}, {"type", "SCALAR"},
                        {"min", {0.0}}, {"max", {1.0}}},
                       {{"bufferView", 1}, {"componentType", 5126}, {"count", 2}, {"type", "VEC3"}}}},
    };
    nlohmann::json animations = nlohmann::json::array();
    for (const StandInClip& clip : clips) {
        animations.push_back({{"name", clip.name},
                              {"samplers", {{{"input", 0}, {"output", 1}, {"interpolation", "LINEAR"}}}},
                              {"channels", {{{"sampler", 0}, {"target", {{"node", 0}, {"path", "translation"}}}}}},
                              {"extras", {{"loop", clip.loop}}}});
    }
    if (!animations.empty()) doc["animations"] = animations;
    WriteBytes(path, doc.dump());
}

std::vector<std::string> AssetsNamedByTheScene()
{
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(GATEWARDEN_SCENE_SOURCE)) {
        if (entry.path().extension() != ".json") continue;
        Collect(nlohmann::json::parse(ReadAll(entry.path()), nullptr, true, true), names);
    }
    return {names.begin(), names.end()};
}

void MakeStandInContent(const fs::path& folder, const std::map<std::string, std::vector<StandInClip>>& clipOverrides)
{
    fs::remove_all(folder / "scene");
    fs::create_directories(folder);
    fs::copy(GATEWARDEN_SCENE_SOURCE, folder / "scene", fs::copy_options::recursive);
    const std::string wav = StandInWav(), png = StandInPng();
    for (const std::string& name : AssetsNamedByTheScene()) {
        const fs::path path = folder / name;
        if (path.extension() == ".wav") {
            WriteBytes(path, wav);
        } else if (path.extension() == ".png") {
            WriteBytes(path, png);
        } else {
            auto custom = clipOverrides.find(name);
            WriteStandInModel(path, custom != clipOverrides.end() ? custom->second : UnitClips(name));
        }
    }
}

void ReplaceInFile(const fs::path& path, const std::string& from, const std::string& to)
{
    std::string text = ReadAll(path);
    const std::size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << "\"" << from << "\" is not in " << path.filename();
    text.replace(at, from.size(), to);
    WriteBytes(path, text);
}

} // namespace gw::testing
