#pragma once
// The three battle tracks: scores of notes on a beat grid, rendered at 22050 Hz stereo on a circle
// (notes and reverb tails that run past the last bar come back in at the first), so each track
// loops without a seam.

#include "contentgen/Instruments.h"
#include "contentgen/Synth.h"

#include <string>
#include <vector>

namespace gw::gen {

struct Note {
    float beat = 0;        // start, in beats from the top of the loop
    float beats = 1;       // held for
    float midi = 60;       // pitch (ignored by unpitched drums)
    float velocity = 0.8f;
    Instrument instrument = Instrument::Strings;
    float pan = 0;         // -1 left .. 1 right
    float gain = 1;
};

struct Score {
    std::string name;
    float bpm = 120;
    int beatsPerBar = 4;
    int bars = 32;
    float reverbRoom = 0.6f, reverbWet = 0.25f;
    std::vector<Note> notes;
    float Seconds() const { return float(bars * beatsPerBar) * 60.0f / bpm; }
};

constexpr int MusicRate = 22050;

std::vector<std::string> MusicNames();
Score ComposeTrack(const std::string& name);   // in MusicTracks.cpp
Audio RenderScore(const Score& score);

}  // namespace gw::gen
