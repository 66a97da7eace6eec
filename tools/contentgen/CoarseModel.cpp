#include "contentgen/CoarseModel.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>
#include <vector>

#include "contentgen/MeshBuilder.h"
#include "contentgen/Pose.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace gw::gen {

namespace {

constexpr int BoxTriangles = 12;

int LastStandIn(const Model& model, int mesh)
{
    while (model.meshes[std::size_t(mesh)].coarse >= 0) mesh = model.meshes[std::size_t(mesh)].coarse;
    return mesh;
}

// Links from a part to its last stand-in: the renderer takes the n-th at 2^(n-1) times the first
// stand-in's distance.
int ChainDepth(const Model& model, int mesh)
{
    int depth = 0;
    for (; model.meshes[std::size_t(mesh)].coarse >= 0; ++depth) mesh = model.meshes[std::size_t(mesh)].coarse;
    return depth;
}

int Append(Model& model, int after, Mesh standIn)
{
    const int index = int(model.meshes.size());
    model.meshes.push_back(std::move(standIn));
    model.meshes[std::size_t(after)].coarse = index;
    return index;
}

// Lengthens the chain from `mesh` to `depth` links by repeating its last stand-in under `name`,
// so what comes next takes over no sooner than its neighbours' do. Returns the chain's last mesh.
int RepeatLastUntil(Model& model, int mesh, int depth, const std::string& name)
{
    int last = LastStandIn(model, mesh);
    for (int links = ChainDepth(model, mesh); links < depth; ++links) {
        Mesh same = model.meshes[std::size_t(last)];
        same.name = name;
        same.coarse = -1;
        last = Append(model, last, std::move(same));
    }
    return last;
}

struct Extent {
    glm::vec3 lo{INFINITY}, hi{-INFINITY};
    float area = 0;
    float volume = 0;   // of the closed surface, by the divergence theorem

    // `place` takes the primitive's points into the frame the extent is measured in.
    void Add(const Primitive& p, const glm::mat4& place = glm::mat4(1.0f))
    {
        const auto at = [&](std::size_t i) { return glm::vec3(place * glm::vec4(p.positions[i], 1.0f)); };
        for (std::size_t i = 0; i < p.positions.size(); ++i) {
            lo = glm::min(lo, at(i));
            hi = glm::max(hi, at(i));
        }
        for (std::size_t i = 0; i + 2 < p.indices.size(); i += 3) {
            const glm::vec3 a = at(p.indices[i]), b = at(p.indices[i + 1]), c = at(p.indices[i + 2]);
            area += 0.5f * glm::length(glm::cross(b - a, c - a));
            volume += glm::dot(a, glm::cross(b, c)) / 6;
        }
    }

    // A round part fills about half its bounds; a block that size would look swollen. Open sheets
    // (a cape) have no volume to go by and keep their bounds.
    float Shrink() const
    {
        const float boxVolume = BoundsVolume();
        return volume > 0 && boxVolume > 0 ? std::clamp(std::cbrt(volume / boxVolume), 0.55f, 1.0f) : 1.0f;
    }

    void AddBlockTo(MeshBuilder& builder, int material, float shrink) const
    {
        builder.Box(material, (lo + hi) * 0.5f, (hi - lo) * shrink);
    }

