#include "contentgen/CoarseModel.h"
#include "contentgen/MeshBuilder.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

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

// A trunk (a round cloth body with a steel belt around it), a round head with a hat on it (a small
// end part, within the head's bounds), a hand (a small end part) holding a sword.
Model Figure()
{
    Model m("figure");
    const int cloth = m.AddMaterial(Material{.name = "cloth", .color = {0.8f, 0.2f, 0.2f, 1}});
    const int steel = m.AddMaterial(Material{.name = "steel", .color = {0.6f, 0.6f, 0.7f, 1}});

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

    const int hat = m.AddNode("hat", head, {0, 0.15f, 0});
    MeshBuilder cap("hat");
    cap.Box(steel, {0, 0, 0}, glm::vec3(0.05f));
    m.nodes[std::size_t(hat)].mesh = m.AddMesh(cap.Take());

    const int hand = m.AddNode("hand", trunk, {0.35f, 0.3f, 0});
    MeshBuilder fist("hand");
    fist.Box(cloth, {0, 0, 0}, glm::vec3(0.08f));
    m.nodes[std::size_t(hand)].mesh = m.AddMesh(fist.Take());

    const int sword = m.AddNode("sword", hand, {0, -0.05f, 0});
    m.nodes[std::size_t(sword)].gear = true;
    MeshBuilder blade("sword");
    blade.Frustum(steel, {0, 0, 0}, 0.02f, 0.0f, 0.9f, 12);
    blade.Box(cloth, {0, -0.05f, 0}, {0.15f, 0.03f, 0.03f});
    m.nodes[std::size_t(sword)].mesh = m.AddMesh(blade.Take());
    return m;
}

// The stand-ins down a part's chain, in order.
std::vector<const Mesh*> ChainOf(const Model& m, const std::string& node)
{
    std::vector<const Mesh*> chain;
    for (const Mesh* at = StandInOf(m, PartOf(m, node)); at; at = StandInOf(m, *at)) chain.push_back(at);
    return chain;
}

}  // namespace

TEST(BlockStandIn, BodyPartsEndInOneBlockOfTheirMainColour)
{
    Model m = Figure();
    AttachBlocks(m);
    for (const char* name : {"trunk", "head"}) {
        SCOPED_TRACE(name);
        const std::vector<const Mesh*> chain = ChainOf(m, name);
        ASSERT_EQ(chain.size(), 1u);
        const Mesh& block = *chain.back();
        EXPECT_EQ(block.name, std::string(name) + "_block");
        EXPECT_EQ(block.TriangleCount(), 12);
        ASSERT_EQ(block.primitives.size(), 1u);
        // Cloth covers far more of each than the belt or the hat does.
        EXPECT_EQ(m.materials.at(std::size_t(block.primitives[0].material)).name, "cloth");
    }
    // The head's hat sits inside the head's bounds, so the head's block stays inside them too.
    const Box3 head = BoundsOf(PartOf(m, "head")), block = BoundsOf(*ChainOf(m, "head").back());
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_GE(block.lo[axis], head.lo[axis] - 1e-5f);
        EXPECT_LE(block.hi[axis], head.hi[axis] + 1e-5f);
    }
}

