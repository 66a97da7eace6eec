#include "OpeningAudioDevice.h"

#include <utility>

namespace gw::app {

OpeningAudioDevice::OpeningAudioDevice(std::future<std::unique_ptr<AudioDevice>> opening_) : opening(std::move(opening_))
{
}

OpeningAudioDevice::~OpeningAudioDevice()
{
    try {
        if (opening.valid()) device = opening.get();
    } catch (...) {
        // Opening failed and nobody asked for the device: there is nothing to close.
    }
    device.reset();
}

VoiceId OpeningAudioDevice::Play(const std::shared_ptr<const AudioClip>& clip, bool loop, float volume)
{
    return Device().Play(clip, loop, volume);
}

AudioDevice& OpeningAudioDevice::Device() const
{
    if (!device) device = opening.get();
    return *device;
}

} // namespace gw::app
