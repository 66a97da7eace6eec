/*
 * Follows objects from the Destroy call to the release of their memory, which are two separate
 * steps. Destroy empties references and hides the object from lookups and hooks at once, or when
 * its delay runs out; FlushDestroyed later runs the destructors. Some tests call StartPending,
 * Update and FlushDestroyed by hand to look at the state in between, others use RunFrame for a
 * whole frame.
 */
#include <gtest/gtest.h>

#include "platform/core/Scene.h"

using namespace gw;

namespace {

// Counts its own destruction (the C++ destructor, i.e. the memory being freed).
class Tracked : public Behaviour {
public:
    int* freed = nullptr;
    int updates = 0;
    ~Tracked() override
    {
        // The counter is optional: tests that don't watch the release leave the pointer null.
        if (freed) ++*freed;
    }

protected:
    void Update(float) override { ++updates; }
};

// Destroys its own object in Update and then keeps using itself: the memory must stay valid
// until the hook returns.
class SelfDestroyer : public Behaviour {
public:
    bool refEmptyInsideHook = false;
    int stillReadable = 0;

protected:
    void Update(float) override
    {
        // The reference is taken while the object is still alive, so that its emptying can be put
        // down to Destroy.
        Ref<SelfDestroyer> self(this);
        scene().Destroy(gameObject());
        refEmptyInsideHook = !self;
        stillReadable = 42;   // would be a use-after-free if memory went at once
    }
};

} // namespace

TEST(Destroy, RefsEmptyAtOnceMemoryFreedAtTheEndOfTheFrame)
{
    Scene scene;
    int freed = 0;
    GameObject& root = scene.CreateObject("root");
    GameObject& child = scene.CreateObject("child", &root);
    Tracked& tracked = child.AddComponent<Tracked>();
    tracked.freed = &freed;
    Ref<GameObject> rootRef(root);
    Ref<Tracked> trackedRef(tracked);
    scene.RunFrame(0.25f);
    ASSERT_EQ(tracked.updates, 1);

    // Only the root is named, yet the child and its component go with it: trackedRef empties and
    // ObjectCount later drops to 0.
    scene.Destroy(root);
    EXPECT_FALSE(rootRef);
    EXPECT_FALSE(trackedRef);
    EXPECT_EQ(freed, 0);
    EXPECT_EQ(scene.FindObjectOfType<Tracked>(true), nullptr);

    scene.FlushDestroyed();
    EXPECT_EQ(freed, 1);
    EXPECT_EQ(scene.ObjectCount(), 0u);
}

TEST(Destroy, AnObjectDestroyingItselfInAHookStaysReadableUntilTheHookReturns)
{
    Scene scene;
    SelfDestroyer& s = scene.CreateObject("s").AddComponent<SelfDestroyer>();
    Ref<SelfDestroyer> ref(s);
    scene.StartPending();
    // No flush is called until the last line, because the checks in between still read s through a
    // plain reference.
    scene.Update(0.25f);
    EXPECT_TRUE(s.refEmptyInsideHook);
    EXPECT_EQ(s.stillReadable, 42);
    EXPECT_FALSE(ref);
    scene.FlushDestroyed();
}

TEST(Destroy, DestroyedObjectsGetNoMoreHooks)
{
    Scene scene;
    Tracked& a = scene.CreateObject("a").AddComponent<Tracked>();
    scene.RunFrame(0.25f);
    scene.Destroy(a.gameObject());
    scene.StartPending();
    scene.Update(0.25f);
    EXPECT_EQ(a.updates, 1);
    scene.FlushDestroyed();
}

TEST(Destroy, RefEmptiesOnceTheDelayHasPassed)
{
    struct Case {
        const char* name;
        float delay;
        int frames;
        bool empty;
    };
    const Case cases[] = {
        {"no delay, at once", 0.0f, 0, true},
        {"three seconds, half a second short", 3.0f, 5, false},
        {"three seconds, just reached", 3.0f, 6, true},
        {"destroyed twice, the earlier wins", 3.0f, 6, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        scene.RunFrame(0.5f);   // game time already running when the call is made
        GameObject& o = scene.CreateObject();
        Ref<GameObject> ref(o);
        scene.Destroy(o, c.delay);
        // The case is picked by the word in its name, so renaming it would drop the second call;
        // that call's 10 seconds must not push back the 3.
        if (std::string(c.name).find("twice") != std::string::npos) scene.Destroy(o, 10.0);
        // Game time stands at 0.5 when Destroy is called, so 3 seconds fall due at 3.5: five
        // frames reach 3.0, six reach 3.5.
        for (int i = 0; i < c.frames; ++i) scene.RunFrame(0.5f);
        EXPECT_EQ(!ref, c.empty);
    }
}

TEST(Destroy, SlotsAreReusedWithoutResurrectingOldRefs)
{
    Scene scene;
    Ref<GameObject> old(scene.CreateObject("old"));
    scene.Destroy(old.Get());
    scene.FlushDestroyed();
    GameObject& fresh = scene.CreateObject("fresh");
    // The new object may take the freed slot, so an old reference has to tell the two apart by
    // more than the slot.
    EXPECT_FALSE(old);
    EXPECT_NE(Ref<GameObject>(fresh), old);
}
