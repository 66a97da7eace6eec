#include "contentgen/CoarseModel.h"
#include "contentgen/MeshBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>

using namespace gw::gen;

namespace {

// A figure of a body (a round trunk, a round belt and a buckle), a head (one box: no lighter at
// coarse detail) and a pin (only a bit too small to keep). The coarse build registers its
// materials in the other order, as a build that leaves out a part's first solid would.
Model Figure(Detail detail)
{
    DetailScope scope(detail);
    Model m("figure");
    const bool coarse = detail == Detail::Coarse;
    for (const char* name : coarse ? std::array{"steel", "cloth"} : std::array{"cloth", "steel"})
        m.AddMaterial(Material{.name = name});
    const int cloth = m.AddMaterial(Material{.name = "cloth"});
    const int steel = m.AddMaterial(Material{.name = "steel"});

    const int body = m.AddNode("body", 0, {0, 1, 0});
    MeshBuilder trunk("body");
    trunk.Frustum(cloth, {0, 0, 0}, 0.2f, 0.15f, 0.6f, 12);
    trunk.Frustum(steel, {0, 0.2f, 0}, 0.21f, 0.21f, 0.05f, 6);
    trunk.Box(steel, {0, 0.22f, 0.21f}, glm::vec3(0.03f));
    m.nodes[std::size_t(body)].mesh = m.AddMesh(trunk.Take());

    const int head = m.AddNode("head", body, {0, 0.7f, 0});
    MeshBuilder skull("head");
    skull.Box(cloth, {0, 0.1f, 0}, glm::vec3(0.2f));
    m.nodes[std::size_t(head)].mesh = m.AddMesh(skull.Take());

    const int pin = m.AddNode("pin", body, {0, 0.5f, 0.2f});
    MeshBuilder bit("pin");
    bit.Box(steel, {0, 0, 0}, glm::vec3(0.01f));
    m.nodes[std::size_t(pin)].mesh = m.AddMesh(bit.Take());
    return m;
}

const Mesh& PartOf(const Model& m, const std::string& node)
{
    return m.meshes.at(std::size_t(m.nodes.at(std::size_t(m.FindNode(node))).mesh));
}

}  // namespace

