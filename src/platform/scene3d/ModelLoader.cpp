#include "platform/scene3d/ModelLoader.h"

#include <tiny_gltf.h>

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtc/type_ptr.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/animation/Animation.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/scene3d/FigureStandIn.h"
#include "platform/scene3d/MeshRenderer.h"

namespace gw {

namespace {

// Deeper hierarchies are refused rather than walked recursively: a hostile file must not be able
// to exhaust the stack. Our characters are a few levels deep.
constexpr int MaxNodeDepth = 64;

// glTF -> engine: mirror the x axis (see ModelLoader.h).
Vector3 PointFromFile(const float* v)
{
    // Serves positions, normals and translations alike, so all of them are mirrored the same way:
    // (2, 1, 5) in the file becomes (-2, 1, 5). `v` must point at three floats.
    return {-v[0], v[1], v[2]};
}

// Mirroring x keeps the x part of a rotation's axis and flips the y and z parts, while w stays. A
// quarter turn about y, (0, 0.707, 0, 0.707), becomes (0, -0.707, 0, 0.707); one about x is
// unchanged. Normalizing takes out the rounding that values stored as integers bring along.
Quaternion RotationFromFile(const float* q)
{
    return Quaternion(q[0], -q[1], -q[2], q[3]).Normalized();
}

// Read access to the elements of one accessor, checked against its buffer once.
struct AccessorData {
    // Points into the document's own buffer, so it is good only while the document lives.
    const unsigned char* first = nullptr;
    // Bytes from the start of one element to the next; more than an element's size where
    // attributes are interleaved.
    std::size_t stride = 0;
    std::size_t count = 0;
    int componentType = 0;
    int componentSize = 0;
    int components = 0;
    // The file's mark that integers stand for fractions. ReadFloats asks for it before it lets
    // integers through.
    bool normalized = false;

    // Reads one component, scaling integers to fractions. The element is not checked here: callers
    // stay below `count`, which Access has checked against the buffer. The bytes may lie at any
    // address, so wider types are copied out with memcpy rather than read through a cast pointer.
    float Float(std::size_t element, int component) const
    {
        const unsigned char* p = first + element * stride + static_cast<std::size_t>(component * componentSize);
        switch (componentType) {
        case TINYGLTF_COMPONENT_TYPE_FLOAT: {
            float v;
            std::memcpy(&v, p, sizeof v);
            return v;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return static_cast<float>(p[0]) / 255.0f;
        case TINYGLTF_COMPONENT_TYPE_BYTE: {
            std::int8_t v;
            std::memcpy(&v, p, sizeof v);
            // Signed types have one more step below zero than above: -128 / 127 is about -1.008,
            // which is held at -1.
            return std::fmax(static_cast<float>(v) / 127.0f, -1.0f);
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
            std::uint16_t v;
            std::memcpy(&v, p, sizeof v);
            return static_cast<float>(v) / 65535.0f;
        }
        case TINYGLTF_COMPONENT_TYPE_SHORT: {
            std::int16_t v;
            std::memcpy(&v, p, sizeof v);
            return std::fmax(static_cast<float>(v) / 32767.0f, -1.0f);
        }
        // Not reached through ReadFloats, which admits floats and the four small integer types
        // only.
        default: return 0;
        }
    }

    // Reads one index without scaling. The default case takes four bytes, so the component type
    // has to be settled first: ReadIndices refuses everything but unsigned byte, short and int
    // before it calls this.
    std::uint32_t Index(std::size_t element) const
    {
        const unsigned char* p = first + element * stride;
        switch (componentType) {
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return p[0];
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
            std::uint16_t v;
            std::memcpy(&v, p, sizeof v);
            return v;
        }
        default: {
            std::uint32_t v;
            std::memcpy(&v, p, sizeof v);
            return v;
        }
        }
    }
};

// Looks at the type alone; whether the accessor is really marked as normalized is a separate test
// in ReadFloats. Unsigned int is left out because Float has no case for it.
bool IsNormalizedInteger(int componentType)
{
    return componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE || componentType == TINYGLTF_COMPONENT_TYPE_BYTE ||
           componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT || componentType == TINYGLTF_COMPONENT_TYPE_SHORT;
}

// One primitive's attributes as read from the file, still in the file's axes and winding.
struct PrimitiveData {
    // Flat arrays: three floats a vertex for positions and normals, `colorComponents` floats a
    // vertex for colours.
    std::vector<float> positions, normals, colors;   // normals and colors may be empty
    // ReadAttributes sets this to 3 when the file holds RGB.
    int colorComponents = 4;
    std::vector<std::uint32_t> indices;              // checked against the vertex count

