#pragma once
// Sound synthesis primitives: a seeded noise source, band-limited oscillators, envelopes, biquad
// filters and a small stereo reverb. Buffers hold floats in -1..1, interleaved when stereo.
// Everything is deterministic: the same calls give the same samples.

#include <cstdint>
#include <vector>

namespace gw::gen {

struct Audio {
    int rate = 44100;
    int channels = 1;
    std::vector<float> samples;   // interleaved
    int Frames() const { return int(samples.size()) / channels; }
};

class Noise {
public:
    explicit Noise(std::uint32_t seed) : state(seed ? seed : 0x9e3779b9u) {}
    float White();        // uniform in -1..1
    float Uniform01();
    float Pink();         // -3 dB per octave (Paul Kellet's filter)
    float Brown();        // -6 dB per octave, leaky-integrated white
private:
    std::uint32_t state;
    float b0 = 0, b1 = 0, b2 = 0, b3 = 0, b4 = 0, b5 = 0, b6 = 0, brown = 0;
};

// A phase accumulator with band-limited (polyBLEP) saw and square waves.
class Oscillator {
public:
    explicit Oscillator(float rate, float phase = 0) : rate(rate), phase(phase) {}
    float Sine(float hz);
    float Saw(float hz);
    float Square(float hz, float width = 0.5f);
    float Triangle(float hz);
private:
    void Advance(float hz);
    float rate, phase, dt = 0, triState = 0;
};

// RBJ biquad; set a shape, then feed samples. Coefficients can change every sample.
class Biquad {
public:
    void LowPass(float rate, float hz, float q = 0.707f);
    void HighPass(float rate, float hz, float q = 0.707f);
    void BandPass(float rate, float hz, float q);
    void Peak(float rate, float hz, float q, float gainDb);
    float operator()(float x);
    void Reset() { x1 = x2 = y1 = y2 = 0; }
private:
    void Set(float b0, float b1, float b2, float a0, float a1, float a2);
    float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
};

// Attack, decay to sustain, release after `hold` seconds; linear segments, exponential-ish decay.
float Adsr(float t, float attack, float decay, float sustain, float hold, float release);
// An exponential decay that reaches 1/1000 (-60 dB) after `seconds`.
float Decay(float t, float seconds);
float MidiHz(float note);
float SoftClip(float x);

// Runs the reverb twice over `dry` (a loop), keeping the second pass, so that tails leaving the
// end of the loop come back in at its start. `wet` 0..1. Stereo in, stereo out.
void LoopReverb(Audio& audio, float roomSize, float damping, float wet);
// The same reverb for a one-shot: tails run off the end (the buffer is lengthened by `tail`).
void Reverb(Audio& audio, float roomSize, float damping, float wet, float tailSeconds);

// Scales so the largest sample is `peak`.
void Normalize(Audio& audio, float peak);

}  // namespace gw::gen
