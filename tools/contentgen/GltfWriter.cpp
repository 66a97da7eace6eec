/*
 * Turns a Model into the bytes of a .glb file. WriteGlb walks nodes, meshes, materials and
 * animations and builds the JSON, while a Packer gathers vertices, indices and keys in one binary
 * buffer and hands back the accessor numbers that the JSON refers to. Node, mesh and material
 * numbers are the positions in the model's own arrays, so those must be written in order and
 * without gaps. The buffer tables are added only after the animations, which still append to them,
 * and the two chunks are joined at the end.
 */
#include "contentgen/GltfWriter.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstring>
#include <limits>

namespace gw::gen {

namespace {

using nlohmann::json;

// Codes fixed by the glTF standard: the first two go into an accessor's componentType, the other
// two into a buffer view's target.
constexpr int Float = 5126;
constexpr int UnsignedShort = 5123;
constexpr int ArrayBuffer = 34962;
constexpr int ElementArrayBuffer = 34963;

// Six decimals keep millimetre and small-angle precision and print short, stable numbers.
double Tidy(float v)
{
    // Widening alone would print 0.1f as 0.10000000149011612; rounded as a double it prints as
    // 0.1.
    double r = std::round(double(v) * 1e6) / 1e6;
    return r == 0 ? 0.0 : r;   // no "-0"
}

class Packer {
public:
    json accessors = json::array();
    json bufferViews = json::array();
    std::vector<std::uint8_t> bin;

    // Appends the bytes and returns the new view's index. The padding comes before byteOffset is
    // read, so each view starts on a multiple of four: after three 16-bit indices (6 bytes) the
    // next starts at 8. A target of 0 means none and is left out, as for animation keys. Bytes are
    // copied as they lie in memory, which fits glTF on a little-endian machine.
    int View(const void* data, std::size_t bytes, int target)
    {
        while (bin.size() % 4) bin.push_back(0);
        json view{{"buffer", 0}, {"byteOffset", bin.size()}, {"byteLength", bytes}};
        if (target) view["target"] = target;
        const auto* p = static_cast<const std::uint8_t*>(data);
        bin.insert(bin.end(), p, p + bytes);
        bufferViews.push_back(view);
        return int(bufferViews.size()) - 1;
    }

    // Floats with `width` components per element; bounds are written when asked (positions and
    // key times must carry them).
    int Floats(const std::vector<float>& values, int width, const char* type, bool bounds, int target)
    {
        // The count is in elements, not floats: 12 floats of width 3 make 4. The number of values
        // must therefore be a multiple of the width.
        int view = View(values.data(), values.size() * sizeof(float), target);
        json accessor{{"bufferView", view}, {"componentType", Float}, {"count", values.size() / width},
                      {"type", type}};
        if (bounds) {
            // The upper bound starts at -max() because min() of a float type is the smallest
            // positive value, which would be wrong for all-negative coordinates.
            std::vector<float> lo(width, std::numeric_limits<float>::max()), hi(width, -std::numeric_limits<float>::max());
            for (std::size_t i = 0; i < values.size(); ++i) {
                lo[i % width] = std::min(lo[i % width], values[i]);
                hi[i % width] = std::max(hi[i % width], values[i]);
            }
            // Bounds are compared against the stored floats, so they are written unrounded.
            accessor["min"] = json(std::vector<double>(lo.begin(), lo.end()));
            accessor["max"] = json(std::vector<double>(hi.begin(), hi.end()));
        }
        accessors.push_back(accessor);
        return int(accessors.size()) - 1;
    }