    float BoundsVolume() const
    {
        const glm::vec3 size = hi - lo;
        return size.x * size.y * size.z;
    }
};

// A body part hanging from another, with no body part of its own below it, and no bigger than its
// parent: a hand, a foot. Far away it is folded into its parent's block.
struct Fold {
    int node;
    glm::mat4 toParent;
};

glm::mat4 LocalTransform(const Node& node)
{
    return glm::translate(glm::mat4(1.0f), node.translation) * glm::mat4_cast(node.rotation) *
           glm::scale(glm::mat4(1.0f), node.scale);
}

bool IsBodyPart(const Model& model, int node)
{
    const Node& n = model.nodes[std::size_t(node)];
    return n.mesh >= 0 && !n.gear;
}

Extent ExtentOf(const Mesh& mesh)
{
    Extent e;
    for (const Primitive& p : mesh.primitives) e.Add(p);
    return e;
}

// A stand-in that shows nothing: one triangle of no area (a glTF mesh needs one), which the loader
// reads as an empty mesh, so the part is not drawn at all that far away.
Mesh Hidden(const Mesh& part, const std::string& name)
{
    Mesh mesh;
    mesh.name = name;
    Primitive p;
    p.material = part.primitives.front().material;
    p.positions.assign(3, glm::vec3(0));
    p.normals.assign(3, glm::vec3(0, 1, 0));
    p.indices = {0, 1, 2};
    mesh.primitives.push_back(std::move(p));
    return mesh;
}

Mesh BlockFor(const Model& model, const Mesh& part, const std::vector<Fold>& folded, const std::string& name)
{
    Extent own, whole;
    std::map<int, Extent> byMaterial;   // the part's own: a stand-in may use only its part's materials
    for (const Primitive& p : part.primitives) {
        own.Add(p);
        whole.Add(p);
        byMaterial[p.material].Add(p);
    }
    for (const Fold& fold : folded) {
        const Mesh& child = model.meshes[std::size_t(LastStandIn(model, model.nodes[std::size_t(fold.node)].mesh))];
        for (const Primitive& p : child.primitives) whole.Add(p, fold.toParent);
    }
    const auto main = std::max_element(byMaterial.begin(), byMaterial.end(),
                                       [](const auto& x, const auto& y) { return x.second.area < y.second.area; });
    // Shrunk by how much the part itself fills its bounds: the folded ones only lengthen it (a hand
    // below a forearm), which must not make the whole look thinner and shorter.
    MeshBuilder builder(name);
    whole.AddBlockTo(builder, main->first, own.Shrink());
    return builder.Take();
}

// Held things are told apart by their shape (a spear, an axe, a bow), so they keep a block per
// piece of their own material: the blade and the hilt, the haft and the head. Each keeps its
// length; its width and depth shrink together to about the piece's volume, which turns a curved
// bow into a stick of its height rather than a board.
Mesh GearBlockFor(const Mesh& part, const std::string& name)
{
    MeshBuilder builder(name);
    for (const Primitive& p : part.primitives) {
        Extent e;
        e.Add(p);
        if (!(e.lo.x <= e.hi.x)) continue;   // no corners
        glm::vec3 size = e.hi - e.lo;
        const float boxVolume = e.BoundsVolume();
        const float thin = e.volume > 0 && boxVolume > 0 ? std::clamp(std::sqrt(e.volume / boxVolume), 0.3f, 1.0f) : 1.0f;
        const int longest = size.x >= size.y && size.x >= size.z ? 0 : size.y >= size.z ? 1 : 2;
        for (int axis = 0; axis < 3; ++axis)
            if (axis != longest) size[axis] *= thin;
        builder.Box(p.material, (e.lo + e.hi) * 0.5f, size);
    }
    return builder.Take();
}

}  // namespace

void AttachBlocks(Model& model)
{
    const auto lightest = [&](int node) -> const Mesh& {
        return model.meshes[std::size_t(LastStandIn(model, model.nodes[std::size_t(node)].mesh))];
    };
    // Which body parts fold into which: worked out before any block is added.
    std::map<int, std::vector<Fold>> foldsOf;   // by parent node
    for (int n = 0; n < int(model.nodes.size()); ++n) {
        const Node& node = model.nodes[std::size_t(n)];
        if (!IsBodyPart(model, n) || node.parent < 0 || !IsBodyPart(model, node.parent)) continue;
        const bool leaf = std::none_of(node.children.begin(), node.children.end(),
                                       [&](int child) { return IsBodyPart(model, child); });
        const Extent own = ExtentOf(lightest(n));
        // A part already hidden (blocks attached before) has no area left to fold.
        if (!leaf || own.area <= 0 || own.BoundsVolume() > ExtentOf(lightest(node.parent)).BoundsVolume()) continue;
        foldsOf[node.parent].push_back({n, LocalTransform(node)});
    }
    std::vector<int> hidden;
    std::vector<bool> isHidden(model.nodes.size(), false);
    for (const auto& [parent, folds] : foldsOf)
        for (const Fold& fold : folds) {
            hidden.push_back(fold.node);
            isHidden[std::size_t(fold.node)] = true;
        }

    for (int n = 0; n < int(model.nodes.size()); ++n) {
        const Node& node = model.nodes[std::size_t(n)];
        if (!IsBodyPart(model, n) || isHidden[std::size_t(n)]) continue;
        const auto folds = foldsOf.find(n);
        const std::vector<Fold> none;
        const std::vector<Fold>& folded = folds == foldsOf.end() ? none : folds->second;
        const int last = LastStandIn(model, node.mesh);
        if (model.meshes[std::size_t(last)].TriangleCount() <= BoxTriangles && folded.empty()) continue;
        Append(model, last,
               BlockFor(model, model.meshes[std::size_t(last)], folded, model.meshes[std::size_t(node.mesh)].name + "_block"));
    }
    for (int n : hidden) {
        // Gone where its parent turns into the block that holds it, not before: a part with fewer
        // stand-ins than its parent repeats its last one until then.
        const Node& node = model.nodes[std::size_t(n)];
        const std::string name = model.meshes[std::size_t(node.mesh)].name;   // meshes grow below
        const int parentDepth = ChainDepth(model, model.nodes[std::size_t(node.parent)].mesh);
        const int last = RepeatLastUntil(model, node.mesh, parentDepth - 1, name + "_coarse");
        Append(model, last, Hidden(model.meshes[std::size_t(last)], name + "_hidden"));
    }
    for (int n = 0; n < int(model.nodes.size()); ++n) {
        const Node& node = model.nodes[std::size_t(n)];
        if (node.mesh < 0 || !node.gear) continue;
        const std::string name = model.meshes[std::size_t(node.mesh)].name;
        const int last = LastStandIn(model, node.mesh);
        Mesh block = GearBlockFor(model.meshes[std::size_t(last)], name + "_block");
        if (block.TriangleCount() >= model.meshes[std::size_t(last)].TriangleCount()) continue;
        // The block takes over where the hand holding it is hidden: gear with fewer stand-ins
        // repeats its last one until then.
        const int parentMesh = node.parent >= 0 ? model.nodes[std::size_t(node.parent)].mesh : -1;
        const int parentDepth = parentMesh >= 0 ? ChainDepth(model, parentMesh) : 0;
        Append(model, RepeatLastUntil(model, node.mesh, parentDepth - 1, name + "_coarse"), std::move(block));
    }
}