TEST(BlockStandIn, SmallEndPartsFoldIntoTheirParentsBlockAndAreHiddenFromThereOn)
{
    Model m = Figure();
    AttachBlocks(m);
    // The hand holds gear but no body part: it folds into the trunk, whose block reaches out to it.
    const std::vector<const Mesh*> hand = ChainOf(m, "hand");
    ASSERT_EQ(hand.size(), 1u) << "hidden where the trunk turns into its block: one step down";
    EXPECT_EQ(hand.back()->name, "hand_hidden");
    ASSERT_EQ(hand.back()->primitives.size(), 1u);
    const Primitive& nothing = hand.back()->primitives[0];
    ASSERT_EQ(nothing.indices.size(), 3u);
    EXPECT_EQ(nothing.positions.at(nothing.indices[0]), nothing.positions.at(nothing.indices[1]));
    EXPECT_EQ(nothing.positions.at(nothing.indices[1]), nothing.positions.at(nothing.indices[2]));
    EXPECT_EQ(m.materials.at(std::size_t(nothing.material)).name, "cloth") << "one of the hand's own";
    EXPECT_GT(BoundsOf(*ChainOf(m, "trunk").back()).hi.x, BoundsOf(PartOf(m, "trunk")).hi.x + 0.05f);
    // The head has the hat below it, so it is no end part and keeps its own block.
    EXPECT_EQ(ChainOf(m, "head").back()->name, "head_block");
    EXPECT_EQ(ChainOf(m, "hat").back()->name, "hat_hidden");
    // Gear is never folded.
    ASSERT_EQ(ChainOf(m, "sword").size(), 1u);
    EXPECT_EQ(ChainOf(m, "sword").back()->name, "sword_block");
}

TEST(BlockStandIn, GearEndsInABlockPerPieceAsLongAsThePieceAndAboutAsThick)
{
    Model m = Figure();
    AttachBlocks(m);
    const Mesh& sword = PartOf(m, "sword");
    ASSERT_EQ(ChainOf(m, "sword").size(), 1u);
    const Mesh& block = *ChainOf(m, "sword").back();
    // The blade and the crossguard stay apart, each in its own material, so the sword keeps its cross.
    ASSERT_EQ(block.primitives.size(), 2u);
    EXPECT_EQ(block.TriangleCount(), 24);
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const Primitive& piece = sword.primitives[i];
        EXPECT_EQ(block.primitives[i].material, piece.material);
        Mesh one, its;
        one.primitives = {piece};
        its.primitives = {block.primitives[i]};
        const Box3 full = BoundsOf(one), box = BoundsOf(its);
        const glm::vec3 fullSize = full.hi - full.lo, boxSize = box.hi - box.lo;
        const int longest = fullSize.x >= fullSize.y && fullSize.x >= fullSize.z ? 0 : fullSize.y >= fullSize.z ? 1 : 2;
        EXPECT_NEAR(boxSize[longest], fullSize[longest], 1e-5f) << "keeps its length";
        for (int axis = 0; axis < 3; ++axis) EXPECT_LE(boxSize[axis], fullSize[axis] + 1e-5f);
    }
    // The blade tapers to a point: its block is much thinner than the blade is at its base.
    Mesh blade;
    blade.primitives = {block.primitives[0]};
    const Box3 bladeBox = BoundsOf(blade);
    EXPECT_LT(bladeBox.hi.x - bladeBox.lo.x, 0.04f * 0.7f);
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

TEST(BlockStandIn, TheBlockEndsAnExistingChainAndAttachingTwiceAddsNothing)
{
    Model full = Figure();
    const Model coarse = [] {
        DetailScope scope(Detail::Coarse);
        return Figure();
    }();
    AttachCoarse(full, coarse);
    ASSERT_EQ(ChainOf(full, "trunk").size(), 1u);
    EXPECT_EQ(ChainOf(full, "trunk").front()->name, "trunk_coarse");

    AttachBlocks(full);
    const std::size_t meshes = full.meshes.size();
    std::vector<const Mesh*> chain = ChainOf(full, "trunk");
    ASSERT_EQ(chain.size(), 2u);
    EXPECT_EQ(chain[0]->name, "trunk_coarse");
    EXPECT_EQ(chain[1]->name, "trunk_block");
    // The head's coarse part is lighter than a block, but the hat folded into it needs one.
    chain = ChainOf(full, "head");
    ASSERT_EQ(chain.size(), 2u);
    EXPECT_EQ(chain[1]->name, "head_block");
    // The hand had no coarse part: it repeats itself until the trunk turns into its block.
    chain = ChainOf(full, "hand");
    ASSERT_EQ(chain.size(), 2u);
    EXPECT_EQ(chain[0]->name, "hand_coarse");
    EXPECT_EQ(chain[0]->TriangleCount(), PartOf(full, "hand").TriangleCount());
    EXPECT_EQ(chain[1]->name, "hand_hidden");

    EXPECT_LT(full.TriangleCountAtLevel(2), full.TriangleCountAtLevel(1));
    EXPECT_LT(full.TriangleCountAtLevel(1), full.TriangleCountAtLevel(0));
    // Deeper levels than the chain has draw its last stand-in.
    EXPECT_EQ(full.TriangleCountAtLevel(5), full.TriangleCountAtLevel(2));

    AttachBlocks(full);
    EXPECT_EQ(full.meshes.size(), meshes);
}