    // With 16 bits a primitive can only use vertices 0 to 65534, as glTF reserves the top value
    // 65535.
    int Indices(const std::vector<std::uint16_t>& indices)
    {
        int view = View(indices.data(), indices.size() * sizeof(std::uint16_t), ElementArrayBuffer);
        accessors.push_back(json{{"bufferView", view}, {"componentType", UnsignedShort},
                                 {"count", indices.size()}, {"type", "SCALAR"}});
        return int(accessors.size()) - 1;
    }
};

std::vector<float> Flatten(const std::vector<glm::vec3>& v)
{
    std::vector<float> out;
    out.reserve(v.size() * 3);
    for (glm::vec3 p : v) out.insert(out.end(), {p.x, p.y, p.z});
    return out;
}

// Values equal to glTF's defaults (no move, no turn, scale 1) are left out, and so is an empty
// child list, since glTF allows no empty arrays there. A negative mesh or figure means none.
json NodeJson(const Node& node)
{
    json j{{"name", node.name}};
    if (!node.children.empty()) j["children"] = node.children;
    if (node.mesh >= 0) j["mesh"] = node.mesh;
    if (node.translation != glm::vec3(0))
        j["translation"] = {Tidy(node.translation.x), Tidy(node.translation.y), Tidy(node.translation.z)};
    // glm's constructor takes w first, so (1, 0, 0, 0) below is the identity, while glTF wants x,
    // y, z, w.
    glm::quat q = glm::normalize(node.rotation);
    // Rotations keep full float precision: rounding could leave them measurably off unit length.
    if (q != glm::quat(1, 0, 0, 0)) j["rotation"] = {double(q.x), double(q.y), double(q.z), double(q.w)};
    if (node.scale != glm::vec3(1)) j["scale"] = {Tidy(node.scale.x), Tidy(node.scale.y), Tidy(node.scale.z)};
    if (node.figure >= 0) j["extras"] = {{"figure", {{"mesh", node.figure}, {"steps", node.figureSteps}}}};
    return j;
}

json MaterialJson(const Material& m)
{
    // Metallic and roughness are written even when zero, because glTF reads a missing factor as 1.
    json j{{"name", m.name},
           {"pbrMetallicRoughness",
            {{"baseColorFactor", {Tidy(m.color.r), Tidy(m.color.g), Tidy(m.color.b), Tidy(m.color.a)}},
             {"metallicFactor", Tidy(m.metallic)},
             {"roughnessFactor", Tidy(m.roughness)}}}};
    if (m.emissive != glm::vec3(0)) j["emissiveFactor"] = {Tidy(m.emissive.r), Tidy(m.emissive.g), Tidy(m.emissive.b)};
    // Water is always blended, whether or not its blend flag is set.
    if (m.blend || m.water) j["alphaMode"] = "BLEND";
    if (m.doubleSided) j["doubleSided"] = true;
    if (m.water) j["extras"]["water"] = true;
    if (m.shadowless) j["extras"]["shadowless"] = true;
    return j;
}

// Lowest byte first, as glTF asks, whatever the machine's own order: 0x46546C67 comes out as 67 6C
// 54 46, the letters "glTF".
void Append(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(v >> (8 * i)));
}

}  // namespace