    std::size_t VertexCount() const { return positions.size() / 3; }
    Vector3 Position(std::uint32_t v) const { return PointFromFile(&positions[std::size_t{v} * 3]); }
    Vector3 Normal(std::uint32_t v) const { return PointFromFile(&normals[std::size_t{v} * 3]).Normalized(); }
    // Gives a default Color when the primitive has none, so AppendPrimitive can ask for a colour
    // regardless. With three components, vertex 2 begins at float 6 and its alpha is 1.
    Color ColorAt(std::uint32_t v) const
    {
        if (colors.empty()) return {};
        const float* c = &colors[std::size_t{v} * static_cast<std::size_t>(colorComponents)];
        return {c[0], c[1], c[2], colorComponents == 4 ? c[3] : 1.0f};
    }
};

// Appends a primitive to the mesh in engine axes. The mirror turns the file's counter-clockwise
// triangles clockwise, so two corners of each triangle swap.
void AppendPrimitive(const PrimitiveData& data, Mesh& mesh)
{
    // True as soon as either side has colours: a mesh that already holds some needs one for each
    // new vertex too, or colours and positions would no longer match up.
    const bool withColors = !data.colors.empty() || !mesh.colors.empty();
    // Earlier primitives without colours get white ones once a later primitive brings colours.
    if (withColors) mesh.colors.resize(mesh.positions.size());
    // The one place that adds vertices, so positions, normals and colours grow in step.
    const auto addVertex = [&](std::uint32_t v, Vector3 normal) {
        mesh.positions.push_back(data.Position(v));
        mesh.normals.push_back(normal);
        if (withColors) mesh.colors.push_back(data.ColorAt(v));
    };
    if (!data.normals.empty()) {
        // A primitive's indices count from its own first vertex, so they are shifted by the
        // vertices already in the mesh. After 24 earlier vertices, the file's triangle 0, 1, 2 is
        // stored as 24, 26, 25.
        const auto base = static_cast<std::uint32_t>(mesh.positions.size());
        for (std::uint32_t v = 0; v < data.VertexCount(); ++v) addVertex(v, data.Normal(v));
        for (std::size_t i = 0; i < data.indices.size(); i += 3) {
            mesh.indices.insert(mesh.indices.end(),
                                {base + data.indices[i], base + data.indices[i + 2], base + data.indices[i + 1]});
        }
        return;
    }
    // glTF asks for flat normals when a primitive has none: one vertex per triangle corner.
    for (std::size_t i = 0; i < data.indices.size(); i += 3) {
        // The swap is made before the normal is computed, so normal and winding agree. File
        // corners (0,0,0), (1,0,0), (0,1,0) face +z; mirrored and swapped they are (0,0,0),
        // (0,1,0), (-1,0,0), whose cross product is again +z.
        const std::uint32_t corners[3] = {data.indices[i], data.indices[i + 2], data.indices[i + 1]};
        const Vector3 a = data.Position(corners[0]), b = data.Position(corners[1]), c = data.Position(corners[2]);
        const Vector3 faceNormal = Vector3::Cross(b - a, c - a).Normalized();
        for (std::uint32_t corner : corners) {
            // Taken before addVertex runs, while the size is still the index the new vertex will
            // get. Corners are not shared between triangles here, since each carries its own
            // face's normal.
            mesh.indices.push_back(static_cast<std::uint32_t>(mesh.positions.size()));
            addVertex(corner, faceNormal);
        }
    }
}

// Turns a parsed glTF document into a Model. Each step returns false after setting `error`.
class GltfReader {
public:
    // Keeps references to both, so the document and the result must outlive the reader.
    GltfReader(const tinygltf::Model& document, Model& result) : gltf(document), model(result) {}

    bool Read();
    std::string error;

private:
    // Returns false so that a check can record its reason and leave in one statement.
    bool Fail(std::string message)
    {
        error = std::move(message);
        return false;
    }
    bool CheckSupported();
    bool ReadNodes();
    bool AddNode(int gltfIndex, int parent, int depth);
    bool ReadMesh(int gltfMesh, int& modelMesh);
    // The whole stand-in named by the node's extras ("figure": {"mesh", "steps"}), if any. One
    // that cannot be read is left out with a logged line: the parts still draw, only dearer.
    void ReadFigure(const tinygltf::Node& source, const std::string& where, ModelNode& node);
    // The stand-in named by the mesh's extras ("coarse": mesh index), or null when there is none
    // or it does not fit (logged: the model still draws, only dearer far away).
    // The chain of stand-ins that begins at `gltfMesh`'s extras, laid out in `materials`' order.
    std::shared_ptr<const Mesh> ReadCoarse(int gltfMesh, const std::vector<std::shared_ptr<const Material>>& materials,
                                           int depth = 0);
    bool ReadPrimitive(const tinygltf::Primitive& primitive, const std::string& where, Mesh& mesh,
                       std::vector<std::shared_ptr<const Material>>& materials);
    bool ReadAttributes(const tinygltf::Primitive& primitive, const std::string& where, PrimitiveData& data);
    bool ReadIndices(const tinygltf::Primitive& primitive, const std::string& where, PrimitiveData& data);
    std::shared_ptr<const Material> MaterialFor(int gltfMaterial);
    bool ReadAnimation(std::size_t index);
    bool ReadChannel(const tinygltf::Animation& animation, const tinygltf::AnimationChannel& channel,
                     const std::string& where, AnimationClip& clip);

    bool Access(int accessorIndex, const std::string& what, AccessorData& out);
    // Float vectors of `components` each (the accessor may hold `components` or, for colours,
    // `altComponents`); normalised integers only where `allowNormalized`.
    bool ReadFloats(int accessorIndex, const std::string& what, int components, bool allowNormalized,
                    std::vector<float>& out, int& actualComponents);
    bool ReadFloats(int accessorIndex, const std::string& what, int components, bool allowNormalized,
                    std::vector<float>& out);

