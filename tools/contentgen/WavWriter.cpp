/*
 * Builds a whole WAV file in memory: a 44-byte header, then the samples. Numbers are appended low
 * byte first by shifting, so the result doesn't depend on the machine's byte order. The data size
 * is worked out up front because the header states it before the samples come.
 */
#include "contentgen/WavWriter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace gw::gen {

namespace {

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(v >> (8 * i)));
}

void Put16(std::vector<std::uint8_t>& out, std::uint16_t v)
{
    out.push_back(std::uint8_t(v));
    out.push_back(std::uint8_t(v >> 8));
}

void Tag(std::vector<std::uint8_t>& out, const char* tag)
{
    for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(tag[i]));
}

}  // namespace

std::vector<std::uint8_t> WriteWav(const Audio& audio)
{
    const std::uint32_t dataBytes = std::uint32_t(audio.samples.size() * 2);
    const std::uint16_t channels = std::uint16_t(audio.channels);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    Tag(out, "RIFF");
    // This size leaves out the tag and the size field themselves: 44 - 8 = 36.
    Put32(out, 36 + dataBytes);
    Tag(out, "WAVE");
    Tag(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1);   // PCM
    Put16(out, channels);
    Put32(out, std::uint32_t(audio.rate));
    Put32(out, std::uint32_t(audio.rate) * channels * 2);
    Put16(out, std::uint16_t(channels * 2));
    Put16(out, 16);
    Tag(out, "data");
    Put32(out, dataBytes);
    for (float s : audio.samples) {
        // Clamped before scaling, since a louder sample would wrap round in 16 bits. -1 becomes
        // -32767, so -32768 is not used.
        long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        Put16(out, std::uint16_t(std::int16_t(v)));
    }
    return out;
}

}  // namespace gw::gen