std::vector<std::uint8_t> WriteGlb(const Model& model)
{
    Packer packer;
    json doc;
    doc["asset"] = {{"version", "2.0"}, {"generator", "Gatewarden content generator"}};
    doc["scene"] = 0;
    // Node 0 is the scene's only root, so a node that does not hang below it would not be drawn.
    doc["scenes"] = json::array({json{{"name", model.name}, {"nodes", {0}}}});

    json nodes = json::array();
    for (const Node& node : model.nodes) nodes.push_back(NodeJson(node));
    doc["nodes"] = nodes;

    json meshes = json::array();
    for (const Mesh& mesh : model.meshes) {
        json prims = json::array();
        for (const Primitive& p : mesh.primitives) {
            int pos = packer.Floats(Flatten(p.positions), 3, "VEC3", true, ArrayBuffer);
            int nrm = packer.Floats(Flatten(p.normals), 3, "VEC3", false, ArrayBuffer);
            int idx = packer.Indices(p.indices);
            json attributes{{"POSITION", pos}, {"NORMAL", nrm}};
            if (!p.colors.empty()) {
                std::vector<float> rgba;
                rgba.reserve(p.colors.size() * 4);
                for (glm::vec4 c : p.colors) rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
                attributes["COLOR_0"] = packer.Floats(rgba, 4, "VEC4", false, ArrayBuffer);
            }
            prims.push_back(json{{"attributes", attributes}, {"indices", idx}, {"material", p.material}, {"mode", 4}});
        }
        json entry{{"name", mesh.name}, {"primitives", prims}};
        if (mesh.coarse >= 0) entry["extras"] = {{"coarse", mesh.coarse}};
        meshes.push_back(std::move(entry));
    }
    if (!meshes.empty()) doc["meshes"] = meshes;

    json materials = json::array();
    for (const Material& m : model.materials) materials.push_back(MaterialJson(m));
    if (!materials.empty()) doc["materials"] = materials;

    json animations = json::array();
    for (const Animation& anim : model.animations) {
        // One accessor of key times serves all channels of the clip, so a channel needs exactly
        // one value per time.
        int input = packer.Floats(anim.times, 1, "SCALAR", true, 0);
        json samplers = json::array(), channels = json::array();
        for (const Channel& c : anim.channels) {
            std::vector<float> values;
            int width = c.path == ChannelPath::Rotation ? 4 : 3;
            // Keys are stored as four floats, of which a translation or scale uses the first
            // three. A rotation is copied as it stands, so it must already be in the order x, y,
            // z, w.
            for (glm::vec4 v : c.values)
                for (int k = 0; k < width; ++k) values.push_back(v[k]);
            int output = packer.Floats(values, width, width == 4 ? "VEC4" : "VEC3", false, 0);
            samplers.push_back(json{{"input", input}, {"output", output}, {"interpolation", "LINEAR"}});
            const char* path = c.path == ChannelPath::Translation ? "translation"
                               : c.path == ChannelPath::Rotation  ? "rotation"
                                                                  : "scale";
            channels.push_back(json{{"sampler", samplers.size() - 1}, {"target", {{"node", c.node}, {"path", path}}}});
        }
        animations.push_back(json{{"name", anim.name}, {"samplers", samplers}, {"channels", channels},
                                  {"extras", {{"loop", anim.loop}, {"seconds", Tidy(anim.seconds)}}}});
    }
    if (!animations.empty()) doc["animations"] = animations;

    while (packer.bin.size() % 4) packer.bin.push_back(0);
    if (!packer.accessors.empty()) {
        doc["accessors"] = packer.accessors;
        doc["bufferViews"] = packer.bufferViews;
        doc["buffers"] = json::array({json{{"byteLength", packer.bin.size()}}});
    }

    // Chunk lengths must be multiples of four. Spaces at the end leave the JSON valid, where zero
    // bytes would not.
    std::string text = doc.dump();
    while (text.size() % 4) text.push_back(' ');
    std::vector<std::uint8_t> out;
    // File header 12, then 8 bytes of chunk header before each chunk: 1000 bytes of JSON and 400
    // of data give 12 + 8 + 1000 + 8 + 400 = 1428. Without data the second chunk is dropped
    // altogether.
    std::size_t total = 12 + 8 + text.size() + (packer.bin.empty() ? 0 : 8 + packer.bin.size());
    out.reserve(total);
    Append(out, 0x46546C67);   // "glTF"
    Append(out, 2);
    Append(out, std::uint32_t(total));
    Append(out, std::uint32_t(text.size()));
    Append(out, 0x4E4F534A);   // "JSON"
    out.insert(out.end(), text.begin(), text.end());
    if (!packer.bin.empty()) {
        Append(out, std::uint32_t(packer.bin.size()));
        Append(out, 0x004E4942);   // "BIN\0"
        out.insert(out.end(), packer.bin.begin(), packer.bin.end());
    }
    return out;
}

}  // namespace gw::gen
