#include "contentgen/Music.h"

#include <cmath>
#include <map>
#include <tuple>

namespace gw::gen {

std::vector<std::string> MusicNames() { return {"music_1", "music_2", "music_3"}; }

Audio RenderScore(const Score& score)
{
    Audio out;
    out.rate = MusicRate;
    out.channels = 2;
    const double secondsPerBeat = 60.0 / double(score.bpm);
    const long frames = std::lround(double(score.bars * score.beatsPerBar) * secondsPerBeat * MusicRate);
    out.samples.assign(std::size_t(frames) * 2, 0.0f);
    // Scores repeat the same note a great deal (drum strokes, bass tread, pad chords): each distinct
    // note is rendered once in two takes that alternate, so repeats still differ a little.
    using Key = std::tuple<int, long, long, long, int>;
    std::map<Key, std::vector<float>> takes;
    std::map<Key, int> uses;
    for (const Note& n : score.notes) {
        Key base{int(n.instrument), std::lround(n.midi * 100), std::lround(n.beats * 1000), std::lround(n.velocity * 1000), 0};
        Key key = base;
        std::get<4>(key) = uses[base]++ % 2;
        auto it = takes.find(key);
        if (it == takes.end()) {
            std::uint32_t seed = std::uint32_t(std::get<0>(key) * 7919 + std::get<1>(key) * 31 + std::get<2>(key) * 17 +
                                               std::get<3>(key) * 13 + std::get<4>(key) * 104729);
            it = takes.emplace(key, RenderNote(n.instrument, MusicRate, MidiHz(n.midi), float(n.beats * secondsPerBeat),
                                               n.velocity, seed))
                     .first;
        }
        long start = std::lround(double(n.beat) * secondsPerBeat * MusicRate);
        MixNote(out.samples, 2, it->second, start, n.gain, n.pan, true);
    }
    LoopReverb(out, score.reverbRoom, 0.4f, score.reverbWet);
    // Gentle saturation glues the mix; it works sample by sample, so the loop stays seamless.
    Normalize(out, 1.0f);
    for (float& s : out.samples) s = SoftClip(s * 1.3f);
    Normalize(out, 0.89f);
    return out;
}

}  // namespace gw::gen
