/*
 * Loads small scenes from JSON text and checks the objects, components and references that come
 * out, or the error when the content is broken. The fixture registers two component types and owns
 * the scene that the loaders fill. A test first writes the files its content includes or uses as
 * prefabs, then hands the main text to a new loader under a made-up file name. The tests cover
 * includes and references, then prefab overrides, then error messages and what a failed load
 * leaves in the scene.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/core/Scene.h"
#include "platform/loading/SceneLoader.h"

using namespace gw;

namespace {

// Content gives an enum as its number: "side": 1 loads as Right.
enum class Side { Left = 0, Right = 1 };

// Has one field for each kind of value a Tower entry can carry here: a number, an enum, a
// reference to an object, a list of references to components and a vector.
class Tower : public Behaviour {
public:
    float heightMeters = 0;
    Side side = Side::Left;
    Ref<GameObject> door;
    std::vector<Ref<Tower>> neighbours;
    Vector3 flagOffset;
    // Not registered as a field, so content can't set it. It keeps what Awake saw, because a check
    // after the load couldn't tell whether door was set before or after Awake ran.
    bool awakeSawDoor = false;

protected:
    void Awake() override { awakeSawDoor = static_cast<bool>(door); }
};

class Banner : public Behaviour {
public:
    std::string motto;
};

// Each test gets new members, but the folder is the same one every time and isn't emptied here.
// Files from another test may still lie in it, so no test may write absent.json, which the error
// cases need to be missing.
struct SceneLoading : ::testing::Test {
    SceneLoading()
    {
        // These strings are the ones content uses: the type name under "type" and the field names
        // as keys beside it. A field left out here would be an unknown key to the loader.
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
    // East points to West, which stands later in the file, and West points to Keep, which comes
    // from the including text. Neither exists yet when the object pointing to it is read, so
    // references have to be resolved once all objects are built. "./Door" starts at the object
    // itself; the other paths start at a root.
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
    // The second argument only names the text; this test writes no castle.json.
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
    // Awake must not run until the references are in place, or components could not use them
    // there.
    EXPECT_TRUE(eastTower.awakeSawDoor);
    ASSERT_EQ(eastTower.neighbours.size(), 1u);
    // The path names the object West, but the field holds a Ref to a Tower, so the loader has to
    // pick that component from the object.
    EXPECT_EQ(eastTower.neighbours[0].Get(), west->GetComponent<Tower>());
    EXPECT_EQ(west->GetComponent<Tower>()->door.Get(), scene.Find("Keep"));
    EXPECT_FLOAT_EQ(east->transform().Position().x, 10);
    // A turn of 90 degrees about y swings forward from +z to +x, so x is 1 up to rounding.
    EXPECT_NEAR(west->transform().Forward().x, 1, 1e-5f);
    EXPECT_EQ(scene.Find("Keep")->GetComponent<Banner>()->motto, "Hold");
    // No object of this name may stay in the scene after the load.
    EXPECT_EQ(scene.Find("(loading)"), nullptr);
}

TEST_F(SceneLoading, PrefabInstancesAreThePrefabsObjectWithTheirOwnValuesLaidOver)
{
    // A tower with a door, a banner and a flag; instances move it, override some fields of its
    // components, merge into its children by name and add their own. Comments are allowed.
    Write("tower.json", R"({"objects": [
        {"name": "Tower", "position": [1, 2, 3], "components": [
            {"type": "Tower", "heightMeters": 9, "side": 0, "door": "./Door"},
            {"type": "Banner", "motto": "first"},
            {"type": "Banner", "motto": "second"}],
         "children": [
            {"name": "Door", "active": false},
            {"name": "Flag", "position": [0, 10, 0], "components": [{"type": "Banner", "motto": "flag"}]}]}]})");
    // Right overrides side and nothing else, so its heightMeters of 9 still has to come from
    // tower.json.
    Write("gatehouse.json", R"({"objects": [
        /* a prefab of a prefab: two towers of their own */
        {"name": "Gatehouse", "children": [
            {"prefab": "tower.json", "name": "Left", "position": [-5, 0, 0]},
            {"prefab": "tower.json", "name": "Right", "position": [5, 0, 0],
             "components": [{"type": "Tower", "side": 1}]}]}]})");
    SceneLoader loader = Loader();
    // The last root reaches through two prefabs: it finds the child Right by name inside the
    // gatehouse and overrides the first Banner that tower.json gave it.
    const SceneLoader::Result result = loader.LoadText(R"({"objects": [
        // the prefab as it is, under its own name
        {"prefab": "tower.json"},
        {"prefab": "tower.json", "name": "East", "position": [10, 0, 0],
         "components": [{"type": "Tower", "heightMeters": 12.5}, {"type": "Banner", "motto": "Hold"},
                        {"type": "Banner", "motto": "third"}, {"type": "Banner", "motto": "fourth"}],
         "children": [{"name": "Flag", "active": false}, {"name": "Stair"}]},
        {"prefab": "gatehouse.json", "children": [{"name": "Right", "components": [{"type": "Banner", "motto": "R"}]}]}
    ]})",
                                                       "castle.json");
    ASSERT_TRUE(result.ok) << result.error;
    ASSERT_EQ(result.roots.size(), 3u);
    // A root is filed under the text that lists it, not under the prefab file that describes it.
    EXPECT_EQ(result.rootFiles, std::vector<std::string>(3, "castle.json"));

    const GameObject& plain = *result.roots[0];
    EXPECT_EQ(plain.name, "Tower");
    EXPECT_FLOAT_EQ(plain.transform().Position().z, 3);
    EXPECT_FLOAT_EQ(plain.GetComponent<Tower>()->heightMeters, 9);
    EXPECT_EQ(plain.GetComponent<Tower>()->door.Get(), plain.FindChild("Door"));

    const GameObject& east = *result.roots[1];
    EXPECT_EQ(east.name, "East");
    EXPECT_FLOAT_EQ(east.transform().Position().x, 10);
    EXPECT_FLOAT_EQ(east.transform().Position().y, 0);   // "position" replaces the prefab's as a whole
    EXPECT_FLOAT_EQ(east.GetComponent<Tower>()->heightMeters, 12.5f);
    EXPECT_EQ(east.GetComponent<Tower>()->door.Get(), east.FindChild("Door"));   // "./" resolves in the instance
    const auto banners = east.GetComponents<Banner>();
    ASSERT_EQ(banners.size(), 3u);
    EXPECT_EQ(banners[0]->motto, "Hold");
    EXPECT_EQ(banners[1]->motto, "third");    // the second override takes the second banner
    EXPECT_EQ(banners[2]->motto, "fourth");   // and one more is added
    ASSERT_NE(east.FindChild("Flag"), nullptr);
    EXPECT_FALSE(east.FindChild("Flag")->ActiveSelf());
    // The instance changed only the active flag, so the child's Banner has to survive the merge.
    EXPECT_EQ(east.FindChild("Flag")->GetComponent<Banner>()->motto, "flag");
    EXPECT_NE(east.FindChild("Stair"), nullptr);
    // Door and Flag from the prefab plus the new Stair. A Flag added instead of merged would make
    // four.
    EXPECT_EQ(east.ChildCount(), 3u);

    const GameObject& gatehouse = *result.roots[2];
    const GameObject* right = gatehouse.FindChild("Right");
    ASSERT_NE(right, nullptr);
    // Three layers meet in this object: side comes from gatehouse.json, heightMeters from
    // tower.json and motto from castle.json.
    EXPECT_EQ(right->GetComponent<Tower>()->side, Side::Right);
    EXPECT_FLOAT_EQ(right->GetComponent<Tower>()->heightMeters, 9);
    EXPECT_EQ(right->GetComponents<Banner>()[0]->motto, "R");
    // Left uses the same prefab, so it would show Right here if an override had been written into
    // the prefab instead of into one instance.
    EXPECT_EQ(gatehouse.FindChild("Left")->GetComponent<Tower>()->side, Side::Left);
}

