#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/animation/Animation.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace gw {
namespace {

constexpr double Frame = 0.25;   // exact in binary, so clip ends land on frame boundaries

// The system outlives the scene, as the wiring contract asks.
struct AnimatedScene {
    AnimationSystem animation;
    Scene scene;
    Engine engine{scene};

    AnimatedScene()
    {
        scene.services.Set<AnimationSystem>(&animation);
        engine.AddSystem(animation);
    }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i) engine.Frame(Frame);
    }
};

// "Arm" slides along x by 4 units per second of the clip, and turns 90 degrees about y over 1 s.
std::shared_ptr<const AnimationClip> SlideClip(const char* name, float lengthSeconds, WrapMode wrap)
{
    auto clip = std::make_shared<AnimationClip>(name, lengthSeconds, wrap);
    NodeTrack& arm = clip->Track("Arm");
    arm.position.AddKey(0, {0, 0, 0});
    arm.position.AddKey(lengthSeconds, {4 * lengthSeconds, 0, 0});
    return clip;
}

// A unit root with an "Arm" child and a clip player holding Run (loop, 1 s) and Attack (once, 0.5 s).
Animation& MakeUnit(Scene& scene, GameObject*& arm)
{
    GameObject& root = scene.CreateObject("Unit");
    arm = &scene.CreateObject("Arm", &root);
    auto& animation = root.AddComponent<Animation>();
    animation.AddClip(SlideClip("Run", 1.0f, WrapMode::Loop));
    animation.AddClip(SlideClip("Attack", 0.5f, WrapMode::Once));
    return animation;
}

void ExpectNear(Vector3 actual, Vector3 expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

TEST(AnimationClip, SamplesBetweenAndOutsideKeys)
{
    AnimationClip clip("Swing", 1.0f, WrapMode::Once);
    NodeTrack& track = clip.Track("Arm");
    track.position.AddKey(0, {0, 0, 0});
    track.position.AddKey(1, {2, 4, -6});
    track.rotation.AddKey(0, Quaternion::Identity());
    track.rotation.AddKey(1, Quaternion::AngleAxis(90, Vector3::Up()));
    track.scale.interpolation = Interpolation::Step;
    track.scale.AddKey(0, {1, 1, 1});
    track.scale.AddKey(0.5f, {3, 3, 3});

    struct Case { const char* name; float time; Vector3 position; float degrees; float scale; };
    const Case cases[] = {
        {"before the first key", -1.0f, {0, 0, 0}, 0, 1},
        {"at the first key", 0.0f, {0, 0, 0}, 0, 1},
        {"midpoint: lerp and slerp", 0.5f, {1, 2, -3}, 45, 3},
        {"step holds until its next key", 0.25f, {0.5f, 1, -1.5f}, 22.5f, 1},
        {"after the last key", 2.0f, {2, 4, -6}, 90, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const NodePose pose = clip.SampleTrack(0, c.time);
        ASSERT_TRUE(pose.hasPosition && pose.hasRotation && pose.hasScale);
        ExpectNear(pose.position, c.position);
        EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), pose.rotation), c.degrees, 1e-2f);
        EXPECT_FLOAT_EQ(pose.scale.x, c.scale);
    }
}

TEST(AnimationClip, LocalTimeWrapsLoopsAndHoldsOnceClips)
{
    struct Case { const char* name; WrapMode wrap; double since; float local; };
    const Case cases[] = {
        {"once, inside", WrapMode::Once, 0.75, 0.75f},
        {"once, past the end", WrapMode::Once, 1.25, 1.0f},
        {"loop, second pass", WrapMode::Loop, 1.25, 0.25f},
        {"loop, many passes", WrapMode::Loop, 100.5, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FLOAT_EQ(AnimationClip("c", 1.0f, c.wrap).LocalTime(c.since), c.local);
    }
}

TEST(Animation, PlayContinuesAPlayingClipAndStopsTheOthers)
{
    AnimatedScene s;
    GameObject* arm = nullptr;
    Animation& animation = MakeUnit(s.scene, arm);

    ASSERT_TRUE(animation.Play("Run"));
    s.Frames(2);
    ASSERT_DOUBLE_EQ(animation.Time("Run"), 0.5);
    animation.Play("Run");   // every tick does this: it must not rewind
    EXPECT_DOUBLE_EQ(animation.Time("Run"), 0.5);
    s.Frames(1);
    EXPECT_DOUBLE_EQ(animation.Time("Run"), 0.75);

    animation.Play("Attack");
    EXPECT_FALSE(animation.IsPlaying("Run"));
    EXPECT_TRUE(animation.IsPlaying("Attack"));
    EXPECT_DOUBLE_EQ(animation.Time("Run"), 0.0);
    EXPECT_DOUBLE_EQ(animation.Time("Attack"), 0.0);
    EXPECT_FALSE(animation.Play("NoSuchClip"));
    EXPECT_TRUE(animation.IsPlaying("Attack"));
}

TEST(Animation, OnceClipPlaysUntilExactlyItsEnd)
{
    struct Case { const char* clip; int frames; bool playing; double time; };
    const Case cases[] = {
        {"Attack", 1, true, 0.25},
        {"Attack", 2, false, 0.0},   // 0.5 s: its length
        {"Attack", 5, false, 0.0},
        {"Run", 2, true, 0.5},
        {"Run", 10, true, 2.5},     // loops keep counting past their length
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.clip) + " after " + std::to_string(c.frames) + " frames");
        AnimatedScene s;
        GameObject* arm = nullptr;
        Animation& animation = MakeUnit(s.scene, arm);
        animation.Play(c.clip);
        s.Frames(c.frames);
        EXPECT_EQ(animation.IsPlaying(c.clip), c.playing);
        EXPECT_EQ(animation.IsPlaying(), c.playing);
        EXPECT_DOUBLE_EQ(animation.Time(c.clip), c.time);
    }
}

