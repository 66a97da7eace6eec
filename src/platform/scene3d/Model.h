#pragma once
// A model asset as read from a glTF file: its node hierarchy, meshes, materials and animation
// clips, in engine coordinates. Immutable once loaded and shared by everything made from it; see
// ModelLoader for reading and instantiating one.

#include <memory>
#include <string>
#include <vector>

#include "platform/animation/AnimationClip.h"
#include "platform/core/Math.h"
#include "platform/scene3d/Material.h"
#include "platform/scene3d/Mesh.h"

namespace gw {

struct ModelNode {
    std::string name;              // unique among its siblings when an animation moves it
    std::string path;              // names from the model's root object, '/'-separated
    int parent = -1;               // index into Model::nodes; -1 for a top node of the scene
    std::vector<int> children;     // indices into Model::nodes, in file order
    Vector3 position;              // local pose, relative to the parent
    Quaternion rotation;
    Vector3 scale = Vector3::One();
    int mesh = -1;                 // index into Model::meshes, or -1
    // A stand-in for the node and everything beneath it (see FigureStandIn): an index into
    // Model::meshes, or -1, and the links of stand-ins after which it takes over.
    int figure = -1;
    int figureSteps = 1;
};

struct ModelMesh {
    std::shared_ptr<const Mesh> mesh;
    std::vector<std::shared_ptr<const Material>> materials;   // one per submesh, never null
};

struct Model {
    std::string name;                 // the file name without folder and extension
    std::string sourcePath;
    std::vector<ModelNode> nodes;     // depth first, so a parent always comes before its children
    std::vector<int> roots;           // the scene's top nodes, in file order
    std::vector<ModelMesh> meshes;
    // One per glTF animation, in the file's order; track paths are ModelNode paths.
    std::vector<std::shared_ptr<const AnimationClip>> clips;

    const ModelNode* FindNode(const std::string& path) const;
    std::shared_ptr<const AnimationClip> FindClip(const std::string& clipName) const;
};

} // namespace gw
