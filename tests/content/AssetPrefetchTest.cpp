// Models and sounds decoded ahead of the scene's build: which files, handed over once, and a
// build that comes out as it would without them.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "content/AssetPrefetch.h"
#include "content/GameScene.h"
#include "content/StandInContent.h"
#include "platform/audio/AudioClip.h"
#include "platform/scene3d/Model.h"
#include "platform/scene3d/ModelLoader.h"
#include "sim/HeadlessWorld.h"
#include "support/ScratchFolder.h"

namespace gw {
namespace {

namespace fs = std::filesystem;

void Write(const fs::path& path, const std::string& text)
{
    // An ofstream creates no folders, so without this the write would fail without a word.
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

TEST(AssetPrefetch, NamesEachModelAndSoundOnceInTheOrderTheBuildMeetsThem)
{
    const fs::path folder = test::ScratchFolder("prefetch-names");
    // The include comes before the file's own objects, hence models/a.glb and models/m.glb first;
    // the main file's m.glb is then already named. The missing include is passed over, and the
    // sprite is not listed, being neither model nor sound.
    Write(folder / "scene/main.json", R"({"include": ["scene/a.json", "scene/missing.json"], "objects": [
        {"name": "m", "model": "models/m.glb", "components": [{"type": "AudioSource", "clip": "sounds/s.wav"}]},
        {"name": "icon", "components": [{"type": "Image", "sprite": "sprites/icon.png"}]},
        {"prefab": "scene/prefabs/p.json"}]})");
    Write(folder / "scene/a.json", R"({"objects": [{"name": "a", "model": "models/a.glb"}, {"name": "b", "model": "models/m.glb"}]})");
    // A prefab that names itself again is read once.
    Write(folder / "scene/prefabs/p.json", R"({"objects": [{"name": "p", "model": "models/p.gltf",
        "children": [{"prefab": "scene/prefabs/p.json"}], "music": "music/t.wav"}]})");

    EXPECT_EQ(AssetPrefetch::NamedFiles(folder.string()),
              (std::vector<std::string>{"models/a.glb", "models/m.glb", "sounds/s.wav", "models/p.gltf", "music/t.wav"}));
    EXPECT_TRUE(AssetPrefetch::NamedFiles((folder / "nothing-here").string()).empty());
}

struct PrefetchedContent : ::testing::Test {
    PrefetchedContent() : folder(test::ScratchFolder("prefetch")), content(folder / "content")
    {
        testing::MakeStandInContent(content);
    }

    // Declared before `content`, which is built from it: members are initialised in this order.
    fs::path folder;
    fs::path content;
};

TEST_F(PrefetchedContent, HandsEachDecodedFileOverOnce)
{
    const std::vector<std::string> named = AssetPrefetch::NamedFiles(content.string());
    // rfind from position 0 can match only at the very start, so this is a prefix test.
    const auto model = std::find_if(named.begin(), named.end(), [](const std::string& p) { return p.rfind("models/", 0) == 0; });
    const auto sound = std::find_if(named.begin(), named.end(), [](const std::string& p) { return p.rfind("sounds/", 0) == 0; });
    ASSERT_NE(model, named.end());
    ASSERT_NE(sound, named.end());

    AssetPrefetch prefetch(content.string(), 2);
    // Waits before the first Take, so that the results below do not depend on timing.
    prefetch.WaitForAll();
    const std::shared_ptr<const Model> decoded = prefetch.TakeModel(*model);
    ASSERT_NE(decoded, nullptr);
    std::string error;
    const std::shared_ptr<const Model> direct = ModelLoader::Load((content / *model).string(), error);
    ASSERT_NE(direct, nullptr) << error;
    EXPECT_EQ(decoded->name, direct->name);
    EXPECT_EQ(decoded->nodes.size(), direct->nodes.size());
    EXPECT_EQ(prefetch.TakeModel(*model), nullptr) << "given twice";
    EXPECT_NE(prefetch.TakeClip(*sound), nullptr);
    // A path the scene does not name has nothing decoded for it, and the answer is null.
    EXPECT_EQ(prefetch.TakeModel("models/not_named.glb"), nullptr);
}

TEST_F(PrefetchedContent, TheBuildComesOutAsWithoutIt)
{
    struct Case {
        const char* name;
        bool broken;
    };
    // The broken case must stay last: both share one content folder, and the damaged model is not
    // put back.
    const Case cases[] = {{"good content", false}, {"a model that is no model", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.broken) Write(content / "models/castle_gate.glb", "not a model");
        std::string plainError;
        std::size_t plainObjects = 0;
        {
            // In its own block so that this world is gone before the second is built; its error
            // and object count are kept outside for the comparison.
            sim::HeadlessWorld world(folder / "data-plain");
            EXPECT_EQ(world.Build(content, plainError), !c.broken) << plainError;
            plainObjects = world.scene.ObjectCount();
        }
        sim::HeadlessWorld world(folder / "data-prefetched");
        // Made after the file is damaged, so its decoding meets the same content as the plain
        // build.
        AssetPrefetch prefetch(content.string(), 2);
        std::string error;
        EXPECT_EQ(BuildGameScene(world.scene, content.string(), error, &prefetch), !c.broken) << error;
        // In the broken case too, the message and the number of objects built must match those of
        // the plain build.
        EXPECT_EQ(error, plainError);
        EXPECT_EQ(world.scene.ObjectCount(), plainObjects);
    }
}

} // namespace
} // namespace gw
