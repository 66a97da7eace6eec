#pragma once
// The game's audio device while it is still being opened on another thread. Opening may take a
// tenth of a second (SDL waits for its device watcher when a driver fails) and nothing of the
// scene's build needs it: the World is made over this stand-in, and the first call that needs the
// device itself waits for it, so no sound is lost. Main thread only, like any device; it may be
// handed to another thread between calls.

#include <future>
#include <memory>

#include "platform/audio/AudioDevice.h"

namespace gw::app {

class OpeningAudioDevice final : public AudioDevice {
public:
    // `opening` yields the device (never nullptr).
    explicit OpeningAudioDevice(std::future<std::unique_ptr<AudioDevice>> opening);
    // The device goes here, once it is open, so it closes before SDL does.
    ~OpeningAudioDevice() override;

    VoiceId Play(const std::shared_ptr<const AudioClip>& clip, bool loop, float volume) override;
    void Stop(VoiceId voice) override { Device().Stop(voice); }
    void Pause(VoiceId voice) override { Device().Pause(voice); }
    void Resume(VoiceId voice) override { Device().Resume(voice); }
    void SetVolume(VoiceId voice, float volume) override { Device().SetVolume(voice, volume); }
    bool IsPlaying(VoiceId voice) const override { return Device().IsPlaying(voice); }
    std::size_t VoiceCount() const override { return Device().VoiceCount(); }
    bool IsAudible() const override { return Device().IsAudible(); }
    void PauseAll() override { Device().PauseAll(); }
    void ResumeAll() override { Device().ResumeAll(); }
    void BeforeUpdate(float deltaSeconds) override { Device().BeforeUpdate(deltaSeconds); }
    void AfterUpdate(float deltaSeconds) override { Device().AfterUpdate(deltaSeconds); }

private:
    AudioDevice& Device() const;

    mutable std::future<std::unique_ptr<AudioDevice>> opening;
    mutable std::unique_ptr<AudioDevice> device;
};

} // namespace gw::app
