/*
 * Plays a clip piece by piece through an SDL audio stream, which converts it to the output format
 * on demand. Open builds the reader, the converter and one reusable block; Fill drains the
 * converter and calls Refill whenever it comes up short. Refill puts in the next block, rewinds a
 * looping clip, or flushes the converter and then sets `finished`, after which Fill writes only
 * silence.
 */
#include "platform/desktop/ClipStream.h"

#include <SDL_audio.h>

#include <cstring>

namespace gw {

namespace {

// About 90 ms of a 44.1 kHz clip: few reads, and small next to what the clip would take whole.
constexpr std::size_t BlockFrames = 4096;

} // namespace

ClipStream::ClipStream(std::shared_ptr<const AudioClip> clip, bool loop_, std::string& error)
    : reader(std::move(clip), error), loop(loop_)
{
}

std::unique_ptr<ClipStream> ClipStream::Open(std::shared_ptr<const AudioClip> clip, bool loop, const OutputFormat& output,
                                             std::string& error)
{
    if (!clip) {
        error = "no clip";
        return nullptr;
    }
    const SDL_AudioFormat source = clip->Format() == SampleFormat::Int16 ? AUDIO_S16SYS : AUDIO_F32SYS;
    const int channels = clip->Channels();
    const int frequencyHz = clip->FrequencyHz();
    const std::size_t frameBytes = clip->FrameBytes();
    // Everything needed from the clip is read above, because the move leaves `clip` null.
    std::unique_ptr<ClipStream> stream(new ClipStream(std::move(clip), loop, error));
    if (!stream->reader.Ok()) return nullptr;
    stream->converter = SDL_NewAudioStream(source, static_cast<Uint8>(channels), frequencyHz, output.format,
                                           static_cast<Uint8>(output.channels), output.frequencyHz);
    if (!stream->converter) {
        error = SDL_GetError();
        return nullptr;
    }
    // Unsigned 8-bit samples rest at their midpoint, 0x80; the signed and float formats rest at
    // zero.
    stream->silence = output.format == AUDIO_U8 ? 0x80 : 0;
    stream->block.resize(BlockFrames * frameBytes);
    return stream;
}

ClipStream::~ClipStream()
{
    if (converter) SDL_FreeAudioStream(converter);
}

void ClipStream::Fill(std::uint8_t* out, std::size_t byteCount)
{
    std::size_t done = 0;
    while (done < byteCount) {
        if (Finished()) {
            std::memset(out + done, silence, byteCount - done);
            return;
        }
        const int got = SDL_AudioStreamGet(converter, out + done, static_cast<int>(byteCount - done));
        if (got < 0) {
            // The next pass of the loop sees the flag and fills the rest with silence.
            finished.store(true, std::memory_order_release);
            continue;
        }
        done += static_cast<std::size_t>(got);
        // Fewer than asked for: the converter has given all it holds.
        if (done < byteCount) Refill();
    }
}

void ClipStream::Refill()
{
    std::size_t read = reader.Read(block.data(), block.size());
    // A rewind must be followed by a successful read before another is tried, so a clip that
    // yields nothing falls through to the end.
    if (read == 0 && loop && readSinceRewind) {
        reader.Rewind();
        readSinceRewind = false;
        read = reader.Read(block.data(), block.size());
    }
    if (read > 0) {
        readSinceRewind = true;
        if (SDL_AudioStreamPut(converter, block.data(), static_cast<int>(read)) != 0) {
            finished.store(true, std::memory_order_release);
        }
        return;
    }
    // The end: what the converter still holds back for its filter comes out, then silence.
    if (!flushed && SDL_AudioStreamFlush(converter) == 0) {
        // Fill now collects the flushed tail; when that runs short too, the next Refill finds
        // `flushed` set and finishes.
        flushed = true;
        return;
    }
    finished.store(true, std::memory_order_release);
}

} // namespace gw
