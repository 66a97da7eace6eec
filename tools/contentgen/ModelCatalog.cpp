#include "contentgen/ModelCatalog.h"

#include "contentgen/Characters.h"
#include "contentgen/CoarseModel.h"
#include "contentgen/FootClips.h"
#include "contentgen/MeshBuilder.h"
#include "contentgen/Pose.h"
#include "contentgen/Props.h"

#include <tiny_gltf.h>

#include <cmath>
#include <stdexcept>

namespace gw::gen {

namespace {

using nlohmann::json;

// Rounds to millimetres or milliseconds, in double so the JSON carries a short decimal and not a
// float's tail: 1.23456 becomes 1234.56, then 1235, then 1.235.
double Round3(float v) { return std::round(double(v) * 1000.0) / 1000.0; }
json Vec(glm::vec3 v) { return json::array({Round3(v.x), Round3(v.y), Round3(v.z)}); }

const char* LayoutName(ClipLayout layout)
{
    switch (layout) {
    case ClipLayout::Melee: return "melee";
    case ClipLayout::Archer: return "archer";
    case ClipLayout::Mage: return "mage";
    }
    // Reached only by a value outside the cases above.
    return "melee";
}

// Marker nodes carry no mesh; the scene builder hangs things on them or reads their positions.
const char* const MarkerNames[] = {"walk_top", "archer_spot", "camera_mount"};

json Describe(const Model& m, const CharacterInfo* unit)
{
    json entry;
    entry["file"] = m.name + ".glb";
    entry["kind"] = unit ? "unit" : "prop";
    entry["triangles"] = m.TriangleCount();
    if (unit) {
        entry["coarseTriangles"] = m.CoarseTriangleCount();
        // Level 2 is two links down each part's chain; a part with a shorter chain counts with its
        // last mesh.
        entry["blockTriangles"] = m.TriangleCountAtLevel(2);
    }
    json clips = json::array();
    for (const Animation& a : m.animations)
        clips.push_back(json{{"name", a.name}, {"seconds", Round3(a.seconds)}, {"loop", a.loop}});
    entry["clips"] = clips;

    // Units are measured in their standing clip, props in their rest pose.
    const bool animated = unit && !m.animations.empty();
    // Clip 0 has to be the standing clip, so reordering a character's animations changes its
    // measured size. Index -1 selects the rest pose.
    std::vector<glm::mat4> world = WorldMatrices(m, animated ? 0 : -1, 0);
    Bounds body = PoseBounds(m, world, unit != nullptr);
    // Height is the top above the model's origin, not max minus min: a body from -0.1 to 1.8 is
    // 1.8 high.
    entry["heightMeters"] = Round3(body.max.y);
    // Unlike the height, this comes from the rest pose for units too.
    entry["radiusMeters"] = Round3(FootprintRadius(m));
    entry["bounds"] = json{{"min", Vec(body.min)}, {"max", Vec(body.max)}};

    json markers = json::object();
    std::vector<glm::mat4> rest = WorldMatrices(m, -1, 0);
    for (const char* name : MarkerNames) {
        int node = m.FindNode(name);
        // Column 3 of a world matrix is the node's position in model space.
        if (node >= 0) markers[name] = Vec(glm::vec3(rest[node][3]));
    }
    if (!markers.empty()) entry["markers"] = markers;
    if (!unit) {
        // Pieces the scene can move on their own: doors, dam stones and logs, cloth, flames.
        json parts = json::array();
        // Only the root's direct children count; a mesh deeper in the tree moves with its parent
        // and is not listed.
        for (int child : m.nodes[0].children)
            if (m.nodes[child].mesh >= 0) parts.push_back(m.nodes[child].name);
        if (!parts.empty()) entry["parts"] = parts;
    }

    if (unit) {
        entry["layout"] = LayoutName(unit->layout);
        entry["mounted"] = unit->mounted;
        if (unit->layout == ClipLayout::Archer) {
            int shoot = -1;
            for (int i = 0; i < int(m.animations.size()); ++i)
                if (m.animations[i].name == "shoot") shoot = i;
            int node = m.FindNode("arrow_release");
            if (shoot < 0 || node < 0) throw std::logic_error("archer " + m.name + " lacks a shoot clip or release node");
            // The node is read in the shoot clip at the moment of release, since the rest pose
            // would put the arrow where the hand is not.
            glm::vec3 at = glm::vec3(WorldMatrices(m, shoot, ShootReleaseSeconds)[node][3]);
            entry["arrowRelease"] = json{{"node", "arrow_release"}, {"clip", "shoot"},
                                         {"seconds", Round3(ShootReleaseSeconds)}, {"position", Vec(at)}};
        }
    }
    return entry;
}

}  // namespace

std::vector<std::string> ModelNames()
{
    std::vector<std::string> names;
    for (const CharacterInfo& c : Characters()) names.push_back(c.name);
    for (const std::string& p : PropNames()) names.push_back(p);
    return names;
}

BuiltModel BuildModel(const std::string& name)
{
    for (const CharacterInfo& c : Characters())
        if (c.name == name) {
            // Units come in crowds: each part gets a coarse stand-in for when it is far away and a
            // block for when the whole unit is a handful of pixels tall, where the whole unit is
            // drawn as one figure of those blocks.
            Model m = BuildCharacter(c);
            Model coarse = [&] {
                DetailScope scope(Detail::Coarse);
                return BuildCharacter(c);
            }();
            AttachCoarse(m, coarse);
            AttachBlocks(m);
            AttachFigure(m);
            // Describe has to run before the return moves `m` away.
            json entry = Describe(m, &c);
            return {std::move(m), std::move(entry)};
        }
    Model m = BuildProp(name);
    json entry = Describe(m, nullptr);
    return {std::move(m), std::move(entry)};
}

// Stops at the first mismatch and returns it as text.
std::string CheckGlb(const std::vector<std::uint8_t>& glb, const json& manifest)
{
    tinygltf::TinyGLTF loader;
    tinygltf::Model model;
    std::string err, warn;
    if (!loader.LoadBinaryFromMemory(&model, &err, &warn, glb.data(), unsigned(glb.size())))
        return "tinygltf refuses it: " + err;
    const json& clips = manifest.at("clips");
    if (model.animations.size() != clips.size()) return "clip count differs from the manifest";
    for (std::size_t i = 0; i < clips.size(); ++i) {
        const tinygltf::Animation& a = model.animations[i];
        if (a.name != clips[i].at("name").get<std::string>()) return "clip " + std::to_string(i) + " is " + a.name;
        for (const tinygltf::AnimationSampler& s : a.samplers) {
            const tinygltf::Accessor& input = model.accessors[s.input];
            // Key times increase, so an input accessor's maximum is its last key. The manifest's
            // length is rounded to three decimals and can be 0.0005 s off, hence a tolerance
            // instead of an exact match.
            if (input.maxValues.empty() || std::abs(input.maxValues[0] - clips[i].at("seconds").get<double>()) > 0.002)
                return "clip " + a.name + " has keys that end off its length";
        }
    }
    for (const tinygltf::Accessor& acc : model.accessors) {
        const tinygltf::BufferView& view = model.bufferViews[acc.bufferView];
        // Bytes from the view's start to the accessor's end: ten float VEC3s at offset 24 need 24
        // + 10 * 4 * 3 = 144.
        std::size_t need = acc.byteOffset + acc.count * std::size_t(tinygltf::GetComponentSizeInBytes(acc.componentType)) *
                                                std::size_t(tinygltf::GetNumComponentsInType(acc.type));
        if (need > view.byteLength) return "an accessor runs past its buffer view";
    }
    if (model.nodes.empty() || model.nodes[0].name + ".glb" != manifest.at("file").get<std::string>())
        return "the root node is not named after the file";
    return {};
}

}  // namespace gw::gen