    const tinygltf::Model& gltf;
    Model& model;
    // Also serves as the visited mark by which AddNode notices a node reached twice.
    std::vector<int> nodeOfGltf;      // glTF node index -> Model::nodes index, -1 when not in the scene
    // Lets nodes that use the same glTF mesh share one entry instead of reading it again.
    std::vector<int> meshOfGltf;      // glTF mesh index -> Model::meshes index, -1 until read
    // Null until first used. One pointer per glTF material matters beyond saving memory:
    // ReadCoarse matches submeshes by comparing these pointers.
    std::vector<std::shared_ptr<const Material>> materialOfGltf;
    std::shared_ptr<const Material> defaultMaterial;
    // Set by MaterialFor and reported once at the end of Read, however many materials have
    // textures.
    bool texturesIgnored = false;
};

// Nodes have to come before animations: ReadChannel finds its target through nodeOfGltf and names
// the track by the node's path.
bool GltfReader::Read()
{
    if (!CheckSupported() || !ReadNodes()) return false;
    for (std::size_t i = 0; i < gltf.animations.size(); ++i) {
        if (!ReadAnimation(i)) return false;
    }
    if (texturesIgnored) Log::Debug("MODEL: [%s] textures are ignored; colours come from materials", model.sourcePath.c_str());
    return true;
}

// Refuses what would change how the model looks or moves if it were passed over. Only extensions
// the file marks as required count here, and the message names the first of them.
bool GltfReader::CheckSupported()
{
    if (!gltf.extensionsRequired.empty()) {
        return Fail("requires extension " + gltf.extensionsRequired.front() + ", which is not supported");
    }
    if (!gltf.skins.empty()) return Fail("has skins; only rigid node animation is supported (build characters from separate parts)");
    return true;
}

bool GltfReader::ReadNodes()
{
    // Sizes the lookup tables before the walk. They do not grow afterwards, so MaterialFor may
    // hold a reference into its table.
    nodeOfGltf.assign(gltf.nodes.size(), -1);
    meshOfGltf.assign(gltf.meshes.size(), -1);
    materialOfGltf.assign(gltf.materials.size(), nullptr);

    std::vector<int> tops;
    if (!gltf.scenes.empty()) {
        // A negative default means the file names none; the first scene is then used.
        const int sceneIndex = gltf.defaultScene >= 0 ? gltf.defaultScene : 0;
        if (sceneIndex >= static_cast<int>(gltf.scenes.size())) return Fail("default scene index out of range");
        tops = gltf.scenes[static_cast<std::size_t>(sceneIndex)].nodes;
    } else {
        // No scene: every node that is nobody's child is a top node.
        std::vector<bool> isChild(gltf.nodes.size(), false);
        for (const tinygltf::Node& node : gltf.nodes) {
            for (int child : node.children) {
                // A child index out of range is passed over here; AddNode refuses it when it walks
                // the parent.
                if (child >= 0 && child < static_cast<int>(isChild.size())) isChild[static_cast<std::size_t>(child)] = true;
            }
        }
        for (std::size_t i = 0; i < gltf.nodes.size(); ++i) {
            if (!isChild[i]) tops.push_back(static_cast<int>(i));
        }
    }
    for (int top : tops) {
        // AddNode appends the node itself before its children, so the present size is the index
        // this top node will get.
        model.roots.push_back(static_cast<int>(model.nodes.size()));
        if (!AddNode(top, -1, 0)) return false;
    }
    return true;
}

// Checks one glTF node, appends it to the model and then walks its children. A false return ends
// the whole read, so what has been appended by then need not be undone.
bool GltfReader::AddNode(int gltfIndex, int parent, int depth)
{
    if (gltfIndex < 0 || gltfIndex >= static_cast<int>(gltf.nodes.size())) return Fail("node index out of range");
    const std::string where = "node " + std::to_string(gltfIndex);
    // A top node has depth 0, so a node at depth 64 still passes and one at 65 is refused.
    if (depth > MaxNodeDepth) return Fail(where + " is nested deeper than " + std::to_string(MaxNodeDepth) + " levels");
    // Works on cycles because the node's index is stored below before its children are walked: a
    // descendant that names this node again finds it already set.
    if (nodeOfGltf[static_cast<std::size_t>(gltfIndex)] >= 0) {
        return Fail(where + " is reached twice (a cycle, or a node with two parents)");
    }
    const tinygltf::Node& source = gltf.nodes[static_cast<std::size_t>(gltfIndex)];
    if (source.skin >= 0) return Fail(where + " is skinned; only rigid node animation is supported");
    if (!source.weights.empty()) return Fail(where + " has morph target weights, which are not supported");

    ModelNode node;
    // A node without a name is called after its glTF index, such as Node7, so its path still has
    // something to show at that level.
    node.name = source.name.empty() ? "Node" + std::to_string(gltfIndex) : source.name;
    if (node.name.find('/') != std::string::npos) {
        return Fail(where + " is named '" + node.name + "'; '/' separates paths and may not appear in names");
    }
    node.parent = parent;
    const auto& nodes = model.nodes;
    // The parent was appended, path and all, before its children are walked. A node Arm under the
    // top node Body gets the path Body/Arm.
    node.path = parent < 0 ? node.name : nodes[static_cast<std::size_t>(parent)].path + "/" + node.name;

    if (source.matrix.size() == 16) {
        // glTF stores matrices column by column, the order glm expects, so the 16 values are taken
        // over as they are.
        glm::dmat4 m = glm::make_mat4(source.matrix.data());
        glm::dvec3 scale, translation, skew;
        glm::dvec4 perspective;
        glm::dquat rotation;
        if (!glm::decompose(m, scale, rotation, translation, skew, perspective)) {
            return Fail(where + " has a matrix that is not a rotation, scale and translation");
        }
        const float t[3] = {float(translation.x), float(translation.y), float(translation.z)};
        const float q[4] = {float(rotation.x), float(rotation.y), float(rotation.z), float(rotation.w)};
        node.position = PointFromFile(t);
        node.rotation = RotationFromFile(q);
        // Scale is copied without a sign change: mirroring x before and after a scale along the
        // axes cancels out.
        node.scale = {float(scale.x), float(scale.y), float(scale.z)};
    } else {
        // tinygltf leaves a vector empty when the file omits the property; the node then keeps its
        // default for it.
        if (source.translation.size() == 3) {
            const float t[3] = {float(source.translation[0]), float(source.translation[1]), float(source.translation[2])};
            node.position = PointFromFile(t);
        }
        if (source.rotation.size() == 4) {
            const float q[4] = {float(source.rotation[0]), float(source.rotation[1]), float(source.rotation[2]),
                                float(source.rotation[3])};
            node.rotation = RotationFromFile(q);
        }
        if (source.scale.size() == 3) {
            node.scale = {float(source.scale[0]), float(source.scale[1]), float(source.scale[2])};
        }
    }
    if (source.mesh >= 0 && !ReadMesh(source.mesh, node.mesh)) return false;
    // Cannot fail the node, unlike the mesh above: a figure that is unusable leaves `node.figure`
    // at -1.
    ReadFigure(source, where, node);

    const int index = static_cast<int>(model.nodes.size());
    // Must be set before the loop over the children, as the check for nodes reached twice relies
    // on it.
    nodeOfGltf[static_cast<std::size_t>(gltfIndex)] = index;
    // The parent is looked up by index each time, because appending nodes can move the whole array
    // and leave references to its elements dangling.
    if (parent >= 0) model.nodes[static_cast<std::size_t>(parent)].children.push_back(index);
    // `node` is given away here; from now on its place is model.nodes[index]. Appending it before
    // its children is what puts parents first in the array, which Instantiate depends on.
    model.nodes.push_back(std::move(node));
    for (int child : source.children) {
        if (!AddNode(child, index, depth + 1)) return false;
    }
    return true;
}

// Gives the Model::meshes index for a glTF mesh, reading it on first use. Both callers rule out a
// negative index beforehand. The entry is stored only at the very end, so a mesh that fails leaves
// neither a half-read entry nor a set lookup slot behind, and `modelMesh` stays as it was.
bool GltfReader::ReadMesh(int gltfMesh, int& modelMesh)
{
    if (gltfMesh >= static_cast<int>(gltf.meshes.size())) return Fail("mesh index out of range");
    if (meshOfGltf[static_cast<std::size_t>(gltfMesh)] >= 0) {
        modelMesh = meshOfGltf[static_cast<std::size_t>(gltfMesh)];
        return true;
    }
    const tinygltf::Mesh& source = gltf.meshes[static_cast<std::size_t>(gltfMesh)];
    auto mesh = std::make_shared<Mesh>();
    mesh->name = source.name;
    ModelMesh entry;
    for (std::size_t k = 0; k < source.primitives.size(); ++k) {
        const std::string where = "mesh " + std::to_string(gltfMesh) + " primitive " + std::to_string(k);
        if (!ReadPrimitive(source.primitives[k], where, *mesh, entry.materials)) return false;
    }
    mesh->RecalculateBounds();
    mesh->ReleaseSpareCapacity();
    mesh->coarse = ReadCoarse(gltfMesh, entry.materials);
    entry.mesh = std::move(mesh);
    modelMesh = static_cast<int>(model.meshes.size());
    meshOfGltf[static_cast<std::size_t>(gltfMesh)] = modelMesh;
    model.meshes.push_back(std::move(entry));
    return true;
}

void GltfReader::ReadFigure(const tinygltf::Node& source, const std::string& where, ModelNode& node)
{
    if (!source.extras.IsObject() || !source.extras.Has("figure")) return;
    const tinygltf::Value& figure = source.extras.Get("figure");
    // Gives -1 for a value that is missing or not a number, so the range check below covers those
    // cases as well.
    const auto number = [&](const char* name) {
        if (!figure.IsObject() || !figure.Has(name) || !figure.Get(name).IsNumber()) return -1;
        return static_cast<int>(figure.Get(name).GetNumberAsInt());
    };
    const int mesh = number("mesh");
    const int steps = number("steps");
    int read = -1;
    if (mesh < 0 || mesh >= static_cast<int>(gltf.meshes.size()) || steps < 1) {
        Log::Warn("MODEL: [%s] %s names no usable figure; its parts are drawn far away", model.sourcePath.c_str(),
                  where.c_str());
        return;
    }
    if (!ReadMesh(mesh, read)) {
        Log::Warn("MODEL: [%s] the figure of %s is unusable: %s", model.sourcePath.c_str(), where.c_str(), error.c_str());
        // The failure ends here, so its message must not stay behind in a read that goes on and
        // succeeds.
        error.clear();
        return;
    }
    node.figure = read;
    node.figureSteps = steps;
}

// `materials` is the full mesh's list at every level, so each link of the chain has its submeshes
// in the same order and one renderer's materials fit them all.
std::shared_ptr<const Mesh> GltfReader::ReadCoarse(int gltfMesh,
                                                   const std::vector<std::shared_ptr<const Material>>& materials,
                                                   int depth)
{
    // More would be no use, and a chain that loops back must end somewhere.
    constexpr int MaxStandIns = 4;
    const tinygltf::Value& extras = gltf.meshes[static_cast<std::size_t>(gltfMesh)].extras;
    if (!extras.IsObject() || !extras.Has("coarse") || depth >= MaxStandIns) return nullptr;
    const std::string where = "mesh " + std::to_string(gltfMesh);
    const tinygltf::Value& link = extras.Get("coarse");
    // Anything but an integer becomes -1 and is refused below, together with a mesh that names
    // itself.
    const int index = link.IsInt() ? link.Get<int>() : -1;
    if (index < 0 || index >= static_cast<int>(gltf.meshes.size()) || index == gltfMesh) {
        Log::Warn("MODEL: [%s] %s names no usable coarse mesh; it is drawn in full everywhere",
                  model.sourcePath.c_str(), where.c_str());
        return nullptr;
    }
    // Read into a scratch mesh, then lay its parts out in the full mesh's submesh order.
    Mesh read;
    std::vector<std::shared_ptr<const Material>> readMaterials;
    const tinygltf::Mesh& source = gltf.meshes[static_cast<std::size_t>(index)];
    for (std::size_t k = 0; k < source.primitives.size(); ++k) {
        const std::string part = "mesh " + std::to_string(index) + " primitive " + std::to_string(k);
        if (!ReadPrimitive(source.primitives[k], part, read, readMaterials)) {
            // A broken stand-in costs only speed, so it does not fail the model.
            Log::Warn("MODEL: [%s] the coarse mesh of %s is unusable: %s", model.sourcePath.c_str(), where.c_str(),
                      error.c_str());
            // Cleared because ReadPrimitive reports through the reader's `error`, and the model
            // read carries on.
            error.clear();
            return nullptr;
        }
    }
    auto coarse = std::make_shared<Mesh>();
    coarse->name = source.name;
    // The vertex arrays are taken over whole and in order, so the indices copied below stay right
    // without any shift. `read` keeps its indices and submeshes, which are still needed.
    coarse->positions = std::move(read.positions);
    coarse->normals = std::move(read.normals);
    coarse->colors = std::move(read.colors);
    std::vector<bool> placed(readMaterials.size(), false);
    for (const auto& material : materials) {
        SubMesh slot{static_cast<std::uint32_t>(coarse->indices.size()), 0};
        for (std::size_t k = 0; k < readMaterials.size(); ++k) {
            if (placed[k] || readMaterials[k] != material) continue;
            const SubMesh& from = read.subMeshes[k];
            // Parts of one material are appended back to back, so a single run of indices covers
            // the slot.
            coarse->indices.insert(coarse->indices.end(), read.indices.begin() + from.firstIndex,
                                   read.indices.begin() + from.firstIndex + from.indexCount);
            slot.indexCount += from.indexCount;
            placed[k] = true;
        }
        coarse->subMeshes.push_back(slot);
    }
    if (std::find(placed.begin(), placed.end(), false) != placed.end()) {
        Log::Warn("MODEL: [%s] the coarse mesh of %s uses a material the full one does not; it is drawn in full",
                  model.sourcePath.c_str(), where.c_str());
        return nullptr;
    }
    // A stand-in of nothing but faces without area hides its part that far away: it is kept empty.
    bool showsAnything = false;
    for (std::size_t i = 0; i + 2 < coarse->indices.size() && !showsAnything; i += 3) {
        const Vector3 a = coarse->positions[coarse->indices[i]];
        const Vector3 b = coarse->positions[coarse->indices[i + 1]];
        const Vector3 c = coarse->positions[coarse->indices[i + 2]];
        // The cross product's length is twice the triangle's area, so its square is zero just when
        // the face has none. The first face with area ends the loop.
        showsAnything = Vector3::Cross(b - a, c - a).SqrMagnitude() > 0;
    }
    if (!showsAnything) {
        coarse->indices.clear();
        // The slots are emptied but not removed, which keeps one per submesh of the full mesh. The
        // chain ends here, as there is nothing left to simplify. A linked mesh without any
        // primitives comes this way too.
        for (SubMesh& slot : coarse->subMeshes) slot = {0, 0};
        return coarse;
    }
    coarse->RecalculateBounds();
    coarse->ReleaseSpareCapacity();
    coarse->coarse = ReadCoarse(index, materials, depth + 1);
    return coarse;
}

// Adds one primitive as one submesh with one material, which keeps the two lists the same length.
// Everything is read and checked into `data` first, so a primitive that fails adds nothing to the
// mesh.
bool GltfReader::ReadPrimitive(const tinygltf::Primitive& primitive, const std::string& where, Mesh& mesh,
                               std::vector<std::shared_ptr<const Material>>& materials)
{
    // A mode of -1 is taken as unset, for which glTF prescribes triangles.
    if (primitive.mode != -1 && primitive.mode != TINYGLTF_MODE_TRIANGLES) {
        return Fail(where + " is not a triangle list (mode " + std::to_string(primitive.mode) + ")");
    }
    if (!primitive.targets.empty()) return Fail(where + " has morph targets, which are not supported");
    PrimitiveData data;
    if (!ReadAttributes(primitive, where, data) || !ReadIndices(primitive, where, data)) return false;
    // Recorded before the append, while the size of `indices` is still where this run begins.
    // AppendPrimitive adds as many indices as `data` holds whether or not there are normals, so
    // the count is right too.
    mesh.subMeshes.push_back({static_cast<std::uint32_t>(mesh.indices.size()),
                              static_cast<std::uint32_t>(data.indices.size())});
    AppendPrimitive(data, mesh);
    materials.push_back(MaterialFor(primitive.material));
    return true;
}

// Positions are read first, because normals and colours are checked against their count.
bool GltfReader::ReadAttributes(const tinygltf::Primitive& primitive, const std::string& where, PrimitiveData& data)
{
    const auto attribute = [&](const char* name) {
        const auto it = primitive.attributes.find(name);
        return it == primitive.attributes.end() ? -1 : it->second;
    };
    if (attribute("POSITION") < 0) return Fail(where + " has no POSITION attribute");
    if (!ReadFloats(attribute("POSITION"), where + " POSITION", 3, false, data.positions)) return false;
    if (attribute("NORMAL") >= 0) {
        if (!ReadFloats(attribute("NORMAL"), where + " NORMAL", 3, false, data.normals)) return false;
        // Both have three floats a vertex, so comparing the array sizes compares the vertex
        // counts.
        if (data.normals.size() != data.positions.size()) {
            return Fail(where + " has a NORMAL count unlike its POSITION count");
        }
    }
    if (attribute("COLOR_0") >= 0) {
        if (!ReadFloats(attribute("COLOR_0"), where + " COLOR_0", 4, true, data.colors, data.colorComponents)) {
            return false;
        }
        // Divides by the width actually found: 24 floats are 8 vertices as RGB but only 6 as RGBA.
        if (data.colors.size() / static_cast<std::size_t>(data.colorComponents) != data.VertexCount()) {
            return Fail(where + " has a COLOR_0 count unlike its POSITION count");
        }
    }
    return true;
}

// Needs the positions already read, as it checks against their count.
bool GltfReader::ReadIndices(const tinygltf::Primitive& primitive, const std::string& where, PrimitiveData& data)
{
    const std::size_t vertexCount = data.VertexCount();
    if (primitive.indices < 0) {
        // Without an index list the vertices are taken in order, 0, 1, 2 and so on, so
        // AppendPrimitive has only one form to deal with.
        data.indices.resize(vertexCount);
        for (std::size_t i = 0; i < vertexCount; ++i) data.indices[i] = static_cast<std::uint32_t>(i);
    } else {
        AccessorData accessor;
        if (!Access(primitive.indices, where + " indices", accessor)) return false;
        const bool integer = accessor.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE ||
                             accessor.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT ||
                             accessor.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT;
        if (!integer || accessor.components != 1) return Fail(where + " indices are not unsigned integer scalars");
        data.indices.resize(accessor.count);
        for (std::size_t i = 0; i < accessor.count; ++i) {
            data.indices[i] = accessor.Index(i);
            // AppendPrimitive looks vertices up without a check of its own and relies on this one.
            if (data.indices[i] >= vertexCount) return Fail(where + " has an index past its vertices");
        }
    }
    // Holds for made-up indices as well. The loops that step by three read two places ahead and
    // would run past the end otherwise.
    if (data.indices.size() % 3 != 0) return Fail(where + " has an index count that is not a multiple of 3");
    return true;
}

// Gives the one shared Material for a glTF material, building it on first use. An index that is
// negative or out of range gets the shared default instead of failing the model.
std::shared_ptr<const Material> GltfReader::MaterialFor(int gltfMaterial)
{
    if (gltfMaterial < 0 || gltfMaterial >= static_cast<int>(gltf.materials.size())) {
        if (!defaultMaterial) defaultMaterial = std::make_shared<Material>();
        return defaultMaterial;
    }
    // A reference into the table, so that the assignment at the end fills the slot.
    auto& cached = materialOfGltf[static_cast<std::size_t>(gltfMaterial)];
    if (cached) return cached;
    const tinygltf::Material& source = gltf.materials[static_cast<std::size_t>(gltfMaterial)];
    auto material = std::make_shared<Material>();
    material->name = source.name;
    const std::vector<double>& base = source.pbrMetallicRoughness.baseColorFactor;
    // A factor that does not have four values leaves the Material's own default colour in place.
    if (base.size() == 4) {
        material->baseColor = {float(base[0]), float(base[1]), float(base[2]), float(base[3])};
    }
    if (source.emissiveFactor.size() == 3) {
        material->emissive = {float(source.emissiveFactor[0]), float(source.emissiveFactor[1]),
                              float(source.emissiveFactor[2])};
    }
    // MASK is drawn opaque: the game's models have no textures whose alpha could cut them.
    material->transparent = source.alphaMode == "BLEND";
    material->doubleSided = source.doubleSided;
    // Only a boolean true in the extras counts; a missing entry, a number or a text reads as
    // false.
    const auto flag = [&source](const char* name) {
        if (!source.extras.IsObject() || !source.extras.Has(name)) return false;
        const tinygltf::Value& value = source.extras.Get(name);
        return value.IsBool() && value.Get<bool>();
    };
    material->flatShaded = flag("flatShaded");
    // Our own mark for lakes, rivers and falls: glTF has no word for water.
    material->water = flag("water");
    // And for marks laid flat on the ground, whose shadow would only darken the ground under them.
    material->castsShadows = !flag("shadowless");
    if (source.pbrMetallicRoughness.baseColorTexture.index >= 0 || source.emissiveTexture.index >= 0) {
        texturesIgnored = true;
    }
    cached = std::move(material);
    return cached;
}

// Reads one animation as a clip. The clip joins the model only once every channel has been read.
bool GltfReader::ReadAnimation(std::size_t index)
{
    const tinygltf::Animation& source = gltf.animations[index];
    auto clip = std::make_shared<AnimationClip>();
    // An unnamed animation is called after its index, such as Animation2. Such a name takes part
    // in the duplicate check too.
    clip->name = source.name.empty() ? "Animation" + std::to_string(index) : source.name;
    const std::string where = "animation '" + clip->name + "'";
    // Clips are looked up by name and the first match wins, so a second one of the same name could
    // not be reached.
    if (model.FindClip(clip->name)) return Fail("has two animations named '" + clip->name + "'");
    // Looping is asked for in the extras; without a boolean true there the clip keeps its default
    // wrap mode.
    if (source.extras.IsObject() && source.extras.Has("loop")) {
        const tinygltf::Value& loop = source.extras.Get("loop");
        if (loop.IsBool() && loop.Get<bool>()) clip->wrapMode = WrapMode::Loop;
    }
    for (const tinygltf::AnimationChannel& channel : source.channels) {
        if (!ReadChannel(source, channel, where, *clip)) return false;
    }
    // Called after all channels, so that the keys of every track are in place.
    clip->FitLengthToKeys();
    model.clips.push_back(std::move(clip));
    return true;
}

// Checks one channel completely, its target, interpolation, key times and values, before it adds
// any key to the clip.
bool GltfReader::ReadChannel(const tinygltf::Animation& animation, const tinygltf::AnimationChannel& channel,
                             const std::string& where, AnimationClip& clip)
{
    if (channel.sampler < 0 || channel.sampler >= static_cast<int>(animation.samplers.size())) {
        return Fail(where + " has a channel with a sampler index out of range");
    }
    // This also covers nodes the file holds but the chosen scene does not reach, whose entry is
    // still -1.
    if (channel.target_node < 0 || channel.target_node >= static_cast<int>(nodeOfGltf.size()) ||
        nodeOfGltf[static_cast<std::size_t>(channel.target_node)] < 0) {
        return Fail(where + " moves a node that is not part of the scene");
    }
    const ModelNode& node = model.nodes[static_cast<std::size_t>(nodeOfGltf[static_cast<std::size_t>(channel.target_node)])];
    // FindNode returns the first node with a path. If that is another node than the target, the
    // path is shared and the track, which knows its node by path alone, would be ambiguous.
    if (model.FindNode(node.path) != &node) {
        return Fail(where + " moves node '" + node.path + "', a path another node shares; give siblings unique names");
    }
    const std::string what = where + " " + channel.target_path + " of '" + node.path + "'";
    const tinygltf::AnimationSampler& sampler = animation.samplers[static_cast<std::size_t>(channel.sampler)];
    Interpolation interpolation;
    // An empty string means the sampler names no interpolation, for which glTF prescribes LINEAR.
    if (sampler.interpolation == "LINEAR" || sampler.interpolation.empty()) {
        interpolation = Interpolation::Linear;
    } else if (sampler.interpolation == "STEP") {
        interpolation = Interpolation::Step;
    } else {
        return Fail(what + " uses " + sampler.interpolation + " interpolation; only LINEAR and STEP are supported");
    }

    const bool isRotation = channel.target_path == "rotation";
    if (!isRotation && channel.target_path != "translation" && channel.target_path != "scale") {
        return Fail(what + ": only translation, rotation and scale can be animated");
    }
    std::vector<float> times, values;
    if (!ReadFloats(sampler.input, what + " key times", 1, false, times)) return false;
    // Only rotations may come as normalized integers here; translations and scales have to be
    // floats.
    if (!ReadFloats(sampler.output, what + " key values", isRotation ? 4 : 3, isRotation, values)) return false;
    const std::size_t width = isRotation ? 4 : 3;
    // Five rotation keys need 20 floats, five translation keys 15.
    if (times.empty() || values.size() != times.size() * width) {
        return Fail(what + " has no keys, or a value count unlike its key count");
    }
    for (std::size_t i = 0; i < times.size(); ++i) {
        // Written as a negated greater-than so that equal times are refused along with falling
        // ones. Infinite and NaN times are caught by the first test.
        if (!std::isfinite(times[i]) || times[i] < 0 || (i > 0 && !(times[i] > times[i - 1]))) {
            return Fail(what + " has key times that are negative or not strictly increasing");
        }
    }

    // The channels that move one node's position, rotation and scale fill separate curves of the
    // track for its path. A curve that already has keys therefore means a second channel for the
    // same property.
    NodeTrack& track = clip.Track(node.path);
    const std::string twice = what + " is animated by two channels";
    // Sized once: grown a key at a time, every curve of every clip would keep up to as much again
    // as spare room for as long as the model lives.
    const auto reserve = [&times](auto& curve) {
        curve.timesSeconds.reserve(times.size());
        curve.values.reserve(times.size());
    };
    if (channel.target_path == "translation") {
        if (!track.position.Empty()) return Fail(twice);
        track.position.interpolation = interpolation;
        reserve(track.position);
        // Keys get the same mirroring as the nodes' own poses, so the two stay in one frame.
        for (std::size_t i = 0; i < times.size(); ++i) track.position.AddKey(times[i], PointFromFile(&values[i * 3]));
    } else if (isRotation) {
        if (!track.rotation.Empty()) return Fail(twice);
        track.rotation.interpolation = interpolation;
        reserve(track.rotation);
        for (std::size_t i = 0; i < times.size(); ++i) track.rotation.AddKey(times[i], RotationFromFile(&values[i * 4]));
    } else {
        if (!track.scale.Empty()) return Fail(twice);
        track.scale.interpolation = interpolation;
        reserve(track.scale);
        for (std::size_t i = 0; i < times.size(); ++i) {
            // Copied as it is, like a node's scale, which the mirror does not change.
            track.scale.AddKey(times[i], Vector3{values[i * 3], values[i * 3 + 1], values[i * 3 + 2]});
        }
    }
    return true;
}

// Follows an accessor to its buffer view and buffer and checks each link, so that the element
// reads afterwards need no checks. `out` is filled only when everything holds.
bool GltfReader::Access(int accessorIndex, const std::string& what, AccessorData& out)
{
    if (accessorIndex < 0 || accessorIndex >= static_cast<int>(gltf.accessors.size())) {
        return Fail(what + ": accessor index out of range");
    }
    const tinygltf::Accessor& accessor = gltf.accessors[static_cast<std::size_t>(accessorIndex)];
    if (accessor.sparse.isSparse) return Fail(what + ": sparse accessors are not supported");
    // tinygltf answers -1 for a type it does not know, which the check below refuses.
    const int componentSize = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(accessor.componentType));
    const int components = tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(accessor.type));
    // The component count alone would not do: a 2 x 2 matrix has four components just like a
    // four-part vector.
    const bool vectorType = accessor.type == TINYGLTF_TYPE_SCALAR || accessor.type == TINYGLTF_TYPE_VEC2 ||
                            accessor.type == TINYGLTF_TYPE_VEC3 || accessor.type == TINYGLTF_TYPE_VEC4;
    if (componentSize <= 0 || componentSize > 4 || components <= 0 || !vectorType) {
        return Fail(what + ": unsupported accessor type");
    }
    if (accessor.bufferView < 0 || accessor.bufferView >= static_cast<int>(gltf.bufferViews.size())) {
        return Fail(what + ": accessor has no buffer view");
    }
    const tinygltf::BufferView& view = gltf.bufferViews[static_cast<std::size_t>(accessor.bufferView)];
    if (view.buffer < 0 || view.buffer >= static_cast<int>(gltf.buffers.size())) {
        return Fail(what + ": buffer view points at no buffer");
    }
    const std::vector<unsigned char>& bytes = gltf.buffers[static_cast<std::size_t>(view.buffer)].data;
    // Compares by subtraction, since offset plus length could wrap round and look small. The first
    // test keeps the subtraction itself from going below zero.
    if (view.byteOffset > bytes.size() || view.byteLength > bytes.size() - view.byteOffset) {
        return Fail(what + ": buffer view runs past the end of its buffer (missing or short buffer file?)");
    }
    const auto elementSize = static_cast<std::size_t>(componentSize * components);
    // A stride of 0 means the elements lie back to back.
    const std::size_t stride = view.byteStride != 0 ? view.byteStride : elementSize;
    if (stride < elementSize) return Fail(what + ": byte stride smaller than one element");
    if (accessor.count > 0) {
        // The last element needs only its own size, not a full stride. In a view of 44 bytes with
        // 12-byte elements every 16 bytes, (44 - 12) / 16 = 2, so three elements fit and end
        // exactly at 44.
        const bool fits = accessor.byteOffset <= view.byteLength && view.byteLength - accessor.byteOffset >= elementSize &&
                          (accessor.count - 1) <= (view.byteLength - accessor.byteOffset - elementSize) / stride;
        if (!fits) return Fail(what + ": accessor runs past the end of its buffer view");
    }
    // With a count of 0 the range was not checked, but then no element is read through this
    // pointer either.
    out.first = bytes.data() + view.byteOffset + accessor.byteOffset;
    out.stride = stride;
    out.count = accessor.count;
    out.componentType = accessor.componentType;
    out.componentSize = componentSize;
    out.components = components;
    out.normalized = accessor.normalized;
    return true;
}

