/*
 * Stores a model as flat lists of nodes, meshes and materials that refer to each other by index.
 * Nothing here removes or reorders entries, so a returned index stays valid as more are added. A
 * negative index means none.
 */
#include "contentgen/Model.h"

#include <stdexcept>

namespace gw::gen {

Model::Model(std::string modelName) : name(std::move(modelName))
{
    Node root;
    root.name = name;
    // The root takes index 0, so the first AddNode already has a parent to name.
    nodes.push_back(root);
}

int Model::AddNode(const std::string& nodeName, int parentNode, glm::vec3 localTranslation,
                   glm::quat localRotation)
{
    if (FindNode(nodeName) >= 0) throw std::logic_error("duplicate node name " + nodeName + " in " + name);
    if (parentNode < 0 || parentNode >= int(nodes.size()))
        throw std::logic_error("node " + nodeName + " has no valid parent in " + name);
    Node node;
    node.name = nodeName;
    node.parent = parentNode;
    node.translation = localTranslation;
    node.rotation = localRotation;
    nodes.push_back(node);
    int index = int(nodes.size()) - 1;
    // The parent is reached by index because push_back may have moved the nodes. Parents must
    // exist first, so they always precede their children.
    nodes[parentNode].children.push_back(index);
    return index;
}

int Model::AddMesh(Mesh mesh)
{
    // Primitives can be empty when coarse detail removed their solids; a mesh left with none gives
    // -1.
    std::erase_if(mesh.primitives, [](const Primitive& p) { return p.indices.empty(); });
    if (mesh.primitives.empty()) return -1;
    meshes.push_back(std::move(mesh));
    return int(meshes.size()) - 1;
}

// Materials are matched by name alone, so the first one added under a name wins.
int Model::AddMaterial(const Material& material)
{
    for (int i = 0; i < int(materials.size()); ++i)
        if (materials[i].name == material.name) return i;
    materials.push_back(material);
    return int(materials.size()) - 1;
}

int Model::FindNode(const std::string& nodeName) const
{
    for (int i = 0; i < int(nodes.size()); ++i)
        if (nodes[i].name == nodeName) return i;
    return -1;
}

int Model::TriangleCount() const
{
    int n = 0;
    for (const Node& node : nodes)
        if (node.mesh >= 0) n += meshes[node.mesh].TriangleCount();
    return n;
}

int Model::TriangleCountAtLevel(int level) const
{
    int n = 0;
    for (const Node& node : nodes) {
        if (node.mesh < 0) continue;
        int mesh = node.mesh;
        // Stops at the coarsest mesh available: with one coarse version, level 3 counts the same
        // as level 1.
        for (int step = 0; step < level && meshes[std::size_t(mesh)].coarse >= 0; ++step)
            mesh = meshes[std::size_t(mesh)].coarse;
        n += meshes[std::size_t(mesh)].TriangleCount();
    }
    return n;
}

}  // namespace gw::gen
