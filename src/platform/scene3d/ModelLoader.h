#pragma once
// Reads glTF 2.0 models (.gltf with embedded or external buffers, and .glb) into Model assets,
// and builds scene objects from them.
//
// Conventions, for whoever writes the files:
// - Axes: glTF is right-handed with +y up, +z the asset's front and -x its right; the engine is
//   left-handed with +x right. Positions and normals have x negated, rotations are mirrored to
//   match and triangles keep facing outwards, so a model facing +z in the file faces +z here.
// - Rigid parts only: skins, morph targets, cubic-spline keys, sparse accessors and required
//   extensions are refused with an error.
// - An animation is a Once clip unless its `extras` hold `"loop": true`. Its length is the time of
//   its last key. Names are unique within a file; an unnamed one is called "Animation<index>".
// - Materials: base colour factor, emissive factor, and `extras.flatShaded`; textures are ignored.
//   A primitive without normals gets flat ones (its triangles no longer share vertices). Vertex
//   colours (COLOR_0) multiply the base colour.
// - An unnamed node is called "Node<index>". Names must not hold '/', the path separator.

#include <memory>
#include <string>

#include "platform/scene3d/Model.h"

namespace gw {

class GameObject;
class Scene;

class ModelLoader {
public:
    // nullptr on failure, with `error` set to a one-line message that starts with `path`. Never
    // throws; a malformed file cannot make it read outside its buffers.
    static std::shared_ptr<const Model> Load(const std::string& path, std::string& error);

    // A new active hierarchy: a root object named after the model with one child object per top
    // node, their own children below them, each with its local pose and, where the node has a mesh,
    // a MeshRenderer sharing the model's mesh and materials. When the model has clips, the root
    // carries an Animation holding all of them in file order, with nothing playing.
    static GameObject& Instantiate(const Model& model, Scene& scene, GameObject* parent = nullptr);
};

} // namespace gw