// Unpacks an accessor into one flat array, element after element, and reports the width it found,
// which callers need in order to step through the array.
bool GltfReader::ReadFloats(int accessorIndex, const std::string& what, int components, bool allowNormalized,
                            std::vector<float>& out, int& actualComponents)
{
    AccessorData data;
    if (!Access(accessorIndex, what, data)) return false;
    // Colours may come as RGB where RGBA is asked for.
    const bool widthOk = data.components == components || (components == 4 && allowNormalized && data.components == 3);
    if (!widthOk) return Fail(what + ": expected " + std::to_string(components) + " components per element");
    // An integer type needs both the caller's permission and the file's normalized mark, since
    // Float scales integers to fractions.
    const bool typeOk = data.componentType == TINYGLTF_COMPONENT_TYPE_FLOAT ||
                        (allowNormalized && data.normalized && IsNormalizedInteger(data.componentType));
    if (!typeOk) return Fail(what + ": unsupported component type");
    actualComponents = data.components;
    out.resize(data.count * static_cast<std::size_t>(data.components));
    std::size_t k = 0;
    for (std::size_t i = 0; i < data.count; ++i) {
        for (int c = 0; c < data.components; ++c) out[k++] = data.Float(i, c);
    }
    return true;
}

// For callers that need exactly `components` values an element and have no use for the width
// found.
bool GltfReader::ReadFloats(int accessorIndex, const std::string& what, int components, bool allowNormalized,
                            std::vector<float>& out)
{
    int actual = 0;
    if (!ReadFloats(accessorIndex, what, components, allowNormalized, out, actual)) return false;
    if (actual != components) return Fail(what + ": expected " + std::to_string(components) + " components per element");
    return true;
}

