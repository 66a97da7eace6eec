/*
 * Copies a clip's sample bytes out in whole frames, keeping its place as one byte position. The
 * constructor sets the clip only after any file checks have passed, so a null clip marks a failed
 * reader and Read then returns 0. File reads take their offset from that position, so rewinding
 * needs no seek.
 */
#include "platform/audio/AudioClipReader.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/core/RegularFile.h"

namespace gw {

AudioClipReader::AudioClipReader(std::shared_ptr<const AudioClip> clip_, std::string& error)
{
    if (!clip_) {
        error = "no clip";
        return;
    }
    if (clip_->InFile()) {
        RegularFileResult refusal;
        fd = OpenRegularFile(clip_->FilePath(), refusal);
        if (fd < 0) {
            error = clip_->FilePath() + ": " + refusal.reason;
            return;
        }
        struct stat info {};
        // The stamp is taken from the open descriptor, so it describes the very file that will be
        // read, even if the path is replaced meanwhile.
        if (::fstat(fd, &info) != 0 || !(AudioClip::StampOf(info) == clip_->Stamp())) {
            error = clip_->FilePath() + ": changed since it was loaded";
            ::close(fd);
            fd = -1;
            return;
        }
    }
    clip = std::move(clip_);
}

AudioClipReader::~AudioClipReader()
{
    if (fd >= 0) ::close(fd);
}

std::size_t AudioClipReader::Read(std::uint8_t* out, std::size_t maxBytes)
{
    if (!clip) return 0;
    const std::size_t frameBytes = clip->FrameBytes();
    // With 4-byte frames, room for 10 bytes and 100 left, this gives 10 / 4 * 4 = 8.
    const std::size_t wanted = std::min(maxBytes, clip->ByteCount() - position) / frameBytes * frameBytes;
    if (wanted == 0) return 0;
    if (!clip->InFile()) {
        std::memcpy(out, clip->Bytes() + position, wanted);
        position += wanted;
        return wanted;
    }
    std::size_t got = 0;
    while (got < wanted) {
        const ssize_t n = ::pread(fd, out + got, wanted - got, static_cast<off_t>(clip->FileOffset() + position + got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    got = got / frameBytes * frameBytes;
    // A short read is where the file now ends: the clip ends there too.
    position = got < wanted ? clip->ByteCount() : position + got;
    return got;
}

} // namespace gw
