#pragma once
// A clip converted to the sound card's format as the mixer asks for more, for clips too long to
// convert whole before they play (music): a few kilobytes of buffers where a converted copy would
// take megabytes for as long as the clip lives. Made on the main thread; Fill runs on the audio
// thread, Finished may be read from any.
//
// Only for an output rate that is a whole multiple of the clip's (SupportsRates): at other ratios
// SDL's converter, given a clip piece by piece, makes samples near each piece's edge that differ
// from those of the clip converted whole, which would be heard.

#include "platform/desktop/DesktopOnly.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClipReader.h"

struct _SDL_AudioStream;   // SDL_AudioStream

namespace gw {

struct OutputFormat {
    std::uint16_t format = 0;   // an SDL_AudioFormat
    int channels = 2;
    int frequencyHz = 44100;
};

class ClipStream {
public:
    static bool SupportsRates(int clipHz, int outputHz) { return clipHz > 0 && outputHz % clipHz == 0; }
    // Null with `error` set when the clip cannot be read or converted.
    static std::unique_ptr<ClipStream> Open(std::shared_ptr<const AudioClip> clip, bool loop, const OutputFormat& output,
                                            std::string& error);
    ~ClipStream();
    ClipStream(const ClipStream&) = delete;
    ClipStream& operator=(const ClipStream&) = delete;

    // `byteCount` bytes of whole output frames: the clip from where the last call stopped, again
    // from its start where it loops, and silence once a clip that does not loop has ended.
    void Fill(std::uint8_t* out, std::size_t byteCount);
    // A clip that does not loop has been filled to its end (or its file could not be read on).
    bool Finished() const { return finished.load(std::memory_order_acquire); }

private:
    ClipStream(std::shared_ptr<const AudioClip> clip, bool loop, std::string& error);
    // More of the clip into the converter, or its end.
    void Refill();

    AudioClipReader reader;
    _SDL_AudioStream* converter = nullptr;
    bool loop = false;
    bool readSinceRewind = false;   // a loop over a file that now reads empty ends, not spins
    bool flushed = false;
    std::uint8_t silence = 0;
    std::vector<std::uint8_t> block;   // source samples, read a block at a time
    std::atomic<bool> finished{false};
};

} // namespace gw
