#include "tools/GltfProbe.h"

#include "contentgen/GltfWriter.h"
#include "contentgen/ModelCatalog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

using namespace gw::gen;

namespace {

const std::vector<std::string> MeleeClips{"idle", "walk", "idle_alert", "run", "hit_react", "victory",
                                          "attack1", "attack2", "block", "death1", "death2"};
const std::vector<std::string> ArcherClips{"idle", "walk", "run", "idle_alert", "hit_react", "shoot",
                                           "victory", "death1", "death2"};
const std::vector<std::string> MageClips{"idle", "walk", "ride", "cast"};

struct UnitCase {
    const char* name;
    const std::vector<std::string>* clips;
};

// Every unit the battle logic clones, with the clip layout its behaviour indexes into.
const UnitCase Units[] = {
    {"human_heavy", &MeleeClips},        {"human_archer", &ArcherClips},  {"human_cavalry", &MeleeClips},
    {"elf_warrior", &MeleeClips},        {"green_cavalry", &MeleeClips},  {"green_cavalry_mage", &MeleeClips},
    {"green_archer", &ArcherClips},      {"elf_cavalry", &MeleeClips},    {"elf_archer", &ArcherClips},
    {"elf_heavy_warrior", &MeleeClips},  {"mounted_mage", &MageClips},    {"orc_warrior", &MeleeClips},
    {"orc_archer", &ArcherClips},        {"orc_brute", &MeleeClips},
};

struct Loaded {
    BuiltModel built;
    std::vector<std::uint8_t> glb;
};

// Builds each model once for the whole test program.
const Loaded& Load(const std::string& name)
{
    static std::map<std::string, Loaded> cache;
    auto it = cache.find(name);
    if (it == cache.end()) {
        BuiltModel built = BuildModel(name);
        std::vector<std::uint8_t> glb = WriteGlb(built.model);
        it = cache.emplace(name, Loaded{std::move(built), std::move(glb)}).first;
    }
    return it->second;
}

int MeshTriangles(const GltfProbe& probe, int mesh)
{
    int n = 0;
    for (const auto& prim : probe.model.meshes[std::size_t(mesh)].primitives)
        n += int(probe.model.accessors[std::size_t(prim.indices)].count / 3);
    return n;
}

std::set<int> MeshMaterials(const GltfProbe& probe, int mesh)
{
    std::set<int> materials;
    for (const auto& prim : probe.model.meshes[std::size_t(mesh)].primitives) materials.insert(prim.material);
    return materials;
}

bool Loops(const std::string& clip)
{
    return clip == "idle" || clip == "walk" || clip == "idle_alert" || clip == "run" || clip == "victory" || clip == "ride";
}

}  // namespace

TEST(Models, EveryFileReadsBackWithItsManifestClips)
{
    for (const std::string& name : ModelNames()) {
        SCOPED_TRACE(name);
        const Loaded& m = Load(name);
        GltfProbe probe(m.glb);
        ASSERT_TRUE(probe.ok) << probe.error;
        EXPECT_EQ(probe.model.nodes.at(0).name, name);
        const auto& clips = m.built.manifest.at("clips");
        ASSERT_EQ(probe.model.animations.size(), clips.size());
        for (std::size_t i = 0; i < clips.size(); ++i) {
            EXPECT_EQ(probe.model.animations[i].name, clips[i].at("name").get<std::string>());
            EXPECT_NEAR(probe.Seconds(int(i)), clips[i].at("seconds").get<double>(), 1e-3);
        }
    }
}

TEST(Models, UnitsCarryTheClipPlayersOrder)
{
    for (const UnitCase& u : Units) {
        SCOPED_TRACE(u.name);
        GltfProbe probe(Load(u.name).glb);
        ASSERT_TRUE(probe.ok) << probe.error;
        std::vector<std::string> names;
        for (const auto& a : probe.model.animations) names.push_back(a.name);
        EXPECT_EQ(names, *u.clips);
        const auto& clips = Load(u.name).built.manifest.at("clips");
        for (const auto& clip : clips) {
            std::string n = clip.at("name");
            EXPECT_EQ(clip.at("loop").get<bool>(), Loops(n)) << n;
        }
        if (int a = probe.Clip("attack1"); a >= 0) {
            EXPECT_GE(probe.Seconds(a), 0.9f);
            EXPECT_LE(probe.Seconds(a), 1.2f);
        }
        if (int s = probe.Clip("shoot"); s >= 0) {
            EXPECT_GE(probe.Seconds(s), 1.2f);
            EXPECT_LE(probe.Seconds(s), 1.5f);
        }
        if (int c = probe.Clip("cast"); c >= 0) {
            EXPECT_NEAR(probe.Seconds(c), 4.0f, 0.5f);
        }
    }
}

