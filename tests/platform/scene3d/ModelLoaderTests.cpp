#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/animation/Animation.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/scene3d/FigureStandIn.h"
#include "platform/scene3d/MeshRenderer.h"
#include "platform/scene3d/ModelLoader.h"
#include "support/ScratchFolder.h"

namespace gw {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

fs::path TestFolder() { return gw::test::ScratchFolder(); }

// Binary mode keeps line-end bytes as they are. The temporary stream closes at the end of the
// statement, so the file is complete before a loader opens it.
void WriteFile(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Packs three bytes into 24 bits and writes them as four digits of 6 bits; bytes missing at the
// end count as zero and their digits become '='. The single byte 0xFF gives digits 63 and 48 and
// two pads: "/w==".
std::string Base64(const std::string& bytes)
{
    static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        // The cast to uint8_t comes first, because a char of 0x80 or more may be negative and
        // would otherwise spill ones into the higher bits.
        std::uint32_t n = std::uint32_t(std::uint8_t(bytes[i])) << 16;
        if (i + 1 < bytes.size()) n |= std::uint32_t(std::uint8_t(bytes[i + 1])) << 8;
        if (i + 2 < bytes.size()) n |= std::uint8_t(bytes[i + 2]);
        out += digits[(n >> 18) & 63];
        out += digits[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? digits[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? digits[n & 63] : '=';
    }
    return out;
}

// The binary buffer of the fixture and the accessors into it, appended as they are built.
struct BufferBuilder {
    std::string bytes;
    json views = json::array();
    json accessors = json::array();

    // Adds one view and one accessor for the data and returns the accessor's index. The buffer is
    // padded first so that the data starts on a multiple of 4, which suits the floats as well as
    // the shorter types.
    int Add(const void* data, std::size_t size, int componentType, const char* type, std::size_t count)
    {
        while (bytes.size() % 4 != 0) bytes.push_back('\0');
        // The offset is the buffer's size before the data is appended, so the view has to be
        // recorded ahead of the append.
        views.push_back({{"buffer", 0}, {"byteOffset", bytes.size()}, {"byteLength", size}});
        bytes.append(static_cast<const char*>(data), size);
        accessors.push_back({{"bufferView", views.size() - 1}, {"componentType", componentType}, {"type", type},
                             {"count", count}});
        return static_cast<int>(accessors.size() - 1);
    }
    // Here count means elements, not floats: 24 floats of width 3 make 8 vectors. The width must
    // agree with the type's name.
    int Floats(const std::vector<float>& values, const char* type, int width)
    {
        return Add(values.data(), values.size() * sizeof(float), 5126, type, values.size() / static_cast<std::size_t>(width));
    }
};

// Two nodes, Body with its child Arm, both showing a mesh of two primitives: a box x 0..1, y 0..2,
// z 0..3 without normals in a red material, and the same box with normals and vertex colours;
// two animations: "Idle" (a loop of 1 s turning Arm 90 degrees about the file's +y) and "Attack"
// (once, 0.5 s, moving Arm from (0, 0, 0) to (2, 0, 4) in the file's axes).
struct Fixture {
    // The document gives the buffer's length but no uri; WriteFixture adds one for the forms that
    // need it.
    json document;
    std::string bin;
};

Fixture MakeFixture()
{
    BufferBuilder b;
    std::vector<float> corners;
    // The bits of i choose the corner: bit 0 for x, bit 1 for y, bit 2 for z. Corner 5 is (1, 0,
    // 3) and corner 6 is (0, 2, 3); the index lists in these tests are written in these numbers.
    for (int i = 0; i < 8; ++i) {
        corners.push_back(i & 1 ? 1.0f : 0.0f);
        corners.push_back(i & 2 ? 2.0f : 0.0f);
        corners.push_back(i & 4 ? 3.0f : 0.0f);
    }
    // Counter-clockwise seen from outside, as glTF wants.
    const std::vector<std::uint16_t> box = {0, 2, 3, 0, 3, 1, 4, 5, 7, 4, 7, 6, 0, 1, 5, 0, 5, 4,
                                            2, 6, 7, 2, 7, 3, 0, 4, 6, 0, 6, 2, 1, 3, 7, 1, 7, 5};
    // The first accessor added, so it has index 0; the tests that spoil accessor 0 count on that.
    const int position = b.Floats(corners, "VEC3", 3);
    b.accessors[static_cast<std::size_t>(position)]["min"] = {0, 0, 0};
    b.accessors[static_cast<std::size_t>(position)]["max"] = {1, 2, 3};
    const int indices = b.Add(box.data(), box.size() * 2, 5123, "SCALAR", box.size());
    // The second primitive is the same box with normals pointing away from its centre and
    // blue vertex colours as normalised bytes.
    std::vector<float> normals;
    for (std::size_t i = 0; i < corners.size(); i += 3) {
        // The box's centre is (0.5, 1, 1.5), so no corner coincides with it and the vector can be
        // normalised.
        const Vector3 n = Vector3(corners[i] - 0.5f, corners[i + 1] - 1.0f, corners[i + 2] - 1.5f).Normalized();
        normals.insert(normals.end(), {n.x, n.y, n.z});
    }
    const int normal = b.Floats(normals, "VEC3", 3);
    const std::vector<std::uint8_t> blue = {0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255,
                                            0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255};
    const int color = b.Add(blue.data(), blue.size(), 5121, "VEC4", 8);
    // Marked as normalised, the byte 255 reads as 1, so the colour comes out as (0, 0, 1, 1).
    b.accessors[static_cast<std::size_t>(color)]["normalized"] = true;
    const int idleTimes = b.Floats({0, 1}, "SCALAR", 1);
    const float s = std::sqrt(0.5f);
    // Quaternions in the order x, y, z, w: first no turn, then 90 degrees about y, whose half
    // angle of 45 degrees has sine and cosine both equal to s.
    const int idleTurn = b.Floats({0, 0, 0, 1, 0, s, 0, s}, "VEC4", 4);
    const int attackTimes = b.Floats({0, 0.5f}, "SCALAR", 1);
    const int attackMove = b.Floats({0, 0, 0, 2, 0, 4}, "VEC3", 3);

    Fixture f;
    f.bin = b.bytes;
    // In the json library's initializer lists, a list made up of pairs that begin with a string
    // becomes an object and other lists become arrays. That is why a lone scene or mesh needs one
    // more pair of braces: without them the array of one would turn into the object itself.
    f.document = {
        {"asset", {{"version", "2.0"}}},
        {"scene", 0},
        {"scenes", {{{"nodes", {0}}}}},
        {"nodes",
         {{{"name", "Body"}, {"mesh", 0}, {"children", {1}}},
          {{"name", "Arm"}, {"mesh", 0}, {"translation", {1, 0, 0}}}}},
        {"meshes",
         {{{"name", "Box"},
           {"primitives",
            {{{"attributes", {{"POSITION", position}}}, {"indices", indices}, {"material", 0}},
             {{"attributes", {{"POSITION", position}, {"NORMAL", normal}, {"COLOR_0", color}}},
              {"indices", indices}}}}}}},
        {"materials",
         {{{"name", "Red"},
           {"pbrMetallicRoughness", {{"baseColorFactor", {1, 0, 0, 1}}}},
           {"emissiveFactor", {0, 0.5, 0}},
           {"extras", {{"flatShaded", true}}}}}},
        {"animations",
         {{{"name", "Idle"},
           {"extras", {{"loop", true}}},
           {"samplers", {{{"input", idleTimes}, {"output", idleTurn}}}},
           {"channels", {{{"sampler", 0}, {"target", {{"node", 1}, {"path", "rotation"}}}}}}},
          {{"name", "Attack"},
           {"samplers", {{{"input", attackTimes}, {"output", attackMove}, {"interpolation", "LINEAR"}}}},
           {"channels", {{{"sampler", 0}, {"target", {{"node", 1}, {"path", "translation"}}}}}}}}},
        {"bufferViews", b.views},
        {"accessors", b.accessors},
        {"buffers", {{{"byteLength", b.bytes.size()}}}},
    };
    return f;
}

// Builds the binary form: a 12-byte header, then a JSON chunk and a BIN chunk, each behind 8 bytes
// of length and type. Chunks are padded to a multiple of 4, the text with spaces so that it still
// parses, and the lengths count the padding. Text of 10 bytes and a buffer of 5 give 12 + 8 + 12 +
// 8 + 8 = 48 bytes.
std::string Glb(json document, const std::string& bin)
{
    std::string text = document.dump();
    while (text.size() % 4 != 0) text.push_back(' ');
    std::string padded = bin;
    while (padded.size() % 4 != 0) padded.push_back('\0');
    std::string out;
    auto u32 = [&out](std::uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); };
    out += "glTF";
    u32(2);
    u32(static_cast<std::uint32_t>(12 + 8 + text.size() + 8 + padded.size()));
    u32(static_cast<std::uint32_t>(text.size()));
    u32(0x4E4F534A);   // JSON
    out += text;
    u32(static_cast<std::uint32_t>(padded.size()));
    u32(0x004E4942);   // BIN
    out += padded;
    return out;
}

enum class Form { Embedded, ExternalBin, Binary };

// Takes the fixture by value, so the uri written here does not reach the caller's document. The
// files are called knight because the model takes its name from the file. Two forms share
// knight.gltf, so a later write replaces the earlier one and a model has to be loaded before the
// next is written.
fs::path WriteFixture(const fs::path& folder, Form form, Fixture f)
{
    switch (form) {
    case Form::Embedded:
        f.document["buffers"][0]["uri"] = "data:application/octet-stream;base64," + Base64(f.bin);
        WriteFile(folder / "knight.gltf", f.document.dump());
        return folder / "knight.gltf";
    case Form::ExternalBin:
        f.document["buffers"][0]["uri"] = "knight.bin";
        WriteFile(folder / "knight.bin", f.bin);
        WriteFile(folder / "knight.gltf", f.document.dump());
        return folder / "knight.gltf";
    case Form::Binary:
        // No uri is set: a glTF buffer without one refers to the BIN chunk of its own file.
        WriteFile(folder / "knight.glb", Glb(f.document, f.bin));
        return folder / "knight.glb";
    }
    return {};
}

// Appends 16-bit indices to the fixture's buffer; returns their accessor.
int AddIndices(Fixture& f, const std::vector<std::uint16_t>& indices)
{
    while (f.bin.size() % 4 != 0) f.bin.push_back('\0');
    const std::size_t bytes = indices.size() * sizeof(std::uint16_t);
    // Like BufferBuilder::Add, this takes the offset after the padding and before the append.
    f.document["bufferViews"].push_back({{"buffer", 0}, {"byteOffset", f.bin.size()}, {"byteLength", bytes}});
    f.bin.append(reinterpret_cast<const char*>(indices.data()), bytes);
    // The declared length has to grow with the bytes, or the new view would lie past the buffer's
    // end.
    f.document["buffers"][0]["byteLength"] = f.bin.size();
    f.document["accessors"].push_back({{"bufferView", f.document["bufferViews"].size() - 1},
                                       {"componentType", 5123}, {"type", "SCALAR"}, {"count", indices.size()}});
    return static_cast<int>(f.document["accessors"].size() - 1);
}

// The fixture's box mesh with a third primitive in a green material, and a stand-in (mesh 1,
// named by the box's extras) that lists its parts in another order and has none in green: first
// the file's z = 3 face (two triangles) without a material, then one triangle of the z = 0 face
// in red.
Fixture MakeStandInFixture()
{
    Fixture f = MakeFixture();
    json& box = f.document["meshes"][0];
    // Copies, not references: adding to the primitives below may move the array that these values
    // are read from.
    const json positions = box["primitives"][0]["attributes"];
    const json boxIndices = box["primitives"][0]["indices"];
    f.document["materials"].push_back(
        {{"name", "Green"}, {"pbrMetallicRoughness", {{"baseColorFactor", {0, 1, 0, 1}}}}});
    box["primitives"].push_back({{"attributes", positions}, {"indices", boxIndices}, {"material", 1}});
    box["extras"] = {{"coarse", 1}};
    // Corners 4 to 7 have bit 2 set and so lie at z = 3; corners 0, 2 and 3 of the other list lie
    // at z = 0.
    const int back = AddIndices(f, {4, 5, 7, 4, 7, 6});
    const int front = AddIndices(f, {0, 2, 3});
    // This may move the array of meshes and leave the reference box dangling, so the changes to
    // the box have to come before it.
    f.document["meshes"].push_back({{"name", "Box_coarse"},
                                    {"primitives",
                                     {{{"attributes", positions}, {"indices", back}},
                                      {{"attributes", positions}, {"indices", front}, {"material", 0}}}}});
    return f;
}

void ExpectNear(Vector3 actual, Vector3 expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

TEST(ModelLoader, LoadsNodesClipsAndPosesFromEachFileForm)
{
    const fs::path folder = TestFolder();
    struct Case { const char* name; Form form; };
    const Case cases[] = {
        {".gltf with an embedded buffer", Form::Embedded},
        {".gltf with a .bin beside it", Form::ExternalBin},
        {".glb", Form::Binary},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        const auto model = ModelLoader::Load(WriteFixture(folder, c.form, MakeFixture()).string(), error);
        ASSERT_TRUE(model) << error;
        EXPECT_EQ(model->name, "knight");
        ASSERT_EQ(model->clips.size(), 2u);
        EXPECT_EQ(model->clips[0]->name, "Idle");
        EXPECT_FLOAT_EQ(model->clips[0]->length, 1.0f);
        EXPECT_TRUE(model->clips[0]->IsLooping());
        EXPECT_EQ(model->clips[1]->name, "Attack");
        EXPECT_FLOAT_EQ(model->clips[1]->length, 0.5f);
        EXPECT_FALSE(model->clips[1]->IsLooping());

        // Declared before the scene, which keeps a pointer to it, and so destroyed after it. It is
        // registered before Instantiate creates the model's Animation component.
        AnimationSystem animation;
        Scene scene;
        scene.services.Set<AnimationSystem>(&animation);
        Engine engine(scene);
        engine.AddSystem(animation);
        GameObject& root = ModelLoader::Instantiate(*model, scene);
        GameObject* arm = root.FindChild("Body/Arm");
        ASSERT_NE(arm, nullptr);
        ExpectNear(arm->transform().LocalPosition(), {-1, 0, 0});   // the file's +x is our left
        auto* player = root.GetComponent<Animation>();
        ASSERT_NE(player, nullptr);
        ASSERT_EQ(player->ClipCount(), 2u);
        EXPECT_EQ(player->Clips()[0]->name, "Idle");

        player->Play("Attack");
        engine.Frame(0.25);
        // Half of the 0.5 s clip gives (1, 0, 2) in the file's axes, and x is mirrored. The
        // animated position replaces the node's own offset of (1, 0, 0); if it were added, x would
        // be -2.
        ExpectNear(arm->transform().LocalPosition(), {-1, 0, 2});   // halfway to the file's (2, 0, 4)

        // Half of a turn that brings the file's front towards its +x, our left.
        player->Play("Idle");
        // Two frames of 0.25 s reach the middle of the 1 s clip, which is 45 of its 90 degrees.
        engine.Frame(0.25);
        engine.Frame(0.25);
        const Vector3 facing = arm->transform().LocalRotation() * Vector3::Forward();
        ExpectNear(facing, {-std::sqrt(0.5f), 0, std::sqrt(0.5f)});
    }
}

TEST(ModelLoader, MeshesKeepOutwardFacesMaterialsAndWorldBounds)
{
    const fs::path folder = TestFolder();
    std::string error;
    const auto model = ModelLoader::Load(WriteFixture(folder, Form::Embedded, MakeFixture()).string(), error);
    ASSERT_TRUE(model) << error;
    ASSERT_EQ(model->meshes.size(), 1u);   // both nodes share the one mesh
    const Mesh& mesh = *model->meshes[0].mesh;
    // The first primitive had no normals: flat, one vertex per triangle corner. The second keeps
    // its 8 shared vertices.
    ASSERT_EQ(mesh.positions.size(), 36u + 8u);
    ASSERT_EQ(mesh.normals.size(), mesh.positions.size());
    ASSERT_EQ(mesh.colors.size(), mesh.positions.size());
    ASSERT_EQ(mesh.subMeshes.size(), 2u);
    EXPECT_EQ(mesh.subMeshes[1].firstIndex, 36u);
    EXPECT_EQ(mesh.subMeshes[1].indexCount, 36u);
    // The file's x from 0 to 1 becomes -1 to 0 by mirroring; y and z stay as they are.
    ExpectNear(mesh.bounds.min, {-1, 0, 0});
    ExpectNear(mesh.bounds.max, {0, 2, 3});

    // Winding: Cross(b - a, c - a) points out of the box, in both primitives; so do flat normals.
    const Vector3 centre = mesh.bounds.Center();
    // The box is convex, so the way from its centre to a triangle's middle leans to the outer side
    // of that face, and a positive dot product means facing out. Mirroring one axis flips the
    // winding, so triangles copied in the file's order would fail here.
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
        const Vector3 a = mesh.positions[mesh.indices[i]], b = mesh.positions[mesh.indices[i + 1]],
                      c = mesh.positions[mesh.indices[i + 2]];
        const Vector3 outward = (a + b + c) / 3 - centre;
        EXPECT_GT(Vector3::Dot(Vector3::Cross(b - a, c - a), outward), 0) << "triangle " << i / 3;
        // The first 36 indices belong to the flat primitive. The other one has normals that lean
        // to the corners, which the loop below compares exactly.
        if (i < 36) {
            EXPECT_GT(Vector3::Dot(mesh.normals[mesh.indices[i]], outward), 0) << "triangle " << i / 3;
        }
    }
    // The file's normals are mirrored with the positions.
    for (std::size_t v = 36; v < mesh.positions.size(); ++v) {
        // Mirroring moves the centre along with the corners, so the fixture's rule, from the
        // centre to the corner, still gives the expected normal.
        ExpectNear(mesh.normals[v], (mesh.positions[v] - centre).Normalized());
    }
    EXPECT_EQ(mesh.colors[0], (Color{1, 1, 1, 1}));    // no colours in the first primitive: white
    EXPECT_EQ(mesh.colors[36], (Color{0, 0, 1, 1}));

    ASSERT_EQ(model->meshes[0].materials.size(), 2u);
    const Material& material = *model->meshes[0].materials[0];
    EXPECT_EQ(material.baseColor, (Color{1, 0, 0, 1}));
    EXPECT_TRUE(material.flatShaded);
    ExpectNear(material.emissive, {0, 0.5f, 0});
    EXPECT_EQ(model->meshes[0].materials[1]->baseColor, (Color{1, 1, 1, 1}));   // no material: white

    Scene scene;
    GameObject& root = ModelLoader::Instantiate(*model, scene);
    root.transform().SetLocalPosition({10, 0, 0});
    root.transform().SetLocalRotation(Quaternion::AngleAxis(90, Vector3::Up()));
    root.transform().SetLocalScale({2, 2, 2});
    auto* renderer = root.FindChild("Body")->GetComponent<MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    // Local x -1..0, z 0..3, doubled, then turned so local +z runs along world +x.
    const Bounds world = renderer->WorldBounds();
    // Local +x runs along world -z after the turn, so the doubled x range -2..0 becomes z 0..2.
    // The doubled z range 0..6 is shifted by the root's 10 to x 10..16.
    ExpectNear(world.min, {10, 0, 0});
    ExpectNear(world.max, {16, 4, 2});
}

TEST(ModelLoader, MaterialLooksFollowTheFile)
{
    struct Case {
        const char* name;
        json settings;   // merged into the fixture's one material
        bool transparent, doubleSided, water, flatShaded, castsShadows;
    };
    const Case cases[] = {
        {"plain", json::object(), false, false, false, true, true},
        {"blended", {{"alphaMode", "BLEND"}}, true, false, false, true, true},
        {"cut out, drawn whole", {{"alphaMode", "MASK"}}, false, false, false, true, true},
        {"two-sided cloth", {{"doubleSided", true}}, false, true, false, true, true},
        {"water", {{"alphaMode", "BLEND"}, {"extras", {{"water", true}}}}, true, false, true, false, true},
        {"mark on the ground", {{"extras", {{"flatShaded", true}, {"shadowless", true}}}}, false, false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f = MakeFixture();
        // The update replaces whole top-level keys, so a case with its own extras drops the
        // fixture's flatShaded. The water case therefore expects it off, while the mark on the
        // ground repeats it to keep it on.
        f.document["materials"][0].update(c.settings);
        std::string error;
        const auto model = ModelLoader::Load(WriteFixture(TestFolder(), Form::Embedded, f).string(), error);
        ASSERT_TRUE(model) << error;
        const Material& material = *model->meshes[0].materials[0];
        EXPECT_EQ(material.transparent, c.transparent);
        EXPECT_EQ(material.doubleSided, c.doubleSided);
        EXPECT_EQ(material.water, c.water);
        EXPECT_EQ(material.flatShaded, c.flatShaded);
        EXPECT_EQ(material.castsShadows, c.castsShadows);
    }
}

TEST(ModelLoader, BrokenFilesGiveAnErrorNamingThem)
{
    const fs::path folder = TestFolder();
    struct Case {
        const char* name;
        std::function<void(Fixture&)> change;   // null: write no file at all
        const char* text;                       // written as the file instead when set
        const char* fragment;
    };
    // Each case pairs one fault with a piece of text that its error must contain. Accessor 0 holds
    // the 8 positions: a count of 4000 asks for 48000 bytes from a view of 96, while a count of 2
    // stays within the view but leaves indices up to 7 pointing past the vertices. In the node
    // cycle Arm takes its own parent as a child, so Body is reached a second time.
    const Case cases[] = {
        {"missing file", nullptr, nullptr, "no such file"},
        {"not JSON", nullptr, "{ this is not json", "parse"},
        {"a PNG posing as a model", nullptr, "\x89PNG\r\n\x1a\n\x01IHDR", "\\x89"},
        {"a number too large", nullptr, R"({"asset": {"version": "2.0"}, "nodes": [{"translation": [1e400, 0, 0]}]})",
         "1e400"},
        {"missing buffer file", [](Fixture& f) { f.document["buffers"][0]["uri"] = "absent.bin"; }, nullptr, "absent.bin"},
        {"skinned", [](Fixture& f) { f.document["skins"] = {{{"joints", {1}}}}; }, nullptr, "skin"},
        {"accessor past its buffer", [](Fixture& f) { f.document["accessors"][0]["count"] = 4000; }, nullptr,
         "past the end"},
        {"cubic spline keys",
         [](Fixture& f) { f.document["animations"][1]["samplers"][0]["interpolation"] = "CUBICSPLINE"; }, nullptr,
         "CUBICSPLINE"},
        {"node cycle", [](Fixture& f) { f.document["nodes"][1]["children"] = {0}; }, nullptr, "twice"},
        {"index past the vertices",
         [](Fixture& f) { f.document["accessors"][0]["count"] = 2; }, nullptr, "index past"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A file of its own for each case, so the missing file cannot be found as a leftover of
        // another case.
        const fs::path path = folder / (std::string(c.name) + ".gltf");
        if (c.text) {
            WriteFile(path, c.text);
        } else if (c.change) {
            Fixture f = MakeFixture();
            // The buffer is embedded before the change is made, so that a case can replace the uri
            // with its own.
            f.document["buffers"][0]["uri"] = "data:application/octet-stream;base64," + Base64(f.bin);
            c.change(f);
            WriteFile(path, f.document.dump());
        }
        std::string error;
        EXPECT_FALSE(ModelLoader::Load(path.string(), error));
        EXPECT_NE(error.find(path.string()), std::string::npos) << error;
        EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        // Holds the message to printable ASCII: a raw byte of 0x80 or more fails one of the two
        // bounds whether char is signed or not. The PNG's first byte must thus appear written out
        // as \x89. The path is part of the message, so it has to be printable ASCII too.
        for (const char ch : error) EXPECT_TRUE(ch >= 0x20 && ch < 0x7f) << "a raw byte in: " << error;
    }
}

TEST(ModelLoader, AStandInNamedByAMeshLinesUpWithItsMaterials)
{
    // Set up before the load so that it can count the loader's warnings.
    LogCapture log;
    std::string error;
    const fs::path path = WriteFixture(TestFolder(), Form::Binary, MakeStandInFixture());
    const auto model = ModelLoader::Load(path.string(), error);
    ASSERT_TRUE(model) << error;
    EXPECT_EQ(log.Count(LogLevel::Warn), 0);
    ASSERT_EQ(model->meshes.size(), 1u) << "the stand-in is no mesh of its own";
    const Mesh& mesh = *model->meshes[0].mesh;
    ASSERT_EQ(mesh.subMeshes.size(), 3u);
    ASSERT_TRUE(mesh.coarse);
    const Mesh& coarse = *mesh.coarse;
    EXPECT_EQ(coarse.name, "Box_coarse");
    EXPECT_EQ(coarse.coarse, nullptr);

    // Slot for slot with the box's materials (red, none, green), so the renderer's materials fit
    // both: red gets the z = 0 triangle, the unnamed material the z = 3 face, green nothing.
    struct Slot {
        std::uint32_t firstIndex, indexCount;
        float z;
    };
    const Slot slots[] = {{0, 3, 0}, {3, 6, 3}, {9, 0, 0}};
    ASSERT_EQ(coarse.subMeshes.size(), std::size(slots));
    ASSERT_EQ(coarse.indices.size(), 9u);
    ASSERT_EQ(coarse.normals.size(), coarse.positions.size());
    for (std::size_t k = 0; k < std::size(slots); ++k) {
        SCOPED_TRACE("slot " + std::to_string(k));
        EXPECT_EQ(coarse.subMeshes[k].firstIndex, slots[k].firstIndex);
        EXPECT_EQ(coarse.subMeshes[k].indexCount, slots[k].indexCount);
        for (std::uint32_t i = slots[k].firstIndex; i < slots[k].firstIndex + slots[k].indexCount; ++i) {
            ASSERT_LT(coarse.indices[i], coarse.positions.size());
            EXPECT_EQ(coarse.positions[coarse.indices[i]].z, slots[k].z);
        }
    }
    ExpectNear(coarse.bounds.min, {-1, 0, 0});
    ExpectNear(coarse.bounds.max, {0, 2, 3});

    // Scene objects share the mesh, and with it the stand-in.
    Scene scene;
    GameObject& root = ModelLoader::Instantiate(*model, scene);
    // Arm is checked because it shows the same mesh as Body.
    EXPECT_EQ(root.FindChild("Body/Arm")->GetComponent<MeshRenderer>()->mesh->coarse, mesh.coarse);
}

TEST(ModelLoader, AStandInOfFacesWithoutAreaHidesItsPart)
{
    // Indices that name one corner three times: a face of no area, the generator's way of saying
    // that the part is not drawn that far away.
    Fixture f = MakeStandInFixture();
    const int nothing = AddIndices(f, {1, 1, 1});
    f.document["meshes"][1]["primitives"] = {
        {{"attributes", f.document["meshes"][0]["primitives"][0]["attributes"]}, {"indices", nothing}, {"material", 0}}};
    const fs::path path = WriteFixture(TestFolder(), Form::Binary, f);
    LogCapture log;
    std::string error;
    const auto model = ModelLoader::Load(path.string(), error);
    ASSERT_TRUE(model) << error;
    EXPECT_EQ(log.Count(LogLevel::Warn), 0);
    const Mesh& mesh = *model->meshes.at(0).mesh;
    ASSERT_TRUE(mesh.coarse);
    EXPECT_TRUE(mesh.coarse->indices.empty());
    ASSERT_EQ(mesh.coarse->subMeshes.size(), 3u);
    for (const SubMesh& slot : mesh.coarse->subMeshes) EXPECT_EQ(slot.indexCount, 0u);
    EXPECT_FALSE(mesh.indices.empty()) << "the part itself is whole";
}

TEST(ModelLoader, AStandInThatDoesNotFitIsDroppedAndTheModelStillLoads)
{
    struct Case {
        const char* name;
        std::function<void(Fixture&)> change;   // to the stand-in fixture
    };
    const Case cases[] = {
        {"an index past the meshes", [](Fixture& f) { f.document["meshes"][0]["extras"]["coarse"] = 2; }},
        {"a negative index", [](Fixture& f) { f.document["meshes"][0]["extras"]["coarse"] = -1; }},
        {"a name instead of an index", [](Fixture& f) { f.document["meshes"][0]["extras"]["coarse"] = "Box_coarse"; }},
        {"the mesh itself", [](Fixture& f) { f.document["meshes"][0]["extras"]["coarse"] = 0; }},
        {"a material the full mesh does not use",
         [](Fixture& f) {
             f.document["materials"].push_back({{"name", "Gold"}});
             f.document["meshes"][1]["primitives"][1]["material"] = 2;
         }},
        {"a primitive of lines", [](Fixture& f) { f.document["meshes"][1]["primitives"][0]["mode"] = 1; }},
        {"a primitive without positions",
         [](Fixture& f) { f.document["meshes"][1]["primitives"][0]["attributes"].erase("POSITION"); }},
        {"an index past its vertices",
         [](Fixture& f) { f.document["meshes"][1]["primitives"][1]["indices"] = AddIndices(f, {0, 1, 99}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f = MakeStandInFixture();
        c.change(f);
        const fs::path path = WriteFixture(TestFolder(), Form::Binary, f);
        LogCapture log;
        std::string error;
        const auto model = ModelLoader::Load(path.string(), error);
        ASSERT_TRUE(model) << error;
        // The fault is reported through the log alone; the error text is kept for models that fail
        // to load.
        EXPECT_TRUE(error.empty()) << error;
        const Mesh& mesh = *model->meshes.at(0).mesh;
        EXPECT_EQ(mesh.coarse, nullptr);
        EXPECT_EQ(mesh.subMeshes.size(), 3u);
        // The red and green parts have no normals and get 36 flat vertices each; the part with
        // normals keeps its 8 shared ones.
        EXPECT_EQ(mesh.positions.size(), 36u + 8u + 36u) << "the full mesh is whole";
        EXPECT_EQ(log.Count(LogLevel::Warn), 1);
        EXPECT_TRUE(log.Contains(LogLevel::Warn, path.string()));
        EXPECT_EQ(model->clips.size(), 2u) << "what comes after the meshes is read as well";
    }
}

// The body names a whole stand-in for itself and its arm: the second mesh, after two links.
Fixture MakeFigureFixture()
{
    Fixture f = MakeStandInFixture();
    f.document["meshes"][0].erase("extras");
    f.document["meshes"][1]["name"] = "Knight_figure";
    f.document["nodes"][0]["extras"] = {{"figure", {{"mesh", 1}, {"steps", 2}}}};
    return f;
}

TEST(ModelLoader, AFigureNamedByANodeStandsInForItsBranch)
{
    LogCapture log;
    std::string error;
    const fs::path path = WriteFixture(TestFolder(), Form::Binary, MakeFigureFixture());
    const auto model = ModelLoader::Load(path.string(), error);
    ASSERT_TRUE(model) << error;
    EXPECT_EQ(log.Count(LogLevel::Warn), 0);
    const ModelNode& body = model->nodes.at(0);
    // Checked before the cast below, since -1 stands for no figure and would become a huge index.
    ASSERT_GE(body.figure, 0);
    EXPECT_EQ(body.figureSteps, 2);
    const ModelMesh& figure = model->meshes.at(static_cast<std::size_t>(body.figure));
    EXPECT_EQ(figure.mesh->name, "Knight_figure");
    EXPECT_EQ(figure.materials.size(), figure.mesh->subMeshes.size());
    // Arm is covered by its parent's figure and carries none itself.
    EXPECT_EQ(model->nodes.at(1).figure, -1);

    Scene scene;
    GameObject& root = ModelLoader::Instantiate(*model, scene);
    const GameObject* bodyObject = root.FindChild("Body");
    ASSERT_NE(bodyObject, nullptr);
    const auto* standIn = bodyObject->GetComponent<FigureStandIn>();
    ASSERT_NE(standIn, nullptr);
    EXPECT_EQ(standIn->mesh, figure.mesh);
    EXPECT_EQ(standIn->materials, figure.materials);
    EXPECT_EQ(standIn->steps, 2);
    // One for the whole branch: Arm gets no component of its own.
    EXPECT_EQ(root.GetComponentsInChildren<FigureStandIn>().size(), 1u);
    // The figure is added beside the parts; Body's renderer still shows the full box.
    EXPECT_EQ(bodyObject->GetComponent<MeshRenderer>()->mesh, model->meshes.at(0).mesh) << "the parts are whole";
}

TEST(ModelLoader, AFigureThatCannotBeReadIsLeftOutAndTheModelStillLoads)
{
    struct Case {
        const char* name;
        json figure;
    };
    // The fixture's own values, mesh 1 and 2 steps, are the valid pair. The table cases spoil one
    // of the two at a time, and the last one is not a table at all.
    const Case cases[] = {
        {"an index past the meshes", {{"mesh", 2}, {"steps", 2}}},
        {"a negative index", {{"mesh", -1}, {"steps", 2}}},
        {"no steps", {{"mesh", 1}}},
        {"steps below one", {{"mesh", 1}, {"steps", 0}}},
        {"a name instead of a table", "Knight_figure"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f = MakeFigureFixture();
        f.document["nodes"][0]["extras"]["figure"] = c.figure;
        const fs::path path = WriteFixture(TestFolder(), Form::Binary, f);
        LogCapture log;
        std::string error;
        const auto model = ModelLoader::Load(path.string(), error);
        ASSERT_TRUE(model) << error;
        EXPECT_TRUE(error.empty()) << error;
        // The same value as for a node that names no figure, so later code needs no separate case
        // for a refused one.
        EXPECT_EQ(model->nodes.at(0).figure, -1);
        EXPECT_EQ(log.Count(LogLevel::Warn), 1);
        EXPECT_TRUE(log.Contains(LogLevel::Warn, path.string()));
        EXPECT_EQ(model->clips.size(), 2u) << "what comes after the nodes is read as well";
    }
    // A figure whose mesh is broken is left out the same way.
    Fixture f = MakeFigureFixture();
    // The node's table is valid here and the fault lies in the mesh it names, whose first
    // primitive is turned into lines.
    f.document["meshes"][1]["primitives"][0]["mode"] = 1;
    const fs::path path = WriteFixture(TestFolder(), Form::Binary, f);
    LogCapture log;
    std::string error;
    const auto model = ModelLoader::Load(path.string(), error);
    ASSERT_TRUE(model) << error;
    EXPECT_TRUE(error.empty()) << error;
    EXPECT_EQ(model->nodes.at(0).figure, -1);
    // One warning in all: the broken mesh and the figure that is lost with it are not reported
    // separately.
    EXPECT_EQ(log.Count(LogLevel::Warn), 1);
}

} // namespace
} // namespace gw
