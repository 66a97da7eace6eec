/*
 * Checks that trigger contacts reported by a physics step reach the behaviours on both objects of
 * the contact. The test fills a scripted stepper with events and runs an engine frame;
 * DispatchContacts passes the list to DispatchTriggerContacts, and a logging behaviour on the
 * arrow and on the orc records the calls in order. One object is destroyed while a contact that
 * names it still waits.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/TriggerDispatch.h"

using namespace gw;

namespace {

// Hands the engine contacts set by the test, as a physics step would report them.
class ScriptedContacts : public PhysicsStepper {
public:
    explicit ScriptedContacts(Scene& owner) : scene(owner) {}
    std::vector<ContactEvent> pending;
    void Step(float) override {}
    // The exchange leaves pending empty, so a contact is handed over in one frame and not again in
    // the next.
    void DispatchContacts() override { DispatchTriggerContacts(scene, std::exchange(pending, {})); }

private:
    Scene& scene;
};

class TriggerLog : public Behaviour {
public:
    std::vector<std::string> events;

protected:
    void OnTriggerEnter(Collider& other) override { events.push_back("enter " + other.gameObject().name); }
    void OnTriggerExit(Collider& other) override { events.push_back("exit " + other.gameObject().name); }
};

} // namespace

TEST(TriggerDispatch, ContactsReachTheBehavioursOfBothObjectsAfterTheStep)
{
    Scene scene;
    Engine engine(scene);
    ScriptedContacts physics(scene);
    engine.SetPhysics(&physics);
    GameObject& arrow = scene.CreateObject("arrow");
    BoxCollider& arrowCollider = arrow.AddComponent<BoxCollider>();
    TriggerLog& arrowLog = arrow.AddComponent<TriggerLog>();
    GameObject& orc = scene.CreateObject("orc");
    BoxCollider& orcCollider = orc.AddComponent<BoxCollider>();
    TriggerLog& orcLog = orc.AddComponent<TriggerLog>();
    GameObject& gone = scene.CreateObject("gone");
    BoxCollider& goneCollider = gone.AddComponent<BoxCollider>();
    engine.Frame(0.02);

    physics.pending = {{ContactEvent::Kind::Enter, arrowCollider, orcCollider},
                       {ContactEvent::Kind::Enter, arrowCollider, goneCollider},
                       {ContactEvent::Kind::Exit, orcCollider, arrowCollider}};
    // Destroyed with its contact still queued: the arrow's log must then hold no "enter gone".
    scene.Destroy(gone);
    engine.Frame(0.02);

    EXPECT_EQ(arrowLog.events, (std::vector<std::string>{"enter orc", "exit orc"}));
    EXPECT_EQ(orcLog.events, (std::vector<std::string>{"enter arrow", "exit arrow"}));
}
