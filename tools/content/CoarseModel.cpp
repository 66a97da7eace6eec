#include "content/CoarseModel.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

#include "content/MeshBuilder.h"

namespace gw::gen {

namespace {

constexpr int BoxTriangles = 12;

int LastStandIn(const Model& model, int mesh)
{
    while (model.meshes[std::size_t(mesh)].coarse >= 0) mesh = model.meshes[std::size_t(mesh)].coarse;
    return mesh;
}

struct Extent {
    glm::vec3 lo{INFINITY}, hi{-INFINITY};
    float area = 0;
    float volume = 0;   // of the closed surface, by the divergence theorem

    void Add(const Primitive& p)
    {
        for (const glm::vec3& v : p.positions) {
            lo = glm::min(lo, v);
            hi = glm::max(hi, v);
        }
        for (std::size_t i = 0; i + 2 < p.indices.size(); i += 3) {
            const glm::vec3 a = p.positions[p.indices[i]], b = p.positions[p.indices[i + 1]],
                            c = p.positions[p.indices[i + 2]];
            area += 0.5f * glm::length(glm::cross(b - a, c - a));
            volume += glm::dot(a, glm::cross(b, c)) / 6;
        }
    }

    // A round part fills about half its bounds; a block that size would look swollen. Open sheets
    // (a cape) have no volume to go by and keep their bounds.
    void AddBlockTo(MeshBuilder& builder, int material) const
    {
        const glm::vec3 size = hi - lo;
        const float boxVolume = size.x * size.y * size.z;
        float shrink = 1;
        if (volume > 0 && boxVolume > 0) shrink = std::clamp(std::cbrt(volume / boxVolume), 0.55f, 1.0f);
        builder.Box(material, (lo + hi) * 0.5f, size * shrink);
    }
};

Mesh BlockFor(const Mesh& part, const std::string& name)
{
    Extent whole;
    std::map<int, Extent> byMaterial;
    for (const Primitive& p : part.primitives) {
        whole.Add(p);
        byMaterial[p.material].Add(p);
    }
    const auto main = std::max_element(byMaterial.begin(), byMaterial.end(),
                                       [](const auto& x, const auto& y) { return x.second.area < y.second.area; });
    MeshBuilder builder(name);
    whole.AddBlockTo(builder, main->first);
    return builder.Take();
}

}  // namespace

void AttachBlocks(Model& model)
{
    const std::size_t parts = model.meshes.size();
    for (const Node& node : model.nodes) {
        // Held things are told apart by their shape (a spear, an axe, a bow), which a block loses.
        if (node.mesh < 0 || std::size_t(node.mesh) >= parts || node.gear) continue;
        const int last = LastStandIn(model, node.mesh);
        const Mesh& lightest = model.meshes[std::size_t(last)];
        if (lightest.TriangleCount() <= BoxTriangles) continue;
        Mesh block = BlockFor(lightest, model.meshes[std::size_t(node.mesh)].name + "_block");
        const int index = int(model.meshes.size());
        model.meshes.push_back(std::move(block));
        model.meshes[std::size_t(last)].coarse = index;
    }
}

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