TEST(CoarseDetail, SolidsTooSmallToSeeAreLeftOutOfCoarseParts)
{
    struct Case {
        const char* name;
        Detail detail;
        glm::vec3 size;
        float scale;   // of the part's transform around the solid
        bool kept;
    };
    const Case cases[] = {
        {"a buckle at full detail", Detail::Full, glm::vec3(0.03f), 1, true},
        {"a buckle at coarse detail", Detail::Coarse, glm::vec3(0.03f), 1, false},
        {"a breastplate at coarse detail", Detail::Coarse, {0.4f, 0.4f, 0.3f}, 1, true},
        {"a thin plank: its middle extent counts, not its thinnest", Detail::Coarse, {0.6f, 0.02f, 0.3f}, 1, true},
        {"a thin rod", Detail::Coarse, {0.02f, 1.2f, 0.02f}, 1, false},
        {"a buckle blown up by the part's transform", Detail::Coarse, glm::vec3(0.03f), 4, true},
        {"a breastplate shrunk by the part's transform", Detail::Coarse, {0.4f, 0.4f, 0.3f}, 0.1f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DetailScope scope(c.detail);
        MeshBuilder b("part");
        // Built first in the same material: leaving out the next solid must not take any of it.
        b.Box(0, {0, 0, 0}, glm::vec3(0.5f));
        b.Push(ScaleBy(glm::vec3(c.scale)));
        b.Box(0, {0.5f, 0, 0}, c.size);
        b.Pop();
        const Mesh mesh = b.Take();
        ASSERT_EQ(mesh.primitives.size(), 1u);
        const Primitive& p = mesh.primitives[0];
        EXPECT_EQ(p.TriangleCount(), c.kept ? 24 : 12);
        EXPECT_EQ(p.positions.size(), c.kept ? 48u : 24u);
        EXPECT_EQ(p.normals.size(), p.positions.size());
        EXPECT_TRUE(std::all_of(p.indices.begin(), p.indices.end(), [&](auto i) { return i < p.positions.size(); }));
    }
}

TEST(CoarseDetail, RoundSolidsGetFewerSides)
{
    struct Case {
        const char* name;
        Detail detail;
        int segments;
        int triangles;   // a frustum of n sides: n quads and two caps of n - 2
    };
    const Case cases[] = {
        {"full detail keeps every side", Detail::Full, 12, 44},
        {"a smooth solid gets four", Detail::Coarse, 12, 12},
        {"a rough one gets three", Detail::Coarse, 6, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DetailScope scope(c.detail);
        MeshBuilder b("trunk");
        b.Frustum(0, {0, 0, 0}, 0.2f, 0.15f, 0.5f, c.segments);
        EXPECT_EQ(b.Take().TriangleCount(), c.triangles);
    }
}

TEST(CoarseDetail, ADetailScopeHoldsOnlyWhileItLives)
{
    const auto buckle = [](MeshBuilder& b) {
        b.Box(0, {0, 0, 0}, glm::vec3(0.03f));
        return b.Take().TriangleCount();
    };
    const auto buckleNow = [&] {
        MeshBuilder b("buckle");
        return buckle(b);
    };
    std::optional<MeshBuilder> madeCoarse;
    {
        DetailScope coarse(Detail::Coarse);
        EXPECT_EQ(buckleNow(), 0);
        {
            DetailScope full(Detail::Full);
            EXPECT_EQ(buckleNow(), 12);
        }
        EXPECT_EQ(buckleNow(), 0) << "an inner scope gives the outer one's detail back";
        madeCoarse.emplace("buckle");
    }
    EXPECT_EQ(buckleNow(), 12) << "whatever is built after a coarse build is full again";
    EXPECT_EQ(buckle(*madeCoarse), 0) << "a builder keeps the detail it was made with";
}

TEST(AttachCoarse, LinksLighterPartsInTheFullModelsMaterials)
{
    Model full = Figure(Detail::Full);
    const Model coarse = Figure(Detail::Coarse);
    AttachCoarse(full, coarse);

    const Mesh& body = PartOf(full, "body");
    EXPECT_EQ(body.TriangleCount(), 44 + 20 + 12);
    ASSERT_GE(body.coarse, 0);
    const Mesh& standIn = full.meshes.at(std::size_t(body.coarse));
    EXPECT_EQ(standIn.name, "body_coarse");
    EXPECT_EQ(standIn.coarse, -1);
    // The trunk's four sides in cloth, the belt's three in steel, the buckle left out: a stand-in
    // keeping the coarse build's material numbers would swap the two.
    std::map<std::string, int> trianglesByMaterial;
    for (const Primitive& p : standIn.primitives)
        trianglesByMaterial[full.materials.at(std::size_t(p.material)).name] += p.TriangleCount();
    EXPECT_EQ(trianglesByMaterial, (std::map<std::string, int>{{"cloth", 12}, {"steel", 8}}));
    EXPECT_EQ(full.materials.size(), 2u);

    EXPECT_EQ(PartOf(full, "head").coarse, -1) << "no lighter at coarse detail: drawn in full everywhere";
    EXPECT_EQ(PartOf(full, "pin").coarse, -1) << "nothing left at coarse detail: drawn in full everywhere";
    EXPECT_EQ(full.meshes.size(), 4u);
}

TEST(AttachCoarse, RefusesACoarseBuildWithAnotherNodeTree)
{
    struct Case {
        const char* name;
        std::function<void(Model&)> change;   // made to the coarse build
    };
    const Case cases[] = {
        {"a node more", [](Model& m) { m.AddNode("plume", m.FindNode("head"), {0, 0.2f, 0}); }},
        {"a node fewer", [](Model& m) { m.nodes.pop_back(); }},
        {"a node renamed", [](Model& m) { m.nodes.at(std::size_t(m.FindNode("head"))).name = "skull"; }},
        {"the same nodes in another order",
         [](Model& m) {
             const int head = m.FindNode("head"), pin = m.FindNode("pin");
             std::swap(m.nodes.at(std::size_t(head)).name, m.nodes.at(std::size_t(pin)).name);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Model full = Figure(Detail::Full);
        Model coarse = Figure(Detail::Coarse);
        c.change(coarse);
        EXPECT_THROW(AttachCoarse(full, coarse), std::logic_error);
    }
}