TEST(Animation, EndedClipHoldsItsLastPoseAndRestartsWhenPlayedAgain)
{
    AnimatedScene s;
    GameObject* arm = nullptr;
    Animation& animation = MakeUnit(s.scene, arm);
    animation.Play("Attack");
    s.Frames(1);
    ExpectNear(arm->transform().LocalPosition(), {1, 0, 0});   // 0.25 s, midway between the keys
    s.Frames(1);
    ExpectNear(arm->transform().LocalPosition(), {2, 0, 0});   // the last key, written as it ended

    // A stopped player no longer writes, so game code may move the part.
    arm->transform().SetLocalPosition({9, 9, 9});
    s.Frames(2);
    ExpectNear(arm->transform().LocalPosition(), {9, 9, 9});

    animation.Play("Attack");
    EXPECT_TRUE(animation.IsPlaying("Attack"));
    s.Frames(1);
    EXPECT_DOUBLE_EQ(animation.Time("Attack"), 0.25);
}

// A figure drawn far away by one stand-in shows no pose: while unseen the parts are not written,
// time runs on, and once seen again the pose of the present time is written at once, the ended
// clip's last one included.
TEST(Animation, AnUnseenPoseIsNotWrittenAndIsCaughtUpWhenSeenAgain)
{
    AnimatedScene s;
    GameObject* arm = nullptr;
    Animation& animation = MakeUnit(s.scene, arm);
    struct Case {
        const char* clip;
        double time;        // after three frames unseen: an ended clip plays no more
        Vector3 caughtUp;   // the arm's place as soon as it is seen again
    };
    const Case cases[] = {{"Run", 0.75, {3, 0, 0}}, {"Attack", 0, {2, 0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clip);
        arm->transform().SetLocalPosition({9, 9, 9});
        animation.Play(c.clip);
        animation.SetPoseSeen(false);
        s.Frames(3);
        ExpectNear(arm->transform().LocalPosition(), {9, 9, 9});
        EXPECT_DOUBLE_EQ(animation.Time(c.clip), c.time) << "time runs on";
        animation.SetPoseSeen(true);
        ExpectNear(arm->transform().LocalPosition(), c.caughtUp);
        animation.Stop();
    }
}

// What a unit's tick sees: times as of the current frame, and a pose drawn for a clip started in
// that very Update.
TEST(Animation, UpdateSeesTimesOfTheCurrentFrame)
{
    struct Reader final : Behaviour {
        Animation* animation = nullptr;
        std::vector<double> times;
        std::vector<bool> playing;
        void Update(float) override
        {
            if (times.empty()) animation->Play("Attack");
            times.push_back(animation->Time("Attack"));
            playing.push_back(animation->IsPlaying("Attack"));
        }
    };
    AnimatedScene s;
    GameObject* arm = nullptr;
    Animation& animation = MakeUnit(s.scene, arm);
    auto& reader = animation.gameObject().AddComponent<Reader>();
    reader.animation = &animation;

    s.Frames(1);
    ExpectNear(arm->transform().LocalPosition(), {0, 0, 0});   // drawn at its first key
    s.Frames(3);
    EXPECT_EQ(reader.times, (std::vector<double>{0, 0.25, 0, 0}));
    EXPECT_EQ(reader.playing, (std::vector<bool>{true, true, false, false}));
}

TEST(Animation, CloneHasItsOwnPlayerState)
{
    AnimatedScene s;
    GameObject* arm = nullptr;
    Animation& original = MakeUnit(s.scene, arm);
    original.Play("Run");
    s.Frames(1);

    Animation& clone = s.scene.Instantiate(original);
    GameObject* cloneArm = clone.gameObject().FindChild("Arm");
    ASSERT_NE(cloneArm, nullptr);
    EXPECT_FALSE(clone.IsPlaying());
    ASSERT_EQ(clone.ClipCount(), 2u);
    EXPECT_EQ(clone.Clips()[0]->name, "Run");
    EXPECT_EQ(clone.Clips()[1]->name, "Attack");

    clone.Play("Attack");
    s.Frames(1);
    EXPECT_DOUBLE_EQ(original.Time("Run"), 0.5);
    EXPECT_DOUBLE_EQ(clone.Time("Attack"), 0.25);
    ExpectNear(arm->transform().LocalPosition(), {2, 0, 0});        // Run at 0.5 s
    ExpectNear(cloneArm->transform().LocalPosition(), {1, 0, 0});   // Attack at 0.25 s, on the clone's own arm
}

TEST(Animation, InactiveOrDestroyedPlayersStopAdvancing)
{
    AnimatedScene s;
    GameObject* arm = nullptr;
    Animation& animation = MakeUnit(s.scene, arm);
    animation.Play("Run");
    s.Frames(1);
    animation.gameObject().SetActive(false);
    s.Frames(2);
    EXPECT_DOUBLE_EQ(animation.Time("Run"), 0.25);
    animation.gameObject().SetActive(true);
    s.Frames(1);
    EXPECT_DOUBLE_EQ(animation.Time("Run"), 0.5);

    s.scene.Destroy(animation.gameObject());
    EXPECT_EQ(s.animation.PlayerCount(), 0u);
    s.Frames(2);   // the freed player must not be touched again
}

TEST(Animator, NormalisedTimeReachesOneAndStays)
{
    struct Case { const char* name; WrapMode wrap; int frames; float normalized; };
    const Case cases[] = {
        {"once, halfway", WrapMode::Once, 2, 0.5f},
        {"once, at its end", WrapMode::Once, 4, 1.0f},
        {"once, long after", WrapMode::Once, 9, 1.0f},
        {"loop, second pass", WrapMode::Loop, 6, 1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AnimatedScene s;
        GameObject& camera = s.scene.CreateObject("Camera");
        auto& animator = camera.AddComponent<Animator>();
        animator.AddState("CamAnimGreenArcher", std::make_shared<AnimationClip>("fly", 1.0f, c.wrap));
        ASSERT_TRUE(animator.Play("CamAnimGreenArcher"));
        s.Frames(c.frames);
        const AnimatorStateInfo info = animator.GetCurrentAnimatorStateInfo(0);
        EXPECT_EQ(info.name, "CamAnimGreenArcher");
        EXPECT_FLOAT_EQ(info.normalizedTime, c.normalized);
    }
}

// A camera that hides itself when its flight ends must fly again when it is shown again.
TEST(Animator, BecomingActiveRestartsItsState)
{
    AnimatedScene s;
    GameObject& camera = s.scene.CreateObject("Camera");
    auto& animator = camera.AddComponent<Animator>();
    animator.AddState("Intro", std::make_shared<AnimationClip>("intro", 0.5f, WrapMode::Once));
    animator.AddState("Flight", std::make_shared<AnimationClip>("flight", 1.0f, WrapMode::Once));
    EXPECT_EQ(animator.CurrentStateName(), "Intro");   // the default state, entered when added
    s.Frames(2);
    ASSERT_FLOAT_EQ(animator.NormalizedTime(), 1.0f);

    camera.SetActive(false);
    camera.SetActive(true);
    EXPECT_EQ(animator.CurrentStateName(), "Intro");
    EXPECT_FLOAT_EQ(animator.NormalizedTime(), 0.0f);

    // Played while hidden, then shown: that state runs, from the start.
    camera.SetActive(false);
    animator.Play("Flight");
    s.Frames(2);
    camera.SetActive(true);
    EXPECT_EQ(animator.CurrentStateName(), "Flight");
    EXPECT_FLOAT_EQ(animator.NormalizedTime(), 0.0f);
    s.Frames(1);
    EXPECT_FLOAT_EQ(animator.NormalizedTime(), 0.25f);
}

// A model's camera node carries its own animator: the clip, made relative to that node, moves the
// node itself through the empty path and its children by their remaining paths.
TEST(Animator, PosesItsOwnObjectThroughARelativeClip)
{
    AnimationClip modelClip("fly", 1.0f, WrapMode::Once);
    modelClip.Track("Rig/Camera").position.AddKey(0, {0, 0, 0});
    modelClip.Track("Rig/Camera").position.AddKey(1, {0, 0, 8});
    modelClip.Track("Rig/Camera/Lens").scale.AddKey(0, {1, 1, 1});
    modelClip.Track("Rig/Camera/Lens").scale.AddKey(1, {3, 3, 3});
    modelClip.Track("Rig/Other").position.AddKey(0, {5, 5, 5});
    const AnimationClip relative = modelClip.RelativeTo("Rig/Camera");
    ASSERT_EQ(relative.tracks.size(), 2u);

    AnimatedScene s;
    GameObject& camera = s.scene.CreateObject("Camera");
    GameObject& lens = s.scene.CreateObject("Lens", &camera);
    auto& animator = camera.AddComponent<Animator>();
    animator.AddState("Fly", std::make_shared<AnimationClip>(relative));
    s.Frames(2);
    ExpectNear(camera.transform().LocalPosition(), {0, 0, 4});
    ExpectNear(lens.transform().LocalScale(), {2, 2, 2});
}

} // namespace
} // namespace gw