TEST_F(SceneLoading, BrokenContentStopsTheLoadNamingTheFileAndTheEntryAndLeavesNothing)
{
    // The loop is entered from outside: broken.json includes loop_a, loop_a includes loop_b, and
    // loop_b asks for loop_a again.
    Write("loop_a.json", R"({"include": ["loop_b.json"]})");
    Write("loop_b.json", R"({"include": ["loop_a.json"]})");
    Write("two.json", R"({"objects": [{"name": "A"}, {"name": "B"}]})");
    Write("self.json", R"({"objects": [{"name": "A", "children": [{"prefab": "self.json"}]}]})");
    Write("with_include.json", R"({"include": [], "objects": [{"name": "A"}]})");
    Write("bad_child.json", R"({"objects": [{"name": "A", "children": [{"name": "Door", "colour": 1}]}]})");
    struct Case {
        const char* name;
        const char* text;
        // All of them have to occur in the message, in no particular order.
        std::vector<std::string> fragments;
    };
    // The main text is always called broken.json, so a fragment that starts with another file name
    // shows that the message names the included or prefab file. After the file come the object's
    // path and the component's field: a Tower on B under A whose flagOffset has two numbers is
    // reported at "A/B: Tower.flagOffset".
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
        {"missing prefab", R"({"objects": [{"prefab": "absent.json", "name": "P"}]})",
         {"broken.json: P", "absent.json"}},
        {"prefab of two objects", R"({"objects": [{"prefab": "two.json"}]})", {"two.json", "exactly one object"}},
        {"prefab inside itself", R"({"objects": [{"prefab": "self.json"}]})", {"self.json", "itself"}},
        // Whole messages, as content authors see them.
        {"top-level key", R"({"objects": [], "objetcs": []})", {"broken.json: unknown key \"objetcs\""}},
        {"include not a list", R"({"include": "walls.json"})", {"broken.json: include: expected a list of file names"}},
        {"objects not a list", R"({"objects": {"name": "A"}})", {"broken.json: \"objects\" must be a list"}},
        {"components not a list", R"({"objects": [{"name": "A", "components": {"type": "Tower"}}]})",
         {"broken.json: A: \"components\" must be a list"}},
        {"component without a type", R"({"objects": [{"name": "A", "components": [{"motto": "x"}]}]})",
         {"broken.json: A: every component needs a \"type\""}},
        {"children not a list", R"({"objects": [{"name": "A", "children": {"name": "B"}}]})",
         {"broken.json: A: \"children\" must be a list"}},
        {"model without a model loader", R"({"objects": [{"name": "A", "model": "models/a.glb"}]})",
         {"broken.json: A: models cannot be loaded here"}},
        {"prefab not a file name", R"({"objects": [{"name": "A", "children": [{"prefab": 3, "name": "P"}]}]})",
         {"broken.json: A/P: \"prefab\" must be a file name"}},
        {"prefab with includes", R"({"objects": [{"prefab": "with_include.json"}]})",
         {"with_include.json: a prefab holds only \"objects\", not \"include\""}},
        {"prefab's child named by the instance's path", R"({"objects": [{"prefab": "bad_child.json", "name": "Q"}]})",
         {"broken.json: Q/Door: unknown key \"colour\""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneLoader loader = Loader();
        const SceneLoader::Result result = loader.LoadText(c.text, "broken.json");
        EXPECT_FALSE(result.ok);
        for (const std::string& fragment : c.fragments) {
            EXPECT_NE(result.error.find(fragment), std::string::npos) << result.error;
        }
        // The count below is taken after this, so that objects the failed load destroyed, but
        // which may still be waiting for removal, don't count as left over.
        scene.FlushDestroyed();
        // All the cases share one scene, so zero here is also the empty start that the next case
        // needs.
        EXPECT_EQ(scene.ObjectCount(), 0u);
    }
}