TEST(Models, UnitsStayWithinTheTriangleBudget)
{
    for (const UnitCase& u : Units) {
        SCOPED_TRACE(u.name);
        GltfProbe probe(Load(u.name).glb);
        EXPECT_GE(probe.Triangles(), 300);
        EXPECT_LE(probe.Triangles(), 1500);
    }
}

TEST(Models, UnitsStandOnTheGroundAndDieLyingDown)
{
    for (const UnitCase& u : Units) {
        SCOPED_TRACE(u.name);
        GltfProbe probe(Load(u.name).glb);
        GltfProbe::Box standing = probe.Bounds(probe.World(0, 0));
        EXPECT_NEAR(standing.min.y, 0.0f, 0.03f) << "nothing floats above or sinks into the ground";
        const float height = standing.max.y;
        EXPECT_GT(height, 1.5f);
        for (const char* death : {"death1", "death2"}) {
            int clip = probe.Clip(death);
            if (clip < 0) continue;
            SCOPED_TRACE(death);
            GltfProbe::Box lying = probe.Bounds(probe.World(clip, probe.Seconds(clip)));
            EXPECT_LT(lying.max.y, 0.35f * height);
            EXPECT_GT(lying.min.y, -0.12f);
        }
    }
}

TEST(Models, NothingGoesThroughTheGroundWhileUnitsMoveAndFight)
{
    // Feet may leave the ground; no part, weapons included, may sink into it.
    for (const UnitCase& u : Units) {
        SCOPED_TRACE(u.name);
        GltfProbe probe(Load(u.name).glb);
        for (const char* moving : {"walk", "run", "ride", "idle_alert", "victory", "attack1", "attack2", "block", "shoot"}) {
            int clip = probe.Clip(moving);
            if (clip < 0) continue;
            for (int k = 0; k <= 4; ++k) {
                float t = probe.Seconds(clip) * float(k) / 4;
                EXPECT_GT(probe.Bounds(probe.World(clip, t)).min.y, -0.05f) << moving << " at " << t;
            }
        }
    }
}

TEST(Models, LoopingClipsEndWhereTheyStart)
{
    for (const std::string& name : ModelNames()) {
        const Loaded& m = Load(name);
        const auto& clips = m.built.manifest.at("clips");
        if (std::none_of(clips.begin(), clips.end(), [](const auto& c) { return c.at("loop").template get<bool>(); })) continue;
        GltfProbe probe(m.glb);
        for (const auto& clip : clips) {
            if (!clip.at("loop").get<bool>()) continue;
            SCOPED_TRACE(name + " " + clip.at("name").get<std::string>());
            int index = probe.Clip(clip.at("name"));
            auto first = probe.World(index, 0), last = probe.World(index, probe.Seconds(index));
            for (std::size_t n = 0; n < first.size(); ++n)
                for (int c = 0; c < 3; ++c)
                    for (int r = 0; r < 4; ++r) EXPECT_NEAR(first[n][r][c], last[n][r][c], 1e-3f) << probe.model.nodes[n].name;
        }
    }
}

TEST(Models, ArchersReleaseTheArrowAtTheManifestPoint)
{
    for (const UnitCase& u : Units) {
        if (u.clips != &ArcherClips) continue;
        SCOPED_TRACE(u.name);
        const Loaded& m = Load(u.name);
        GltfProbe probe(m.glb);
        const auto& release = m.built.manifest.at("arrowRelease");
        const float at = release.at("seconds");
        ASSERT_FLOAT_EQ(at, 0.6f);
        int shoot = probe.Clip("shoot"), node = probe.Node(release.at("node"));
        ASSERT_GE(node, 0);
        glm::vec3 p = glm::vec3(probe.World(shoot, at)[std::size_t(node)][3]);
        const auto& want = release.at("position");
        EXPECT_NEAR(p.x, want[0].get<float>(), 0.01f);
        EXPECT_NEAR(p.y, want[1].get<float>(), 0.01f);
        EXPECT_NEAR(p.z, want[2].get<float>(), 0.01f);
        const float height = m.built.manifest.at("heightMeters");
        EXPECT_GT(p.z, 0.4f) << "the arrow leaves in front of the archer";
        EXPECT_GT(p.y, 0.6f * height);
        EXPECT_LT(p.y, 0.95f * height);
        // The arrow on the string is seen while drawing and gone from the release on.
        int nocked = probe.Node("arrow_nocked");
        ASSERT_GE(nocked, 0);
        auto scale = [&](float t) { return glm::length(glm::vec3(probe.World(shoot, t)[std::size_t(nocked)][0])); };
        EXPECT_GT(scale(0.5f), 0.5f);
        EXPECT_LT(scale(at), 1e-4f);
        EXPECT_LT(scale(0.9f), 1e-4f);
    }
}

