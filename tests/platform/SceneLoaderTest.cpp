#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/Scene.h"
#include "platform/SceneLoader.h"

using namespace gw;

namespace {

enum class Side { Left = 0, Right = 1 };

class Tower : public Behaviour {
public:
    float heightMeters = 0;
    Side side = Side::Left;
    Ref<GameObject> door;
    std::vector<Ref<Tower>> neighbours;
    Vector3 flagOffset;
    bool awakeSawDoor = false;

protected:
    void Awake() override { awakeSawDoor = static_cast<bool>(door); }
};

class Banner : public Behaviour {
public:
    std::string motto;
};

struct SceneLoading : ::testing::Test {
    SceneLoading()
    {
        types.Register<Tower>("Tower")
            .Field("heightMeters", &Tower::heightMeters)
            .Field("side", &Tower::side)
            .Field("door", &Tower::door)
            .Field("neighbours", &Tower::neighbours)
            .Field("flagOffset", &Tower::flagOffset);
        types.Register<Banner>("Banner").Field("motto", &Banner::motto);
        const char* tmp = std::getenv("GATEWARDEN_TEST_TMP");
        folder = std::filesystem::path(tmp ? tmp : "/tmp") / "scene-loader";
        std::filesystem::create_directories(folder);
    }
    void Write(const std::string& name, const std::string& text)
    {
        std::ofstream(folder / name) << text;
    }
    SceneLoader Loader() { return SceneLoader(scene, types, assets, folder.string()); }

    Scene scene;
    TypeRegistry types;
    AssetCache assets;
    std::filesystem::path folder;
};

} // namespace

TEST_F(SceneLoading, BuildsObjectsAcrossIncludedFilesAndWakesThemWithEveryFieldSet)
{
    Write("walls.json", R"({"objects": [
        {"name": "Walls", "children": [
            {"name": "East", "position": [10, 0, 0], "components": [
                {"type": "Tower", "heightMeters": 12.5, "side": 1, "door": "./Door",
                 "neighbours": ["Walls/West"], "flagOffset": [0, 13, 0]}],
             "children": [{"name": "Door", "active": false}]},
            {"name": "West", "rotation": [0, 90, 0], "components": [
                {"type": "Tower", "door": "Keep", "neighbours": ["Walls/East", "Walls/West"]}]}
        ]}]})");
    SceneLoader loader = Loader();
    const SceneLoader::Result result = loader.LoadText(R"({"include": ["walls.json"], "objects": [
        {"name": "Keep", "components": [{"type": "Banner", "motto": "Hold"}]}]})",
                                                       "castle.json");
    ASSERT_TRUE(result.ok) << result.error;
    ASSERT_EQ(result.roots.size(), 2u);
    EXPECT_EQ(result.roots[0]->name, "Walls");   // includes come first

    GameObject* east = scene.Find("Walls")->FindChild("East");
    GameObject* west = scene.Find("Walls")->FindChild("West");
    ASSERT_TRUE(east && west);
    Tower& eastTower = *east->GetComponent<Tower>();
    EXPECT_FLOAT_EQ(eastTower.heightMeters, 12.5f);
    EXPECT_EQ(eastTower.side, Side::Right);
    EXPECT_EQ(eastTower.door.Get(), east->FindChild("Door"));
    EXPECT_FALSE(east->FindChild("Door")->ActiveSelf());
    EXPECT_TRUE(eastTower.awakeSawDoor);
    ASSERT_EQ(eastTower.neighbours.size(), 1u);
    EXPECT_EQ(eastTower.neighbours[0].Get(), west->GetComponent<Tower>());
    EXPECT_EQ(west->GetComponent<Tower>()->door.Get(), scene.Find("Keep"));
    EXPECT_FLOAT_EQ(east->transform().Position().x, 10);
    EXPECT_NEAR(west->transform().Forward().x, 1, 1e-5f);
    EXPECT_EQ(scene.Find("Keep")->GetComponent<Banner>()->motto, "Hold");
    EXPECT_EQ(scene.Find("(loading)"), nullptr);
}

TEST_F(SceneLoading, BrokenContentStopsTheLoadNamingTheFileAndTheEntryAndLeavesNothing)
{
    Write("loop_a.json", R"({"include": ["loop_b.json"]})");
    Write("loop_b.json", R"({"include": ["loop_a.json"]})");
    struct Case {
        const char* name;
        const char* text;
        std::vector<std::string> fragments;
    };
    const Case cases[] = {
        {"not JSON", R"({"objects": [)", {"broken.json", "not valid JSON"}},
        {"object without a name", R"({"objects": [{"active": true}]})", {"broken.json", "\"name\""}},
        {"unknown object key", R"({"objects": [{"name": "A", "colour": 3}]})", {"broken.json: A", "colour"}},
        {"unknown type", R"({"objects": [{"name": "A", "components": [{"type": "Dragon"}]}]})",
         {"broken.json: A", "Dragon"}},
        {"unknown field", R"({"objects": [{"name": "A", "components": [{"type": "Banner", "moto": "x"}]}]})",
         {"broken.json: A", "Banner", "moto"}},
        {"wrong value", R"({"objects": [{"name": "A", "components": [{"type": "Tower", "heightMeters": "tall"}]}]})",
         {"broken.json: A: Tower.heightMeters", "expected a number", "tall"}},
        {"missing reference", R"({"objects": [{"name": "A", "components": [{"type": "Tower", "door": "Nowhere"}]}]})",
         {"A: Tower.door", "Nowhere"}},
        {"reference to the wrong kind", R"({"objects": [{"name": "A", "components": [{"type": "Tower",
            "neighbours": ["B"]}]}, {"name": "B"}]})",
         {"Tower.neighbours", "entry 0", "no component"}},
        {"deep entry named by its path", R"({"objects": [{"name": "A", "children": [{"name": "B",
            "components": [{"type": "Tower", "flagOffset": [1, 2]}]}]}]})",
         {"A/B: Tower.flagOffset", "[x, y, z]"}},
        {"missing include", R"({"include": ["absent.json"]})", {"broken.json", "absent.json"}},
        {"include cycle", R"({"include": ["loop_a.json"]})", {"loop_a.json", "includes itself"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneLoader loader = Loader();
        const SceneLoader::Result result = loader.LoadText(c.text, "broken.json");
        EXPECT_FALSE(result.ok);
        for (const std::string& fragment : c.fragments) {
            EXPECT_NE(result.error.find(fragment), std::string::npos) << result.error;
        }
        scene.FlushDestroyed();
        EXPECT_EQ(scene.ObjectCount(), 0u);
    }
}