// Images are never used; skipping their decoding keeps loading fast and independent of image files.
bool SkipImage(tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int, void*)
{
    // Reports success, as a false here would make the parser reject the file.
    return true;
}

// Tells binary from text glTF by the first four bytes, whatever the file's extension. A file
// shorter than that counts as text and is left to the text parser to judge.
bool StartsWithGlbMagic(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    char magic[4] = {};
    file.read(magic, sizeof magic);
    return file.gcount() == 4 && std::memcmp(magic, "glTF", 4) == 0;
}

// The parser quotes what it read, and a file that is no glTF at all (a PNG, say) would put raw
// bytes into the message: those are written as \xNN, and line breaks as spaces.
std::string OneLine(const std::string& text)
{
    static constexpr char Hex[] = "0123456789abcdef";
    std::string line;
    for (const char c : text) {
        // A plain char may be signed; without the cast, bytes from 0x80 up would be negative and
        // the shift below would give no usable table index. Byte 0x89 is written as \x89.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n' || c == '\r') {
            line += ' ';
        } else if (byte < 0x20 || byte >= 0x7f) {
            line += "\\x";
            line += Hex[byte >> 4];
            line += Hex[byte & 0xf];
        } else {
            line += c;
        }
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
}

} // namespace

// Gives the finished model, or null with `error` set to a message that begins with the path.
// Exceptions thrown while parsing or reading are caught and turned into such a message as well.
std::shared_ptr<const Model> ModelLoader::Load(const std::string& path, std::string& error)
{
    // Passed so that a failing lookup yields false instead of throwing, since this check stands
    // outside the try block.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec) || !std::ifstream(path, std::ios::binary)) {
        error = path + ": no such file, or it cannot be read";
        return nullptr;
    }
    try {
        tinygltf::TinyGLTF parser;
        parser.SetImageLoader(&SkipImage, nullptr);
        tinygltf::Model document;
        std::string parseError, parseWarning;
        const bool parsed = StartsWithGlbMagic(path)
                                ? parser.LoadBinaryFromFile(&document, &parseError, &parseWarning, path)
                                : parser.LoadASCIIFromFile(&document, &parseError, &parseWarning, path);
        // Warnings are only logged; they do not stop the load.
        if (!parseWarning.empty()) Log::Debug("MODEL: [%s] %s", path.c_str(), OneLine(parseWarning).c_str());
        if (!parsed) {
            error = path + ": " + (parseError.empty() ? std::string("not a valid glTF file") : OneLine(parseError));
            return nullptr;
        }
        auto model = std::make_shared<Model>();
        model->sourcePath = path;
        // A file named tower.glb gives the model name tower.
        model->name = std::filesystem::path(path).stem().string();
        // The document is needed only during the read: the model holds converted copies, so the
        // document can go when this block ends.
        GltfReader reader(document, *model);
        if (!reader.Read()) {
            error = path + ": " + reader.error;
            // The half-filled model is released here, so callers never see one.
            return nullptr;
        }
        return model;
    } catch (const std::exception& e) {
        error = path + ": " + OneLine(e.what());
    } catch (...) {
        error = path + ": unreadable glTF file";
    }
    return nullptr;
}