TEST(Models, ArrowLiesAlongItsXAxisTipTowardsMinusX)
{
    const Loaded& m = Load("arrow");
    GltfProbe probe(m.glb);
    GltfProbe::Box box = probe.Bounds(probe.World(-1, 0));
    EXPECT_NEAR(box.max.x - box.min.x, 0.8f, 0.1f);
    EXPECT_LT(box.max.y - box.min.y, 0.1f);
    EXPECT_LT(box.max.z - box.min.z, 0.1f);
    // The head (steel) sits at the -x end.
    int head = -1;
    for (std::size_t i = 0; i < probe.model.materials.size(); ++i)
        if (probe.model.materials[i].name == "arrow_head") head = int(i);
    ASSERT_GE(head, 0);
    for (const auto& prim : probe.model.meshes.at(0).primitives) {
        if (prim.material != head) continue;
        std::vector<float> p = probe.Floats(prim.attributes.at("POSITION"));
        for (std::size_t k = 0; k < p.size(); k += 3) EXPECT_LT(p[k], -0.25f);
    }
}

TEST(Models, WaterSurfacesAreMarkedAsWaterAndNothingElseIs)
{
    const auto marked = [](const std::string& name) {
        const std::vector<std::uint8_t>& glb = Load(name).glb;
        const std::string text(glb.begin(), glb.end());
        return text.find("\"water\":true") != std::string::npos;
    };
    for (const char* name : {"water_plane", "waterfall"}) EXPECT_TRUE(marked(name)) << name;
    for (const char* name : {"keep", "flame", "banner", "human_heavy"}) EXPECT_FALSE(marked(name)) << name;
}

TEST(Models, UnitPartsLinkChainsOfLighterStandInsInTheirOwnMaterials)
{
    for (const UnitCase& u : Units) {
        SCOPED_TRACE(u.name);
        const Loaded& m = Load(u.name);
        GltfProbe probe(m.glb);
        ASSERT_TRUE(probe.ok) << probe.error;
        const auto& meshes = probe.model.meshes;
        const auto link = [&](int mesh) {
            const auto& extras = meshes[std::size_t(mesh)].extras;
            if (!extras.Has("coarse")) return -1;
            const tinygltf::Value& value = extras.Get("coarse");
            EXPECT_TRUE(value.IsInt());
            return value.IsInt() ? value.Get<int>() : -1;
        };
        std::set<int> standIns;
        int full = 0, coarse = 0, last = 0, deepest = 0;
        for (const auto& node : probe.model.nodes) {
            if (node.mesh < 0) continue;
            SCOPED_TRACE(node.name);
            const std::string part = meshes[std::size_t(node.mesh)].name;
            // The loader drops a stand-in with a material its part lacks: the renderer's materials
            // are the part's.
            const std::set<int> own = MeshMaterials(probe, node.mesh);
            int at = node.mesh, steps = 0;
            full += MeshTriangles(probe, at);
            for (int next = link(at); next >= 0; at = next, next = link(at)) {
                ASSERT_LT(next, int(meshes.size()));
                ASSERT_NE(next, at);
                ASSERT_LT(++steps, 3) << "a coarse part, then a block, and no more";
                const std::string name = meshes[std::size_t(next)].name;
                EXPECT_TRUE(name == part + "_coarse" || name == part + "_block" || name == part + "_hidden") << name;
                // A block is one box (gear: one per piece), which may outweigh a coarse part when
                // it also stands for the hand or foot folded into it; a part folded so repeats
                // itself until its parent's turn, then is hidden by a face of no area.
                if (name == part + "_block") {
                    EXPECT_EQ(MeshTriangles(probe, next), 12 * int(meshes[std::size_t(next)].primitives.size()));
                } else if (name == part + "_hidden") {
                    EXPECT_EQ(MeshTriangles(probe, next), 1);
                } else {
                    EXPECT_LE(MeshTriangles(probe, next), MeshTriangles(probe, at));
                }
                for (int material : MeshMaterials(probe, next))
                    EXPECT_EQ(own.count(material), 1u) << probe.model.materials.at(std::size_t(material)).name;
                if (steps == 1) coarse += MeshTriangles(probe, next);
                standIns.insert(next);
            }
            if (steps == 0) coarse += MeshTriangles(probe, at);
            last += MeshTriangles(probe, at);
            deepest = std::max(deepest, steps);
        }
        EXPECT_FALSE(standIns.empty());
        // Drawn in their parts' place only, never by a node of their own.
        for (const auto& node : probe.model.nodes) EXPECT_EQ(standIns.count(node.mesh), 0u) << node.name;
        EXPECT_EQ(m.built.manifest.at("coarseTriangles").get<int>(), coarse);
        EXPECT_EQ(m.built.manifest.at("blockTriangles").get<int>(), last);
        // Crowds are the point: a far unit should cost well under its full triangles.
        EXPECT_LE(3 * coarse, 2 * full);
        EXPECT_LE(2 * last, full);

        // The root names the whole figure that stands in for all the parts at their last: drawn
        // by no node, no heavier than those last stand-ins, taking over after as many links.
        const auto& root = probe.model.nodes.at(std::size_t(probe.model.scenes.at(0).nodes.at(0)));
        ASSERT_TRUE(root.extras.IsObject() && root.extras.Has("figure"));
        const tinygltf::Value& figure = root.extras.Get("figure");
        ASSERT_TRUE(figure.Has("mesh") && figure.Get("mesh").IsInt() && figure.Has("steps") && figure.Get("steps").IsInt());
        const int mesh = figure.Get("mesh").Get<int>();
        ASSERT_GE(mesh, 0);
        ASSERT_LT(mesh, int(meshes.size()));
        EXPECT_EQ(meshes[std::size_t(mesh)].name, std::string(u.name) + "_figure");
        EXPECT_EQ(standIns.count(mesh), 0u);
        for (const auto& node : probe.model.nodes) EXPECT_NE(node.mesh, mesh) << node.name;
        EXPECT_LE(MeshTriangles(probe, mesh), last);
        EXPECT_GE(2 * MeshTriangles(probe, mesh), last) << "most parts show something that far";
        EXPECT_EQ(figure.Get("steps").Get<int>(), deepest);
    }
}

