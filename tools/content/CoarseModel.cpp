#include "content/CoarseModel.h"

#include <stdexcept>

namespace gw::gen {

void AttachCoarse(Model& full, const Model& coarse)
{
    if (full.nodes.size() != coarse.nodes.size())
        throw std::logic_error(full.name + ": the coarse build has another node tree");
    for (std::size_t i = 0; i < full.nodes.size(); ++i) {
        const Node& node = full.nodes[i];
        const Node& other = coarse.nodes[i];
        if (node.name != other.name) throw std::logic_error(full.name + ": the coarse build has another node tree");
        if (node.mesh < 0 || other.mesh < 0) continue;
        Mesh part = coarse.meshes[std::size_t(other.mesh)];
        if (part.TriangleCount() >= full.meshes[std::size_t(node.mesh)].TriangleCount()) continue;
        // Materials are matched by name: the coarse build may have registered them in another order.
        for (Primitive& p : part.primitives) p.material = full.AddMaterial(coarse.materials[std::size_t(p.material)]);
        part.name += "_coarse";
        const int index = int(full.meshes.size());
        full.meshes.push_back(std::move(part));
        full.meshes[std::size_t(node.mesh)].coarse = index;
    }
}

}  // namespace gw::gen
