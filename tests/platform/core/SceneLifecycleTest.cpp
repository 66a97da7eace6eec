/*
 * Checks which hooks a scene calls on its behaviours, and in what order, by comparing a journal of
 * calls with the exact list expected. The fixture points the journal at its own vector before the
 * test body runs, and recorders append to it from inside AddComponent, SetActive or a frame.
 * Frames are stepped by hand, so the list after a step shows what that step caused.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

using namespace gw;

namespace {

// The journal every Recorder writes to; each line is "<object name>.<hook>". A file-wide pointer
// because Awake runs inside AddComponent, before the test could hand the recorder anything.
std::vector<std::string>* journal = nullptr;

class Recorder : public Behaviour {
public:
    int value = 0;
    // Stays -1 until Start runs, which tells a Start that never came from one that saw the default
    // value 0.
    int valueSeenAtStart = -1;

protected:
    void Awake() override { Note("Awake"); }
    void Start() override
    {
        valueSeenAtStart = value;
        Note("Start");
    }
    void Update(float) override { Note("Update"); }
    void FixedUpdate(float) override { Note("FixedUpdate"); }

private:
    void Note(const char* hook)
    {
        if (journal) journal->push_back(gameObject().name + "." + hook);
    }
};

// Spawns a Recorder on a new object during its first Update.
class Spawner : public Behaviour {
protected:
    void Update(float) override
    {
        // Without this guard the second frame would spawn again and add another "spawned.Awake" to
        // the journal.
        if (spawned) return;
        spawned = true;
        scene().CreateObject("spawned").AddComponent<Recorder>();
    }

private:
    bool spawned = false;
};

class Lifecycle : public ::testing::Test {
protected:
    void SetUp() override { journal = &lines; }
    // Reset before the fixture frees its lines, so the pointer never outlives the vector it names.
    void TearDown() override { journal = nullptr; }
    std::vector<std::string> lines;
};

} // namespace

TEST_F(Lifecycle, AwakeAtActivationStartBeforeTheFirstTickThenFixedBeforeUpdate)
{
    Scene scene;
    Engine engine(scene);
    scene.CreateObject("a").AddComponent<Recorder>();
    EXPECT_EQ(lines, (std::vector<std::string>{"a.Awake"}));

    engine.Frame(0.02);
    EXPECT_EQ(lines, (std::vector<std::string>{"a.Awake", "a.Start", "a.FixedUpdate", "a.Update"}));
}

TEST_F(Lifecycle, BehaviourCreatedDuringAFrameStartsTickingInTheNextOne)
{
    Scene scene;
    scene.CreateObject("spawner").AddComponent<Spawner>();

    // The spawner writes nothing itself, so the lone line shows that the new recorder awoke in
    // mid-frame while its Start and Update were held back.
    scene.RunFrame(0.25f);
    EXPECT_EQ(lines, (std::vector<std::string>{"spawned.Awake"}));
    scene.RunFrame(0.25f);
    EXPECT_EQ(lines, (std::vector<std::string>{"spawned.Awake", "spawned.Start", "spawned.Update"}));
}

TEST_F(Lifecycle, StartSeesACloneConfiguredBetweenInstantiateAndActivation)
{
    struct Case {
        const char* name;
        bool templateActive;
    };
    const Case cases[] = {{"inactive template, activated last", false}, {"active template", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        GameObject& original = scene.CreateObject("template");
        original.SetActive(c.templateActive);
        Recorder& templateRecorder = original.AddComponent<Recorder>();
        templateRecorder.value = 1;

        // An active template's clone is active at once, yet Start waits for the frame: it sees 7,
        // where a Start run inside Instantiate would have seen the copied 1.
        Recorder& clone = scene.Instantiate(templateRecorder);
        clone.value = 7;
        clone.gameObject().SetActive(true);
        scene.RunFrame(0.25f);

        EXPECT_TRUE(clone.HasStarted());
        EXPECT_EQ(clone.valueSeenAtStart, 7);
        EXPECT_EQ(templateRecorder.value, 1);
    }
}

TEST_F(Lifecycle, InactiveObjectsAndDisabledBehavioursGetNoHooks)
{
    Scene scene;
    GameObject& parent = scene.CreateObject("parent");
    parent.SetActive(false);
    GameObject& child = scene.CreateObject("child", &parent);
    child.AddComponent<Recorder>();
    Recorder& disabled = scene.CreateObject("disabled").AddComponent<Recorder>();
    disabled.SetEnabled(false);
    lines.clear();   // the disabled one still awoke, as its object is active

    for (int i = 0; i < 3; ++i) scene.RunFrame(0.25f);
    EXPECT_TRUE(lines.empty());
    // Deactivating the parent leaves the child's own flag set, so reactivating the parent alone is
    // enough to wake it.
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_TRUE(child.ActiveSelf());

    parent.SetActive(true);
    disabled.SetEnabled(true);
    scene.RunFrame(0.25f);
    // The disabled one has waited since its Awake, so it starts (and ticks) first.
    EXPECT_EQ(lines, (std::vector<std::string>{"child.Awake", "disabled.Start", "child.Start",
                                               "disabled.Update", "child.Update"}));
}

TEST_F(Lifecycle, AwakeRunsOnceAcrossDeactivationAndStartOnlyWhenActiveAgain)
{
    Scene scene;
    GameObject& o = scene.CreateObject("o");
    o.AddComponent<Recorder>();
    o.SetActive(false);
    // The object is inactive for this whole frame, so its pending Start is kept and runs in the
    // next one, without a second Awake.
    scene.RunFrame(0.25f);
    o.SetActive(true);
    scene.RunFrame(0.25f);
    EXPECT_EQ(lines, (std::vector<std::string>{"o.Awake", "o.Start", "o.Update"}));
}
