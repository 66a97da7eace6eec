// The one wiring of a battle scene: what a frame runs and in which order, and that a world torn
// down with content in it leaves the services it was given as it found them.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/animation/Animation.h"
#include "platform/animation/AnimationClip.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/canvas/Canvas.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/PointerHandler.h"
#include "platform/canvas/RectTransform.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scripted/ScriptedWorldServices.h"
#include "platform/world/World.h"

namespace gw {
namespace {

// Frames of one fixed step each, exact in binary.
constexpr double FrameSeconds = 0.125;

WorldSetup ScriptedSetup(ScriptedWorldServices& services)
{
    return {.clock = ClockKind::Virtual, .audio = services.audio, .system = services.system,
            .promotedPackageIds = {"org.example.promoted"}};
}

// Writes what happened, in order, into a log that the test keeps.
class Probe final : public Behaviour {
public:
    std::string* log = nullptr;
    const Animation* clip = nullptr;   // a Once clip as long as one frame, playing from before it
    std::vector<double> updateClock;   // the scene's clock in each Update
    std::vector<bool> clipPlayingInUpdate;

private:
    void FixedUpdate(float) override { *log += "fixed "; }
    void OnTriggerEnter(Collider&) override { *log += "trigger "; }
    void Update(float) override
    {
        *log += "update ";
        updateClock.push_back(scene().GetClock().Now());
        clipPlayingInUpdate.push_back(clip->IsPlaying());
    }
};

class PressProbe final : public Component, public PointerHandler {
public:
    std::string* log = nullptr;
    void OnPointerDown(const PointerEvent&) override { *log += "press "; }
};

// A system of the caller's, added after the world's own, as the desktop's overlays are.
class CallerSystem final : public FrameSystem {
public:
    explicit CallerSystem(std::string& log) : log(log) {}
    void BeforeUpdate(float) override { log += "before "; }
    void AfterUpdate(float) override { log += "after "; }

private:
    std::string& log;
};

GameObject& FullScreenPanel(Scene& scene)
{
    GameObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<RectTransform>();
    canvas.AddComponent<Canvas>();
    GameObject& panel = scene.CreateObject("Panel", &canvas);
    auto& rect = panel.AddComponent<RectTransform>();
    rect.SetLayout({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    rect.SetAnchoredPosition({0, 0});
    panel.AddComponent<Image>();
    return panel;
}

// A body inside a trigger: their contact begins at the first physics step.
GameObject& BodyInTrigger(Scene& scene)
{
    GameObject& trigger = scene.CreateObject("Trigger");
    auto& box = trigger.AddComponent<BoxCollider>();
    box.size = {4, 4, 4};
    box.isTrigger = true;
    GameObject& body = scene.CreateObject("Body");
    body.AddComponent<SphereCollider>();
    body.AddComponent<Rigidbody>().useGravity = false;
    return trigger;
}

TEST(World, AFrameRunsPhysicsTheQueueThePointerAndClipsBeforeUpdateAndTheCallersSystemsLast)
{
    ScriptedWorldServices services;
    World world(ScriptedSetup(services));
    world.engine.fixedStepSeconds = FrameSeconds;
    std::string log;
    CallerSystem caller(log);
    world.engine.AddSystem(caller);

    GameObject& trigger = BodyInTrigger(world.scene);
    Probe& probe = trigger.AddComponent<Probe>();
    probe.log = &log;
    Animation& clip = trigger.AddComponent<Animation>();
    clip.AddClip(std::make_shared<AnimationClip>("once", static_cast<float>(FrameSeconds), WrapMode::Once));
    ASSERT_TRUE(clip.Play("once"));
    probe.clip = &clip;
    FullScreenPanel(world.scene).AddComponent<PressProbe>().log = &log;

    // Reported before the frame, so they belong to it.
    world.queue.Post([&log] { log += "queue "; });
    world.input.Press({640, 360});
    EXPECT_EQ(world.Frame(FrameSeconds), 1);
    EXPECT_EQ(log, "fixed trigger queue press before update after ");
    // The press was this frame's alone, and the contact goes on without a second Enter.
    log.clear();
    world.Frame(FrameSeconds);
    EXPECT_EQ(log, "fixed before update after ");

    // The clock moved before each frame's hooks ran, and the clip had run out by the first Update.
    EXPECT_EQ(probe.updateClock, (std::vector<double>{FrameSeconds, 2 * FrameSeconds}));
    EXPECT_EQ(probe.clipPlayingInUpdate, (std::vector<bool>{false, false}));
    world.engine.RemoveSystem(caller);
}

TEST(World, AtAFasterGameSpeedAShownFrameIsThatManyFramesOfTheSameLengthAndItsInputBelongsToTheFirst)
{
    ScriptedWorldServices services;
    World world(ScriptedSetup(services));
    world.engine.fixedStepSeconds = FrameSeconds;
    ASSERT_EQ(world.scene.services.Get<GameSpeed>(), &world.speed);
    GameObject& trigger = BodyInTrigger(world.scene);
    Probe& probe = trigger.AddComponent<Probe>();
    std::string log;
    probe.log = &log;
    Animation& clip = trigger.AddComponent<Animation>();
    clip.AddClip(std::make_shared<AnimationClip>("once", static_cast<float>(3 * FrameSeconds), WrapMode::Once));
    probe.clip = &clip;
    FullScreenPanel(world.scene).AddComponent<PressProbe>().log = &log;
    world.Frame(FrameSeconds);   // started, so every hook below is a frame's
    ASSERT_TRUE(clip.Play("once"));
    log.clear();
    probe.updateClock.clear();
    probe.clipPlayingInUpdate.clear();

    world.speed.Set(3);
    world.input.Press({640, 360});
    EXPECT_EQ(world.Frame(FrameSeconds), 3) << "three fixed steps of the same length, not one longer one";
    EXPECT_EQ(log, "fixed press update fixed update fixed update ");
    EXPECT_EQ(probe.updateClock, (std::vector<double>{2 * FrameSeconds, 3 * FrameSeconds, 4 * FrameSeconds}));
    EXPECT_EQ(world.scene.time.time, 4 * FrameSeconds);
    // The clip runs on game time: three frames at x3 take it as far as three shown frames at x1.
    EXPECT_EQ(probe.clipPlayingInUpdate, (std::vector<bool>{true, true, false}));
}

TEST(World, TornDownWithContentItLeavesTheServicesItWasGivenAsItFoundThem)
{
    ScriptedWorldServices services;
    const std::size_t liveBefore = detail::ObjectTable::Instance().LiveCount();
    const auto hum = AudioClip::FromSamples("hum", std::vector<std::int16_t>(800), 1, 8000);
    std::string presses;
    // A second world on the same services must start from nothing as well.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        {
            World world(ScriptedSetup(services));
            BodyInTrigger(world.scene);
            GameObject& speaker = world.scene.CreateObject("Speaker");
            auto& source = speaker.AddComponent<AudioSource>();
            source.clip = hum;
            source.loop = true;
            source.Play();
            Animation& clips = speaker.AddComponent<Animation>();
            clips.AddClip(std::make_shared<AnimationClip>("loop", 1.0f, WrapMode::Loop));
            clips.Play("loop");
            FullScreenPanel(world.scene).AddComponent<PressProbe>().log = &presses;
            world.scene.Destroy(speaker, 60);   // still pending when the world goes
            world.input.Press({640, 360});      // held when the world goes
            world.Frame(FrameSeconds);
            world.Frame(FrameSeconds);
            ASSERT_EQ(services.audio.VoiceCount(), 1u);
            EXPECT_EQ(world.animation.PlayerCount(), 1u);
            world.queue.Post([] { FAIL() << "a job ran after its world was gone"; });
        }
        EXPECT_EQ(services.audio.VoiceCount(), 0u) << "a sound of the scene outlived it";
        EXPECT_EQ(detail::ObjectTable::Instance().LiveCount(), liveBefore) << "objects outlived their scene";
    }
}

TEST(FrameClock, AVirtualFrameMovesTheClockByItsLengthAndTheFirstRealFrameLastsNoTime)
{
    FrameClock script(ClockKind::Virtual);
    EXPECT_EQ(script.BeginFrame(0.25), 0.25);
    EXPECT_EQ(script.BeginFrame(0.5), 0.5);
    EXPECT_EQ(script.Now(), 0.75);
    // Loading happens before the first frame; it must not become game time.
    FrameClock person(ClockKind::Real);
    EXPECT_EQ(person.BeginFrame(0.25), 0.0);
    EXPECT_GE(person.BeginFrame(0.25), 0.0);

    // The frames a faster game speed adds move either clock on by their length.
    script.BeginFollowingFrame(0.5);
    EXPECT_EQ(script.Now(), 1.25);
    const double before = person.Now();
    person.BeginFollowingFrame(100);
    EXPECT_GE(person.Now(), before + 100);
    EXPECT_LT(person.Now(), before + 101);
}

} // namespace
} // namespace gw