// Makes a new object named after the model and builds the nodes beneath it, so a model with
// several top nodes still has a single root to return.
GameObject& ModelLoader::Instantiate(const Model& model, Scene& scene, GameObject* parent)
{
    GameObject& root = scene.CreateObject(model.name, parent);
    // Runs parallel to model.nodes, so a node's parent index finds the object made for it.
    std::vector<GameObject*> made(model.nodes.size(), nullptr);
    for (std::size_t i = 0; i < model.nodes.size(); ++i) {
        const ModelNode& node = model.nodes[i];
        // The parent's entry is already filled, because parents come before their children in
        // model.nodes.
        GameObject* under = node.parent < 0 ? &root : made[static_cast<std::size_t>(node.parent)];
        GameObject& object = scene.CreateObject(node.name, under);
        object.transform().SetLocalPositionAndRotation(node.position, node.rotation);
        object.transform().SetLocalScale(node.scale);
        if (node.mesh >= 0) {
            const ModelMesh& mesh = model.meshes[static_cast<std::size_t>(node.mesh)];
            auto& renderer = object.AddComponent<MeshRenderer>();
            // Shares the mesh by pointer, so further copies of a model add objects but no
            // geometry.
            renderer.mesh = mesh.mesh;
            renderer.materials = mesh.materials;
        }
        if (node.figure >= 0) {
            const ModelMesh& mesh = model.meshes[static_cast<std::size_t>(node.figure)];
            auto& figure = object.AddComponent<FigureStandIn>();
            figure.mesh = mesh.mesh;
            figure.materials = mesh.materials;
            figure.steps = node.figureSteps;
        }
        made[i] = &object;
    }
    if (!model.clips.empty()) {
        // Sits on the root because track paths begin at the names of the top nodes, which are the
        // root's children. A model without clips gets no Animation.
        auto& animation = root.AddComponent<Animation>();
        for (const auto& clip : model.clips) animation.AddClip(clip);
    }
    return root;
}

} // namespace gw
