#pragma once
// Reads a clip's samples from its start, a piece at a time: from memory, or from its file for a
// clip kept there. Holds the clip, so the samples stay valid while a device's audio thread reads
// them. One reader per playing voice; not shared between threads.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"

namespace gw {

class AudioClipReader {
public:
    // A clip kept in its file is opened here; Ok() is false when that fails or the file is no
    // longer the one loaded, with `error` set.
    AudioClipReader(std::shared_ptr<const AudioClip> clip, std::string& error);
    ~AudioClipReader();
    AudioClipReader(const AudioClipReader&) = delete;
    AudioClipReader& operator=(const AudioClipReader&) = delete;

    bool Ok() const { return clip != nullptr; }
    // Up to `maxBytes` (rounded down to whole frames) of the next samples; 0 at the end. A file
    // cut short while it is read ends where it now ends.
    std::size_t Read(std::uint8_t* out, std::size_t maxBytes);
    void Rewind() { position = 0; }

private:
    std::shared_ptr<const AudioClip> clip;   // null when not Ok
    int fd = -1;                             // open while reading a clip kept in its file
    std::size_t position = 0;                // bytes from the first sample
};

} // namespace gw