// The whole figure is what its parts show at their last stand-ins, in one mesh at the root: the
// blocks where the first clip starts (the rest pose without clips), hidden parts left out.
TEST(BlockStandIn, TheFigureHoldsThePartsLastBlocksWhereTheFirstClipStarts)
{
    struct Case {
        const char* name;
        bool clips;
        float lift;   // how far the first clip's first pose raises the trunk above its rest
    };
    const Case cases[] = {{"no clips: the rest pose", false, 0}, {"the first clip's first pose", true, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Model m = Figure();
        if (c.clips) {
            const int trunk = m.FindNode("trunk");
            for (float y : {2.0f, 5.0f}) {   // only the first clip counts
                Animation clip;
                clip.name = y == 2 ? "idle" : "jump";
                clip.seconds = 1;
                clip.times = {0, 1};
                clip.channels.push_back({trunk, ChannelPath::Translation, {glm::vec4(0, y, 0, 0), glm::vec4(0, 1, 0, 0)}});
                m.animations.push_back(clip);
            }
        }
        AttachBlocks(m);
        AttachFigure(m);
        const Node& root = m.nodes.at(0);
        ASSERT_GE(root.figure, 0);
        EXPECT_EQ(root.figureSteps, 1);
        for (const Node& node : m.nodes) EXPECT_NE(node.mesh, root.figure) << node.name << " draws it as a part";
        const Mesh& figure = m.meshes.at(std::size_t(root.figure));
        // The trunk's and the head's blocks, the sword's two; the folded hand and hat show nothing.
        EXPECT_EQ(figure.TriangleCount(), 12 + 12 + 24);
        // One primitive in white, each corner in the colour of the material it had.
        ASSERT_EQ(figure.primitives.size(), 1u);
        const Primitive& painted = figure.primitives[0];
        EXPECT_EQ(m.materials.at(std::size_t(painted.material)).name, "figure");
        EXPECT_EQ(m.materials.at(std::size_t(painted.material)).color, glm::vec4(1));
        ASSERT_EQ(painted.colors.size(), painted.positions.size());
        std::set<std::string> colours;
        for (const glm::vec4& colour : painted.colors) {
            for (const Material& material : m.materials)
                if (material.color == colour) colours.insert(material.name);
        }
        EXPECT_EQ(colours, (std::set<std::string>{"cloth", "steel"}));

        const glm::vec3 trunkAt{0, 1 + c.lift, 0};
        Box3 expected;
        const auto add = [&](const char* part, glm::vec3 at) {
            const Box3 b = BoundsOf(*ChainOf(m, part).back());
            expected.lo = glm::min(expected.lo, b.lo + at);
            expected.hi = glm::max(expected.hi, b.hi + at);
        };
        add("trunk", trunkAt);
        add("head", trunkAt + glm::vec3(0, 0.7f, 0));
        add("sword", trunkAt + glm::vec3(0.35f, 0.25f, 0));
        const Box3 got = BoundsOf(figure);
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(got.lo[axis], expected.lo[axis], 1e-5f) << axis;
            EXPECT_NEAR(got.hi[axis], expected.hi[axis], 1e-5f) << axis;
        }
    }
}