TEST(Models, PropsHaveNoStandIns)
{
    for (const std::string& name : ModelNames()) {
        const Loaded& m = Load(name);
        if (m.built.manifest.at("kind") != "prop") continue;
        SCOPED_TRACE(name);
        GltfProbe probe(m.glb);
        ASSERT_TRUE(probe.ok) << probe.error;
        for (const auto& mesh : probe.model.meshes) EXPECT_FALSE(mesh.extras.IsObject()) << mesh.name;
        EXPECT_FALSE(m.built.manifest.contains("coarseTriangles"));
    }
}

// The marks under the units are what tells the sides apart from far away: they must lie flat
// just above the feet, stay out of the shadow map, and differ by shape as well as by colour.
TEST(Models, SideMarksLieFlatCastNoShadowAndDifferInShapeAndColour)
{
    struct Case {
        const char* name;
        bool round;        // every corner as far out as the others; otherwise pointed ahead
        int strongColour;  // 0 red (theirs), 2 blue (ours)
    };
    for (const Case& c : {Case{"side_mark_ours", true, 2}, Case{"side_mark_theirs", false, 0}}) {
        SCOPED_TRACE(c.name);
        GltfProbe probe(Load(c.name).glb);
        ASSERT_TRUE(probe.ok) << probe.error;
        for (const auto& material : probe.model.materials) {
            ASSERT_TRUE(material.extras.Has("shadowless")) << material.name;
            EXPECT_TRUE(material.extras.Get("shadowless").Get<bool>());
            const std::vector<double>& rgb = material.pbrMetallicRoughness.baseColorFactor;
            EXPECT_GT(rgb.at(std::size_t(c.strongColour)), 2 * rgb.at(std::size_t(2 - c.strongColour)));
        }
        float nearest = 1e9f, farthest = 0, front = 0, back = 0;
        for (const auto& mesh : probe.model.meshes) {
            for (const auto& prim : mesh.primitives) {
                std::vector<float> p = probe.Floats(prim.attributes.at("POSITION"));
                // Facing up: seen from the battle camera, not culled as a back face.
                const std::vector<float> normals = probe.Floats(prim.attributes.at("NORMAL"));
                for (std::size_t k = 1; k < normals.size(); k += 3) EXPECT_GT(normals[k], 0.99f);
                for (std::size_t k = 0; k < p.size(); k += 3) {
                    EXPECT_GT(p[k + 1], 0.0f);
                    EXPECT_LT(p[k + 1], 0.1f);
                    const float r = std::hypot(p[k], p[k + 2]);
                    nearest = std::min(nearest, r);
                    farthest = std::max(farthest, r);
                    front = std::max(front, p[k + 2]);
                    back = std::max(back, -p[k + 2]);
                }
            }
        }
        // Wider than a man on foot, narrower than the gap between two fighters.
        EXPECT_GT(farthest, 0.6f);
        EXPECT_LT(farthest, 1.3f);
        if (c.round) {
            EXPECT_LT(farthest, 1.05f * nearest);
        } else {
            EXPECT_GT(farthest, 1.5f * nearest);
            EXPECT_GT(front, back) << "the point should show which way the unit faces";
        }
    }
}
