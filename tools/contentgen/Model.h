#pragma once
// The generator's in-memory model: rigid, flat-shaded parts hung on a node tree, animated by node
// transforms only (no skins, no morph targets). Units are metres and seconds; the frame is glTF's:
// right-handed, +y up, a character's front towards +z (its left towards +x).

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace gw::gen {

struct Material {
    std::string name;                 // unique within a model; parts of one colour share it
    glm::vec4 color{1, 1, 1, 1};      // linear RGBA, the glTF baseColorFactor
    float metallic = 0.0f;
    float roughness = 0.85f;
    glm::vec3 emissive{0};            // linear; glows without light (flames, a mage's orb)
    bool blend = false;               // alpha blending (water sheets); opaque otherwise
    bool doubleSided = false;         // thin sheets seen from both sides (cloth, fletching)
    bool water = false;               // rippling water (the material's extras); implies blend
    bool shadowless = false;          // left out of the shadow map (the material's extras): marks on the ground
};

// One material's share of a part. Vertices are not shared between faces, so normals stay flat.
struct Primitive {
    int material = 0;
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;   // unit length
    std::vector<glm::vec4> colors;    // linear RGBA, one per position, times the material's; or none
    std::vector<std::uint16_t> indices;
    int TriangleCount() const { return int(indices.size() / 3); }
};

struct Mesh {
    std::string name;
    std::vector<Primitive> primitives;   // one per material used; never empty in a written model
    int coarse = -1;                     // index of a lighter stand-in for far away, or -1
    int TriangleCount() const
    {
        int n = 0;
        for (const Primitive& p : primitives) n += p.TriangleCount();
        return n;
    }
};

struct Node {
    std::string name;                 // unique within a model: the engine finds parts by name
    int parent = -1;                  // -1 only for the root
    std::vector<int> children;
    glm::vec3 translation{0};
    glm::quat rotation{1, 0, 0, 0};   // glm order (w, x, y, z)
    glm::vec3 scale{1};
    int mesh = -1;                    // -1: a pure joint or marker
    bool gear = false;                // held or worn item: left out of the body's collider size
    // One stand-in for this node and everything beneath it, for where all of their parts are on
    // their last (`figureSteps` links down their chains): a mesh index, or -1.
    int figure = -1;
    int figureSteps = 0;
};

enum class ChannelPath { Translation, Rotation, Scale };

struct Channel {
    int node = 0;
    ChannelPath path = ChannelPath::Rotation;
    std::vector<glm::vec4> values;    // one per key of the animation; rotations as (x, y, z, w)
};

// Every channel of an animation shares the animation's key times, so one input accessor serves all.
struct Animation {
    std::string name;
    bool loop = false;                // also written to the animation's extras
    float seconds = 0;                // the last key time
    std::vector<float> times;         // strictly increasing, starting at 0
    std::vector<Channel> channels;
};

struct Model {
    std::string name;                 // file name without extension; also the root node's name
    std::vector<Node> nodes;          // nodes[0] is the root
    std::vector<Mesh> meshes;
    std::vector<Material> materials;
    std::vector<Animation> animations;   // in the clip player's order

    explicit Model(std::string modelName);
    int AddNode(const std::string& nodeName, int parentNode, glm::vec3 localTranslation,
                glm::quat localRotation = glm::quat(1, 0, 0, 0));
    int AddMesh(Mesh mesh);           // returns the mesh index; empty meshes are refused (-1)
    int AddMaterial(const Material& material);   // an existing name returns the existing index
    int FindNode(const std::string& nodeName) const;   // -1 when absent
    int TriangleCount() const;
    // With every part drawn by the stand-in `level` steps down its chain, or the last it has.
    int TriangleCountAtLevel(int level) const;
    int CoarseTriangleCount() const { return TriangleCountAtLevel(1); }
};

}  // namespace gw::gen
