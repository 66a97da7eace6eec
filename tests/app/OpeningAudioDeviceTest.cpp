// The audio device that is still being opened: nothing is lost while it opens, and it closes
// where the front end closes its device.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "OpeningAudioDevice.h"
#include "platform/audio/SilentAudioDevice.h"

namespace gw::app {
namespace {

// A silent device that says when it is closed.
class WatchedDevice final : public AudioDevice {
public:
    // The flag stays the caller's and must outlive this device, because the destructor writes to
    // it.
    explicit WatchedDevice(bool& closed) : closed(closed) {}
    ~WatchedDevice() override { closed = true; }
    VoiceId Play(const std::shared_ptr<const AudioClip>& clip, bool loop, float volume) override { return inner.Play(clip, loop, volume); }
    void Stop(VoiceId voice) override { inner.Stop(voice); }
    void Pause(VoiceId voice) override { inner.Pause(voice); }
    void Resume(VoiceId voice) override { inner.Resume(voice); }
    void SetVolume(VoiceId voice, float volume) override { inner.SetVolume(voice, volume); }
    bool IsPlaying(VoiceId voice) const override { return inner.IsPlaying(voice); }
    std::size_t VoiceCount() const override { return inner.VoiceCount(); }
    // Answered here instead of by the inner device, so the test's expectation does not rest on
    // what a silent device says.
    bool IsAudible() const override { return true; }
    void BeforeUpdate(float deltaSeconds) override { inner.BeforeUpdate(deltaSeconds); }

private:
    bool& closed;
    SilentAudioDevice inner;
};

// The caller keeps the promise and fulfils it later. A promise gives out its future once, so call
// this once for each promise.
std::future<std::unique_ptr<AudioDevice>> OpenedLater(std::promise<std::unique_ptr<AudioDevice>>& promise)
{
    return promise.get_future();
}

TEST(OpeningAudioDevice, ASoundStartedWhileItOpensPlaysOnTheDevice)
{
    // Declared outside the block, so the flag is still there when the device is destroyed and can
    // be read afterwards.
    bool closed = false;
    std::promise<std::unique_ptr<AudioDevice>> promise;
    {
        OpeningAudioDevice device(OpenedLater(promise));
        // Opened on another thread after the first call has begun waiting for it.
        std::thread opener([&] {
            // The pause makes it likely, not certain, that Play is called first; the expectations
            // hold in either order.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            promise.set_value(std::make_unique<WatchedDevice>(closed));
        });
        const auto clip = AudioClip::FromSamples("beep", std::vector<std::int16_t>(8000), 1, 8000);   // 1 s
        const VoiceId voice = device.Play(clip, false, 1.0f);
        // A thread must be joined before its object is destroyed, or the program is terminated.
        opener.join();
        EXPECT_NE(voice, 0u);
        EXPECT_TRUE(device.IsAudible());
        EXPECT_TRUE(device.IsPlaying(voice));
        // Two steps of 0.5 s add up to the clip's 1 s: after the first it still plays, after the
        // second it has ended.
        device.BeforeUpdate(0.5f);
        EXPECT_TRUE(device.IsPlaying(voice));
        device.BeforeUpdate(0.5f);
        EXPECT_FALSE(device.IsPlaying(voice)) << "frame time reaches the device";
        EXPECT_FALSE(closed);
    }
    EXPECT_TRUE(closed);
}

TEST(OpeningAudioDevice, ADeviceNobodyAskedForIsStillClosedWithIt)
{
    bool closed = false;
    std::promise<std::unique_ptr<AudioDevice>> promise;
    {
        OpeningAudioDevice device(OpenedLater(promise));
        promise.set_value(std::make_unique<WatchedDevice>(closed));
        EXPECT_FALSE(closed);
    }
    // The promise is still alive here, so dropping the future alone would leave the device in
    // their shared state and the flag false. It is true only if the wrapper took the device out
    // and destroyed it.
    EXPECT_TRUE(closed);
}

} // namespace
} // namespace gw::app