void AttachFigure(Model& model)
{
    if (model.nodes.empty()) return;
    const std::vector<glm::mat4> world = WorldMatrices(model, model.animations.empty() ? -1 : 0, 0);
    const glm::mat4 toRoot = glm::inverse(world[0]);
    // Plain colours go in one primitive of a white material, each vertex in its part's colour, so
    // the figure is one item to draw; materials with more than a colour to them keep their own.
    Material white;
    white.name = "figure";
    const int painted = model.AddMaterial(white);
    const auto plain = [&](int material) {
        const Material& m = model.materials[std::size_t(material)];
        return !m.blend && !m.water && !m.shadowless && m.emissive == glm::vec3(0);
    };
    Mesh figure;
    figure.name = model.name + "_figure";
    std::map<int, std::size_t> primitiveOf;   // by material
    int steps = 0;
    for (std::size_t n = 0; n < model.nodes.size(); ++n) {
        const Node& node = model.nodes[n];
        if (node.mesh < 0) continue;
        steps = std::max(steps, ChainDepth(model, node.mesh));
        const glm::mat4 place = toRoot * world[n];
        const glm::mat3 turn = glm::transpose(glm::inverse(glm::mat3(place)));
        for (const Primitive& p : model.meshes[std::size_t(LastStandIn(model, node.mesh))].primitives) {
            const bool paint = plain(p.material);
            const int material = paint ? painted : p.material;
            const auto [slot, fresh] = primitiveOf.try_emplace(material, figure.primitives.size());
            if (fresh) {
                figure.primitives.emplace_back();
                figure.primitives.back().material = material;
            }
            Primitive& into = figure.primitives[slot->second];
            std::vector<int> copiedAs(p.positions.size(), -1);
            for (std::size_t i = 0; i + 2 < p.indices.size(); i += 3) {
                glm::vec3 corner[3];
                for (int k = 0; k < 3; ++k) corner[k] = glm::vec3(place * glm::vec4(p.positions[p.indices[i + k]], 1.0f));
                // Hidden parts, and gear scaled to nothing in that pose (an arrow not yet nocked).
                if (glm::length(glm::cross(corner[1] - corner[0], corner[2] - corner[0])) < 1e-8f) continue;
                for (int k = 0; k < 3; ++k) {
                    int& copy = copiedAs[p.indices[i + k]];
                    if (copy < 0) {
                        copy = int(into.positions.size());
                        into.positions.push_back(corner[k]);
                        into.normals.push_back(glm::normalize(turn * p.normals[p.indices[i + k]]));
                        if (paint) into.colors.push_back(model.materials[std::size_t(p.material)].color);
                    }
                    into.indices.push_back(std::uint16_t(copy));
                }
            }
        }
    }
    const int mesh = model.AddMesh(std::move(figure));
    if (mesh < 0) return;
    model.nodes[0].figure = mesh;
    model.nodes[0].figureSteps = steps;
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
        Append(full, node.mesh, std::move(part));
    }
}

}  // namespace gw::gen
