#include "content/CoarseModel.h"
#include "content/MeshBuilder.h"

#include <gtest/gtest.h>

#include <string>

using namespace gw::gen;

namespace {

struct Box3 {
    glm::vec3 lo{INFINITY}, hi{-INFINITY};
};

Box3 BoundsOf(const Mesh& mesh)
{
    Box3 b;
    for (const Primitive& p : mesh.primitives)
        for (const glm::vec3& v : p.positions) {
            b.lo = glm::min(b.lo, v);
            b.hi = glm::max(b.hi, v);
        }
    return b;
}

const Mesh& PartOf(const Model& m, const std::string& node)
{
    return m.meshes.at(std::size_t(m.nodes.at(std::size_t(m.FindNode(node))).mesh));
}

const Mesh* StandInOf(const Model& m, const Mesh& mesh)
{
    return mesh.coarse >= 0 ? &m.meshes.at(std::size_t(mesh.coarse)) : nullptr;
}

// A trunk (a round cloth body with a steel belt around it), a round head, a hand (one box: no
// heavier than a block) and a held sword.
Model Figure()
{
    Model m("figure");
    const int cloth = m.AddMaterial(Material{.name = "cloth"});
    const int steel = m.AddMaterial(Material{.name = "steel"});

    const int trunk = m.AddNode("trunk", 0, {0, 1, 0});
    MeshBuilder body("trunk");
    // The belt first, so the main colour cannot come from the part's first primitive by chance.
    body.Frustum(steel, {0, 0.25f, 0}, 0.21f, 0.21f, 0.05f, 12);
    body.Frustum(cloth, {0, 0, 0}, 0.2f, 0.2f, 0.6f, 12);
    m.nodes[std::size_t(trunk)].mesh = m.AddMesh(body.Take());

    const int head = m.AddNode("head", trunk, {0, 0.7f, 0});
    MeshBuilder skull("head");
    skull.Ellipsoid(cloth, {0, 0.1f, 0}, glm::vec3(0.1f), 8, 6);
    m.nodes[std::size_t(head)].mesh = m.AddMesh(skull.Take());

    const int hand = m.AddNode("hand", trunk, {0.3f, 0.3f, 0});
    MeshBuilder fist("hand");
    fist.Box(cloth, {0, 0, 0}, glm::vec3(0.08f));
    m.nodes[std::size_t(hand)].mesh = m.AddMesh(fist.Take());

    const int sword = m.AddNode("sword", hand, {0, -0.05f, 0});
    m.nodes[std::size_t(sword)].gear = true;
    MeshBuilder blade("sword");
    blade.Frustum(steel, {0, 0, 0}, 0.02f, 0.0f, 0.9f, 6);
    blade.Box(cloth, {0, -0.05f, 0}, {0.15f, 0.03f, 0.03f});
    m.nodes[std::size_t(sword)].mesh = m.AddMesh(blade.Take());
    return m;
}

}  // namespace

TEST(BlockStandIn, BodyPartsEndInOneBlockOfTheirMainColourInsideTheirBounds)
{
    Model m = Figure();
    AttachBlocks(m);
    for (const char* name : {"trunk", "head"}) {
        SCOPED_TRACE(name);
        const Mesh& part = PartOf(m, name);
        const Mesh* block = StandInOf(m, part);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(block->name, std::string(name) + "_block");
        EXPECT_EQ(block->TriangleCount(), 12);
        EXPECT_EQ(block->coarse, -1);
        ASSERT_EQ(block->primitives.size(), 1u);
        // Cloth covers far more of the trunk than its belt does.
        EXPECT_EQ(m.materials.at(std::size_t(block->primitives[0].material)).name, "cloth");
        const Box3 full = BoundsOf(part), stand = BoundsOf(*block);
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_GE(stand.lo[axis], full.lo[axis] - 1e-5f);
            EXPECT_LE(stand.hi[axis], full.hi[axis] + 1e-5f);
        }
    }
}

TEST(BlockStandIn, RoundPartsShrinkTowardsTheirVolumeSoTheyDoNotSwell)
{
    Model m = Figure();
    AttachBlocks(m);
    const Mesh& head = PartOf(m, "head");
    const Box3 full = BoundsOf(head), block = BoundsOf(*StandInOf(m, head));
    const glm::vec3 fullSize = full.hi - full.lo, blockSize = block.hi - block.lo;
    const float ratio = (blockSize.x * blockSize.y * blockSize.z) / (fullSize.x * fullSize.y * fullSize.z);
    // A sphere fills about half its bounding cube; the block keeps about that volume.
    EXPECT_GT(ratio, 0.35f);
    EXPECT_LT(ratio, 0.7f);
    // Shrunk about its centre, so the head does not move.
    const glm::vec3 fullMid = (full.lo + full.hi) * 0.5f, blockMid = (block.lo + block.hi) * 0.5f;
    EXPECT_NEAR(glm::length(fullMid - blockMid), 0, 1e-4f);
}

TEST(BlockStandIn, GearAndPartsNoHeavierThanABlockKeepWhatTheyHave)
{
    Model m = Figure();
    AttachBlocks(m);
    EXPECT_EQ(PartOf(m, "hand").coarse, -1);
    EXPECT_EQ(PartOf(m, "sword").coarse, -1);
}

TEST(BlockStandIn, TheBlockEndsAnExistingChainAndAttachingTwiceAddsNothing)
{
    Model full = Figure();
    const Model coarse = [] {
        DetailScope scope(Detail::Coarse);
        return Figure();
    }();
    AttachCoarse(full, coarse);
    const Mesh* first = StandInOf(full, PartOf(full, "trunk"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->name, "trunk_coarse");

    AttachBlocks(full);
    const std::size_t meshes = full.meshes.size();
    first = StandInOf(full, PartOf(full, "trunk"));
    const Mesh* last = StandInOf(full, *first);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->name, "trunk_block");
    // The coarse head is already lighter than a block: its chain ends there.
    EXPECT_EQ(StandInOf(full, *StandInOf(full, PartOf(full, "head"))), nullptr);
    EXPECT_LT(full.TriangleCountAtLevel(2), full.TriangleCountAtLevel(1));
    EXPECT_LT(full.TriangleCountAtLevel(1), full.TriangleCountAtLevel(0));
    // Deeper levels than the chain has draw its last stand-in.
    EXPECT_EQ(full.TriangleCountAtLevel(5), full.TriangleCountAtLevel(2));

    AttachBlocks(full);
    EXPECT_EQ(full.meshes.size(), meshes);
}
