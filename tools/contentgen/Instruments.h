#pragma once
// The instruments shared by the music and the stingers. Each renders one note into a fresh mono
// buffer that includes its release tail; the caller mixes it in where the note starts.

#include <cstdint>
#include <vector>

namespace gw::gen {

enum class Instrument {
    Brass,       // war brass: two saws, filter that opens with loudness, late vibrato
    Strings,     // a bowed section: detuned saws, slow attack
    Staccato,    // the same section, short bows
    Flute,       // a wooden flute: sine with breath
    Pluck,       // a harp or lute (plucked string)
    Bass,        // a low bowed or plucked bass
    Choir,       // a soft "ah" pad
    Timpani,
    Taiko,       // a big war drum
    Tom,
    Snare,
    Cymbal,
    Shaker,
};

// `seconds` is how long the note is held; the buffer runs on for the release.
std::vector<float> RenderNote(Instrument instrument, int rate, float hz, float seconds, float velocity,
                              std::uint32_t seed);

// Adds `note` into `out` from frame `start`, panned (-1 left .. 1 right) into `channels`;
// `wrap`: frames past the end continue at the start (loops).
void MixNote(std::vector<float>& out, int channels, const std::vector<float>& note, long start, float gain,
             float pan, bool wrap);

}  // namespace gw::gen
