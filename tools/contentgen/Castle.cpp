// The castle: wall segments, the gatehouse, towers and the keep, in dressed grey stone with blue
// roofs. The enemy side is +z.
#include "contentgen/MeshBuilder.h"
#include "contentgen/Palette.h"
#include "contentgen/Props.h"

#include <cmath>

namespace gw::gen {

namespace {

// Holds the material indices Paint returned for one model; they mean nothing in another, so each
// builder below makes its own set.
struct Stone {
    int face, dark, trim, roof, wood, iron, slit, cloth, gold;
};

Stone StonePaints(Model& m)
{
    // The values fill Stone by position, so this order must follow its fields: "shadow" lands in
    // slit and "banner" in cloth.
    return {Paint(m, "stone", 0x9a968c),        Paint(m, "stone_dark", 0x726e66), Paint(m, "stone_trim", 0xb4b0a4),
            Paint(m, "roof", 0x2e4e8a),         Paint(m, "wood", 0x6a4a2a),       Paint(m, "iron", 0x3a3a3e, 0.6f, 0.5f),
            Paint(m, "shadow", 0x1a1816),       Paint(m, "banner", 0x2b56b0),     Paint(m, "gold", 0xe0b64a, 0.4f, 0.5f)};
}

// Merlons along x from x0 to x1 on a parapet whose top is at y, centred at z.
void Merlons(MeshBuilder& b, int mat, float x0, float x1, float y, float z, float depth, float height)
{
    const float width = 0.8f, pitch = 1.4f;
    // One merlon and one gap take 1.4, but the last merlon needs no gap, hence the added pitch
    // minus width. From -5 to 5 that is 10.6 / 1.4, rounded down to 7 merlons covering 9.2.
    int count = std::max(1, int(std::floor((x1 - x0 + pitch - width) / pitch)));
    float used = float(count - 1) * pitch + width;
    // The slack is split between both ends: from -5 to 5 the merlon centres run from -4.2 to 4.2.
    // A span shorter than 0.8 still gets one merlon, centred and overhanging.
    float start = x0 + (x1 - x0 - used) * 0.5f + width * 0.5f;
    for (int i = 0; i < count; ++i)
        b.Box(mat, glm::vec3(start + pitch * float(i), y + height * 0.5f, z), glm::vec3(width, height, depth));
}

// Each merlon is built on the +z side, centred at the radius, then turned about y; a count of 8
// puts one every 45 degrees.
void RingOfMerlons(MeshBuilder& b, int mat, float radius, float y, int count, float height)
{
    for (int i = 0; i < count; ++i) {
        b.Push(RotateDegrees(360.0f * float(i) / float(count), {0, 1, 0}));
        b.Box(mat, glm::vec3(0, y + height * 0.5f, radius), glm::vec3(0.8f, height, 0.45f));
        b.Pop();
    }
}

// Scrambles x with unsigned arithmetic, which wraps, so the same seed gives the same blocks on
// every run.
std::uint32_t Hash(std::uint32_t x)
{
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    return x ^ (x >> 16);
}

// A few proud blocks in a second shade break up a flat face (the front, at z).
void Masonry(MeshBuilder& b, int mat, float x0, float x1, float y0, float y1, float z, std::uint32_t seed, int count)
{
    for (int i = 0; i < count; ++i) {
        std::uint32_t h = Hash(seed * 977u + std::uint32_t(i));
        // Bits 0 to 9 and 10 to 19 place the block and bits 20 to 23 set its width, from 0.7 to
        // 1.2, so the choices use separate bits.
        float u = float(h & 1023) / 1023.0f, v = float((h >> 10) & 1023) / 1023.0f;
        float w = 0.7f + 0.5f * float((h >> 20) & 15) / 15.0f;
        // The centre keeps 0.3 from top and bottom, more than half the block's height of 0.38. The
        // face must be over 1.0 wide and 0.6 high, or these ranges run backwards.
        b.Box(mat, glm::vec3(x0 + 0.5f + (x1 - x0 - 1.0f) * u, y0 + 0.3f + (y1 - y0 - 0.6f) * v, z),
              glm::vec3(w, 0.38f, 0.08f));
    }
}

}  // namespace

Model CastleWall()
{
    Model m("castle_wall");
    Stone s = StonePaints(m);
    MeshBuilder b("castle_wall");
    const float walk = 4.9f;
    b.Box(s.dark, glm::vec3(0, 0.3f, 0.1f), glm::vec3(10, 0.6f, 3.4f));
    // The front leans back from z 1.6 at the foot to 1.5 at the walkway. The slits' outer face at
    // 1.54 just clears the wall, about 1.52 at their middle.
    b.TaperedBox(s.face, glm::vec3(0, 0.6f, 0), {10, 3.2f}, {10, 3.0f}, walk - 0.6f);
    b.Box(s.trim, glm::vec3(0, 3.0f, 0.0f), glm::vec3(10, 0.22f, 3.24f));
    b.Box(s.face, glm::vec3(0, walk + 0.25f, 1.3f), glm::vec3(10, 0.5f, 0.4f));     // front parapet
    Merlons(b, s.face, -5, 5, walk + 0.5f, 1.3f, 0.4f, 0.8f);
    b.Box(s.face, glm::vec3(0, walk + 0.25f, -1.32f), glm::vec3(10, 0.5f, 0.36f));  // back parapet
    for (float x : {-3.0f, 0.0f, 3.0f}) b.Box(s.slit, glm::vec3(x, 3.9f, 1.52f), glm::vec3(0.18f, 0.9f, 0.04f));
    Masonry(b, s.dark, -5, 5, 0.6f, walk, 1.56f, 1, 10);
    m.nodes[0].mesh = m.AddMesh(b.Take());
    m.AddNode("walk_top", 0, glm::vec3(0, walk, 0));
    return m;
}

Model CastleGate()
{
    Model m("castle_gate");
    Stone s = StonePaints(m);
    MeshBuilder b("castle_gate");
    const float top = 7.0f, open = 1.8f, openHeight = 4.4f;
    b.Box(s.dark, glm::vec3(0, 0.3f, 0), glm::vec3(8.4f, 0.6f, 4.4f));
    b.Box(s.face, glm::vec3(-(4 + open) / 2, top / 2, 0), glm::vec3(4 - open, top, 4));
    b.Box(s.face, glm::vec3((4 + open) / 2, top / 2, 0), glm::vec3(4 - open, top, 4));
    b.Box(s.face, glm::vec3(0, (top + openHeight) / 2, 0), glm::vec3(2 * open, top - openHeight, 4));
    // A solid block, not a hole: its front stops at z 1.5, behind the doors at 1.7, so opened
    // doors show darkness.
    b.Box(s.slit, glm::vec3(0, openHeight / 2, -0.2f), glm::vec3(2 * open, openHeight, 3.4f));   // the dark passage
    // Arch stones round the opening on the front face.
    for (int i = 0; i <= 6; ++i) {
        // Seven stones, 30 degrees apart, follow half an ellipse around y 3.5, reaching 2.0 to
        // each side and 1.0 up. Turning by a - 90 lays the crown stone level and stands the end
        // ones upright.
        float a = 3.14159265f * float(i) / 6.0f;
        glm::vec3 at(std::cos(a) * (open + 0.2f), openHeight - 0.9f + std::sin(a) * 1.0f, 2.05f);
        b.Push(Translate(at) * RotateDegrees(glm::degrees(a) - 90, {0, 0, 1}));
        b.Box(s.trim, glm::vec3(0), glm::vec3(0.5f, 0.45f, 0.14f));
        b.Pop();
    }
    Merlons(b, s.face, -4, 4, top, 1.8f, 0.4f, 0.9f);
    Merlons(b, s.face, -4, 4, top, -1.8f, 0.4f, 0.6f);
    // Two round turrets stand proud of the front corners, capped with blue cones; with them the
    // gatehouse is 8.6 m wide.
    for (float x : {-3.3f, 3.3f}) {
        b.Frustum(s.face, glm::vec3(x, 0, 2.2f), 1.05f, 0.95f, 8.4f, 10);
        b.Frustum(s.trim, glm::vec3(x, 8.2f, 2.2f), 0.98f, 1.15f, 0.35f, 10);
        b.Frustum(s.roof, glm::vec3(x, 8.55f, 2.2f), 1.2f, 0.0f, 2.2f, 10);
        b.Box(s.slit, glm::vec3(x, 5.2f, 3.2f), glm::vec3(0.16f, 0.9f, 0.06f));
    }
    // A blue banner with a gold device above the arch.
    b.Box(s.cloth, glm::vec3(0, 6.0f, 2.04f), glm::vec3(1.2f, 1.6f, 0.05f));
    b.Box(s.gold, glm::vec3(0, 6.15f, 2.08f), glm::vec3(0.5f, 0.5f, 0.03f));
    m.nodes[0].mesh = m.AddMesh(b.Take());

    // Doors hinge at the sides of the opening (turn them about y to open).
    for (int side = 0; side < 2; ++side) {
        float sx = side == 0 ? -1.0f : 1.0f;
        // The node sits on the hinge line and the leaf is built from there towards the middle, so
        // turning the node swings the door about its edge. The left hinge is at x -1.8, its leaf's
        // centre at -0.9.
        int door = m.AddNode(side == 0 ? "door_l" : "door_r", 0, glm::vec3(sx * open, 0, 1.7f));
        MeshBuilder d(side == 0 ? "door_l" : "door_r");
        d.Box(s.wood, glm::vec3(-sx * open / 2, openHeight / 2, 0), glm::vec3(open - 0.04f, openHeight, 0.16f));
        for (float y : {0.8f, 2.2f, 3.6f})
            d.Box(s.iron, glm::vec3(-sx * open / 2, y, 0.09f), glm::vec3(open - 0.1f, 0.14f, 0.03f));
        d.Box(s.iron, glm::vec3(-sx * (open - 0.25f), 2.0f, 0.1f), glm::vec3(0.08f, 0.3f, 0.06f));   // ring
        m.nodes[door].mesh = m.AddMesh(d.Take());
    }
    m.AddNode("walk_top", 0, glm::vec3(0, top, 0));
    return m;
}

Model Tower()
{
    Model m("tower");
    Stone s = StonePaints(m);
    MeshBuilder b("tower");
    const float floor = 9.2f;
    b.Frustum(s.dark, glm::vec3(0, 0, 0), 2.95f, 2.85f, 0.6f, 12);
    b.Frustum(s.face, glm::vec3(0, 0.6f, 0), 2.6f, 2.3f, 8.0f, 12);
    b.Frustum(s.trim, glm::vec3(0, 4.5f, 0), 2.47f, 2.45f, 0.2f, 12);
    b.Frustum(s.face, glm::vec3(0, 8.6f, 0), 2.3f, 2.85f, floor - 8.6f, 12);   // corbelled platform
    b.Frustum(s.face, glm::vec3(0, floor, 0), 2.8f, 2.8f, 0.4f, 12);            // low ring wall
    RingOfMerlons(b, s.face, 2.58f, floor + 0.4f, 8, 0.7f);
    for (int i = 0; i < 4; ++i) {   // arrow slits up the shaft
        b.Push(RotateDegrees(90.0f * float(i) + 45.0f, {0, 1, 0}));
        // The slits alternate between y 3.0 and 4.4 and sit on the diagonals, clear of the door at
        // -z.
        b.Box(s.slit, glm::vec3(0, 3.0f + 1.4f * float(i % 2), 2.48f), glm::vec3(0.18f, 0.9f, 0.06f));
        b.Pop();
    }
    b.Box(s.wood, glm::vec3(0, 1.2f, -2.55f), glm::vec3(1.1f, 2.0f, 0.12f));   // door, castle side
    m.nodes[0].mesh = m.AddMesh(b.Take());
    m.AddNode("archer_spot", 0, glm::vec3(0, floor + 0.4f, 0));
    return m;
}

Model Keep()
{
    Model m("keep");
    Stone s = StonePaints(m);
    MeshBuilder b("keep");
    b.Box(s.dark, glm::vec3(0, 0.4f, 0), glm::vec3(10.6f, 0.8f, 10.6f));
    b.Box(s.face, glm::vec3(0, 6.4f, 0), glm::vec3(10, 11.2f, 10));
    b.Box(s.trim, glm::vec3(0, 8.0f, 0), glm::vec3(10.2f, 0.25f, 10.2f));
    for (float z : {-4.8f, 4.8f}) Merlons(b, s.face, -5, 5, 12.0f, z, 0.4f, 0.8f);
    for (float x : {-4.8f, 4.8f}) {
        // The turn applies first, so a row built along x lies along z before it moves out to the
        // side wall. It stops at 4.6, where the front and back rows begin.
        b.Push(Translate(glm::vec3(x, 0, 0)) * RotateDegrees(90, {0, 1, 0}));
        Merlons(b, s.face, -4.6f, 4.6f, 12.0f, 0, 0.4f, 0.8f);
        b.Pop();
    }
    // With its sides parallel to the walls, a square of corner radius 6.2 reaches only about 4.38
    // from the centre, inside the merlons at 4.6. Corners pointing along the axes would pass the
    // walls at 5.
    b.Push(RotateDegrees(45, {0, 1, 0}));
    b.Frustum(s.roof, glm::vec3(0, 12.0f, 0), 6.2f, 0.0f, 4.5f, 4);   // pyramid roof
    b.Pop();
    for (float x : {-5.0f, 5.0f})
        for (float z : {-5.0f, 5.0f}) {
            b.Frustum(s.face, glm::vec3(x, 0, z), 1.5f, 1.35f, 14.0f, 10);
            b.Frustum(s.roof, glm::vec3(x, 14.0f, z), 1.7f, 0.0f, 3.0f, 10);
        }
    for (float x : {-2.5f, 0.0f, 2.5f}) b.Box(s.slit, glm::vec3(x, 9.5f, 5.02f), glm::vec3(0.5f, 1.2f, 0.06f));
    b.Box(s.wood, glm::vec3(0, 1.6f, 5.03f), glm::vec3(2.0f, 2.8f, 0.1f));
    b.Box(s.cloth, glm::vec3(0, 5.5f, 5.04f), glm::vec3(1.6f, 2.6f, 0.05f));
    b.Box(s.gold, glm::vec3(0, 5.8f, 5.08f), glm::vec3(0.7f, 0.7f, 0.03f));
    m.nodes[0].mesh = m.AddMesh(b.Take());
    return m;
}

}  // namespace gw::gen
