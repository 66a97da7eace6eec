// Field scenery: trees, bushes, rocks and boulders, a cottage, an orc war tent, fences and the
// stone-and-log dam of the mountain valley.
#include "contentgen/MeshBuilder.h"
#include "contentgen/Palette.h"
#include "contentgen/Props.h"

#include <array>
#include <string>

namespace gw::gen {

namespace {

// Adds the bark paint to the model it is given and returns its index there. The index means
// nothing in another model, so each builder asks for its own.
int Bark(Model& m) { return Paint(m, "bark", 0x5a3e26); }

}  // namespace

// Three cones overlap up the trunk: the lowest runs from 1.4 to 4.6 m, the next from 3.0 to 5.9,
// the last from 4.5 to 7.1. Keep each base below the tip beneath it, since the trunk ends at 2.4 m
// and would not fill a gap.
Model TreePine()
{
    Model m("tree_pine");
    int bark = Bark(m), needles = Paint(m, "needles", 0x2a5a30), tip = Paint(m, "needles_light", 0x3a7038);
    MeshBuilder b("tree_pine");
    b.Frustum(bark, glm::vec3(0), 0.26f, 0.14f, 2.4f, 6);
    b.Frustum(needles, glm::vec3(0, 1.4f, 0), 2.1f, 0.0f, 3.2f, 8);
    b.Frustum(tip, glm::vec3(0, 3.0f, 0), 1.65f, 0.0f, 2.9f, 8, 1.0f, 0.39f);
    b.Frustum(needles, glm::vec3(0, 4.5f, 0), 1.15f, 0.0f, 2.6f, 8);
    m.nodes[0].mesh = m.AddMesh(b.Take());
    return m;
}

Model TreeOak()
{
    Model m("tree_oak");
    int bark = Bark(m), leaf = Paint(m, "leaves", 0x4a7a2e), leafDark = Paint(m, "leaves_dark", 0x3a6426);
    MeshBuilder b("tree_oak");
    b.Frustum(bark, glm::vec3(0), 0.42f, 0.26f, 3.2f, 7);
    // Both boughs start at 2.6 m, inside a trunk that ends at 3.2, and finish inside the dark side
    // lumps of the crown, which hides their ends. Points and radii pair up by index.
    for (float side : {-1.0f, 1.0f}) {
        const std::array<glm::vec3, 3> path{glm::vec3(0, 2.6f, 0), glm::vec3(side * 0.8f, 3.3f, 0.2f),
                                            glm::vec3(side * 1.4f, 3.9f, 0.3f)};
        const std::array<float, 3> radii{0.18f, 0.12f, 0.06f};
        b.Tube(bark, path, radii, 5);
    }
    b.Rock(leaf, glm::vec3(0, 4.6f, 0), glm::vec3(2.3f, 1.7f, 2.2f), 1, 0.14f, 3);
    b.Rock(leafDark, glm::vec3(1.5f, 4.0f, 0.4f), glm::vec3(1.3f, 1.1f, 1.3f), 1, 0.15f, 5);
    b.Rock(leafDark, glm::vec3(-1.4f, 4.1f, -0.5f), glm::vec3(1.4f, 1.1f, 1.3f), 1, 0.15f, 7);
    b.Rock(leaf, glm::vec3(0.2f, 5.6f, -0.3f), glm::vec3(1.4f, 1.0f, 1.3f), 1, 0.15f, 9);
    m.nodes[0].mesh = m.AddMesh(b.Take());
    return m;
}

// Each lump's vertical radius exceeds the height of its centre, 0.55 against 0.45 for the big one,
// so the bush sinks slightly below y = 0 instead of resting on a single point.
Model Bush()
{
    Model m("bush");
    int leaf = Paint(m, "leaves", 0x4a7a2e), leafDark = Paint(m, "leaves_dark", 0x36602a);
    MeshBuilder b("bush");
    b.Rock(leaf, glm::vec3(0, 0.45f, 0), glm::vec3(0.7f, 0.55f, 0.65f), 1, 0.18f, 13);
    b.Rock(leafDark, glm::vec3(0.55f, 0.35f, 0.2f), glm::vec3(0.45f, 0.4f, 0.45f), 1, 0.2f, 17);
    b.Rock(leafDark, glm::vec3(-0.5f, 0.3f, -0.15f), glm::vec3(0.45f, 0.35f, 0.4f), 1, 0.2f, 19);
    m.nodes[0].mesh = m.AddMesh(b.Take());
    return m;
}

Model RockSmall()
{
    Model m("rock_small");
    MeshBuilder b("rock_small");
    b.Rock(Paint(m, "rock", 0x8a857c), glm::vec3(0, 0.18f, 0), glm::vec3(0.35f, 0.25f, 0.3f), 1, 0.22f, 29);
    m.nodes[0].mesh = m.AddMesh(b.Take());
    return m;
}

Model RockLarge()
{
    Model m("rock_large");
    int rock = Paint(m, "rock", 0x8a857c), moss = Paint(m, "rock_moss", 0x6a7a50);
    MeshBuilder b("rock_large");
    // Reaches 0.25 m below the ground (0.8 - 1.05), which gives the rock a broad foot. The moss is
    // a second, smaller rock pushed into its side.
    b.Rock(rock, glm::vec3(0, 0.8f, 0), glm::vec3(1.4f, 1.05f, 1.2f), 1, 0.2f, 31);
    b.Rock(moss, glm::vec3(0.9f, 0.4f, 0.6f), glm::vec3(0.7f, 0.5f, 0.6f), 1, 0.22f, 37);
    m.nodes[0].mesh = m.AddMesh(b.Take());
    return m;
}

Model Boulder()
{
    // Nearly a sphere (radius 0.9 m) so that a sphere collider and its rolling look right.
    Model m("boulder");
    MeshBuilder b("boulder");
    // Centre height equals radius, so the origin lies at the foot and a collider must be raised by
    // 0.9 m to match.
    b.Rock(Paint(m, "rock", 0x948e82), glm::vec3(0, 0.9f, 0), glm::vec3(0.9f), 2, 0.05f, 41);
    m.nodes[0].mesh = m.AddMesh(b.Take());
    return m;
}

// The parts stack by height: footing 0 to 0.4 m, walls 0.4 to 3.4, roof from 3.4 up to a ridge at
// 5.8. A change to the wall height must be carried into the roof and the timbers.
Model House()
{
    Model m("house");
    int wall = Paint(m, "whitewash", 0xe6dcc4), timber = Paint(m, "timber", 0x4a3220), roof = Paint(m, "thatch", 0xb08a50),
        stone = Paint(m, "stone", 0x8a867c), glass = Paint(m, "window", 0x40566a), door = Paint(m, "door", 0x6a4426);
    MeshBuilder b("house");
    b.Box(stone, glm::vec3(0, 0.2f, 0), glm::vec3(6.2f, 0.4f, 5.2f));
    b.Box(wall, glm::vec3(0, 1.9f, 0), glm::vec3(6, 3.0f, 5));
    // Timbers stand slightly proud of the walls, reaching z = 2.52 against 2.5, and the cross
    // beams reach 2.53. Faces in one plane would flicker against each other.
    for (float x : {-2.95f, 0.0f, 2.95f})
        for (float z : {-2.45f, 2.45f}) b.Box(timber, glm::vec3(x, 1.9f, z), glm::vec3(0.18f, 3.0f, 0.14f));
    for (float z : {-2.46f, 2.46f}) b.Box(timber, glm::vec3(0, 2.2f, z), glm::vec3(6.0f, 0.16f, 0.14f));
    // Gable roof: a triangle across z, run along x.
    const std::array<glm::vec2, 3> gable{glm::vec2(-3.2f, 0), glm::vec2(3.2f, 0), glm::vec2(0, 2.4f)};
    // The profile is drawn in x and y, so a quarter turn about y lays its 6.4 m width across the 5
    // m depth of the house, leaving eaves of 0.7 m on each side. The turn applies first, then the
    // lift.
    b.Push(Translate(glm::vec3(0, 3.4f, 0)) * RotateDegrees(90, {0, 1, 0}));
    b.Extrude(roof, gable, 6.6f);
    b.Pop();
    const std::array<glm::vec2, 3> end{glm::vec2(-2.5f, 0), glm::vec2(2.5f, 0), glm::vec2(0, 1.9f)};
    b.Push(Translate(glm::vec3(0, 3.4f, 0)) * RotateDegrees(90, {0, 1, 0}));
    b.Extrude(wall, end, 6.0f);
    b.Pop();
    // Starts at 4.1 m, buried in the roof, and ends at 5.9, just over the ridge.
    b.Box(stone, glm::vec3(1.8f, 5.0f, -0.6f), glm::vec3(0.6f, 1.8f, 0.6f));   // chimney
    b.Box(door, glm::vec3(0.9f, 1.4f, 2.53f), glm::vec3(1.0f, 2.0f, 0.08f));
    for (float x : {-1.6f, 2.2f}) b.Box(glass, glm::vec3(x, 2.0f, 2.53f), glm::vec3(0.8f, 0.7f, 0.06f));
    b.Box(glass, glm::vec3(3.03f, 2.0f, 0), glm::vec3(0.06f, 0.7f, 0.8f));
    m.nodes[0].mesh = m.AddMesh(b.Take());
    return m;
}

Model Tent()
{
    // An orc war tent of stitched hides on crossed poles, a skull totem at the door.
    Model m("tent");
    int hide = Paint(m, "hide", 0x8a6a48), hideDark = Paint(m, "hide_dark", 0x5a4430), pole = Paint(m, "pole", 0x3a2a1a),
        bone = Paint(m, "bone", 0xe8e0c0), dark = Paint(m, "shadow", 0x1a1410), rag = Paint(m, "rag", 0x7a2a1a);
    MeshBuilder b("tent");
    b.Frustum(hide, glm::vec3(0), 2.4f, 0.25f, 3.3f, 6);
    // The hide has narrowed to about 1.81 m at this height, so the band's lower edge (1.78) is
    // tucked inside it, while its upper edge (1.72) stands some 0.13 m clear of the slope.
    b.Frustum(hideDark, glm::vec3(0, 0.9f, 0), 1.78f, 1.72f, 0.35f, 6);
    b.Triangle(dark, glm::vec3(-0.6f, 0.01f, 2.2f), glm::vec3(0.6f, 0.01f, 2.2f), glm::vec3(0, 1.9f, 1.2f));   // door flap
    for (int i = 0; i < 3; ++i) {
        // Read from right to left: tilt the pole, lift it to 3.0 m on the axis, then turn it about
        // the tent. The feet stay hidden below the tent's top at 3.3 m.
        b.Push(RotateDegrees(60.0f * float(i), {0, 1, 0}) * Translate(glm::vec3(0, 3.0f, 0)) * RotateDegrees(14, {1, 0, 0}));
        b.Frustum(pole, glm::vec3(0, 0, 0), 0.06f, 0.04f, 1.0f, 4);
        b.Pop();
    }
    // Pole, skull, eye slit and rag make up the totem and share x = 1.6, so they must be moved
    // together. The skull's underside, at 2.55 m, overlaps the pole's top at 2.6.
    b.Frustum(pole, glm::vec3(1.6f, 0, 2.4f), 0.06f, 0.05f, 2.6f, 4);
    b.Ellipsoid(bone, glm::vec3(1.6f, 2.75f, 2.4f), glm::vec3(0.17f, 0.2f, 0.19f), 6, 4);
    b.Box(dark, glm::vec3(1.6f, 2.78f, 2.58f), glm::vec3(0.16f, 0.05f, 0.02f));
    b.Box(rag, glm::vec3(1.6f, 2.2f, 2.44f), glm::vec3(0.4f, 0.6f, 0.03f));
    m.nodes[0].mesh = m.AddMesh(b.Take());
    return m;
}

Model Fence()
{
    // A 3 m run along x; segments join end to end.
    Model m("fence");
    int wood = Paint(m, "wood", 0x7a5a38), post = Paint(m, "wood_dark", 0x5a4028);
    MeshBuilder b("fence");
    for (float x : {-1.45f, 0.0f, 1.45f}) {
        b.Box(post, glm::vec3(x, 0.55f, 0), glm::vec3(0.14f, 1.1f, 0.14f));
        // A four-sided cap turned by an eighth of a circle, so its corners meet the post's: the
        // radius of 0.1 matches the post's half diagonal, 0.07 times the root of 2.
        b.Frustum(post, glm::vec3(x, 1.1f, 0), 0.1f, 0.0f, 0.12f, 4, 1.0f, 0.785f);
    }
    // Rails are exactly 3 m, the spacing of the segments, and bite 5 mm into the front of the
    // posts.
    for (float y : {0.45f, 0.85f}) b.Box(wood, glm::vec3(0, y, 0.09f), glm::vec3(3.0f, 0.12f, 0.05f));
    m.nodes[0].mesh = m.AddMesh(b.Take());
    return m;
}

Model DamLog()
{
    Model m("dam_log");
    int bark = Bark(m), end = Paint(m, "log_end", 0xc09a68);
    MeshBuilder b("dam_log");
    // The log is modelled upright and centred, then laid down, so its axis passes through the
    // origin and its underside lies below y = 0.
    b.Push(RotateDegrees(-90, {0, 0, 1}));   // along x, 4 m
    b.Frustum(bark, glm::vec3(0, -2.0f, 0), 0.28f, 0.26f, 4.0f, 7);
    // The end discs stick out 1 cm past the bark and are narrower than it, which leaves a rim of
    // bark showing.
    b.Frustum(end, glm::vec3(0, 1.99f, 0), 0.24f, 0.24f, 0.02f, 7);
    b.Frustum(end, glm::vec3(0, -2.01f, 0), 0.24f, 0.24f, 0.02f, 7);
    b.Pop();
    m.nodes[0].mesh = m.AddMesh(b.Take());
    return m;
}

Model DamStone()
{
    Model m("dam_stone");
    MeshBuilder b("dam_stone");
    b.Rock(Paint(m, "rock", 0x848078), glm::vec3(0, 0.55f, 0), glm::vec3(0.7f, 0.55f, 0.6f), 1, 0.15f, 43);
    m.nodes[0].mesh = m.AddMesh(b.Take());
    return m;
}

Model Dam()
{
    // About 12 m across the stream (x), 2.4 m high: a footing of boulders, logs stacked behind
    // them between posts. Every piece is a node of its own.
    Model m("dam");
    int rock = Paint(m, "rock", 0x848078), bark = Bark(m), end = Paint(m, "log_end", 0xc09a68);
    for (int i = 0; i < 8; ++i) {
        // The node carries the place and the mesh is built round the node's own origin, so a piece
        // can be moved or turned without the rest.
        int node = m.AddNode("dam_stone_" + std::to_string(i), 0, glm::vec3(-5.25f + 1.5f * float(i), 0, 0.9f));
        MeshBuilder b("dam_stone_" + std::to_string(i));
        // Cycles through 0.62, 0.82 and 0.72 for a row that looks uneven yet is the same on each
        // run. The centre is raised by the vertical radius, which puts the foot at the node.
        float size = 0.62f + 0.1f * float((i * 5) % 3);
        b.Rock(rock, glm::vec3(0, size * 0.85f, 0), glm::vec3(size, size * 0.85f, size * 0.9f), 1, 0.16f, 50u + std::uint32_t(i));
        m.nodes[node].mesh = m.AddMesh(b.Take());
    }
    for (int i = 0; i < 4; ++i) {
        // Logs rise by 0.55 m, just under twice the thick end's radius of 0.28, so they lie tight.
        // Odd ones shift 0.2 m along x to stagger the ends.
        int node = m.AddNode("dam_log_" + std::to_string(i), 0, glm::vec3(0.2f * float(i % 2), 0.3f + 0.55f * float(i), -0.2f));
        MeshBuilder b("dam_log_" + std::to_string(i));
        b.Push(RotateDegrees(-90, {0, 0, 1}));
        b.Frustum(bark, glm::vec3(0, -6.0f, 0), 0.28f, 0.26f, 12.0f, 7);
        b.Frustum(end, glm::vec3(0, 5.99f, 0), 0.24f, 0.24f, 0.02f, 7);
        b.Frustum(end, glm::vec3(0, -6.01f, 0), 0.24f, 0.24f, 0.02f, 7);
        b.Pop();
        m.nodes[node].mesh = m.AddMesh(b.Take());
    }
    for (int i = 0; i < 5; ++i) {
        int node = m.AddNode("dam_post_" + std::to_string(i), 0, glm::vec3(-5.6f + 2.8f * float(i), 0, -0.6f));
        MeshBuilder b("dam_post_" + std::to_string(i));
        b.Frustum(bark, glm::vec3(0), 0.2f, 0.17f, 2.7f, 6);
        b.Frustum(end, glm::vec3(0, 2.7f, 0), 0.17f, 0.0f, 0.2f, 6);
        m.nodes[node].mesh = m.AddMesh(b.Take());
    }
    return m;
}

}  // namespace gw::gen
