/*
 * Synthesises single notes in code and mixes them into a longer track. RenderNote picks a voice
 * function, which sizes its own mono buffer, fills it sample by sample and returns it; MixNote
 * then adds that buffer to mono or interleaved stereo output. Within a voice the samples must be
 * computed in order, because oscillators, filters and the plucked delay line carry state from one
 * sample to the next. That state is local to the call, so notes don't affect one another.
 */
#include "contentgen/Instruments.h"

#include "contentgen/Synth.h"

#include <algorithm>
#include <cmath>

namespace gw::gen {

namespace {

constexpr float TwoPi = 6.28318530718f;

std::vector<float> Brass(int rate, float hz, float hold, float vel, std::uint32_t seed)
{
    const float release = 0.18f;
    // The buffer covers the held part plus the release tail: holding 0.5 s at 48000 Hz gives about
    // 0.68 * 48000 = 32640 samples.
    std::vector<float> out(std::size_t((hold + release) * float(rate)));
    Oscillator a{float(rate)}, b{float(rate), 0.3f}, sub{float(rate), 0.6f};
    Biquad lp;
    Noise breath(seed);
    for (std::size_t i = 0; i < out.size(); ++i) {
        float t = float(i) / float(rate);
        float env = Adsr(t, 0.045f, 0.12f, 0.78f, hold, release);
        // A brass note scoops up into pitch and gets a vibrato once it has settled.
        float scoop = 1.0f - 0.03f * std::exp(-t / 0.03f);
        // The vibrato depth is zero until 0.25 s, then ramps up to full at about 0.58 s, where (t
        // - 0.25) * 3 reaches 1. Shorter notes stay steady.
        float vib = 1.0f + 0.004f * std::sin(TwoPi * 5.2f * t) * std::min(1.0f, std::max(0.0f, (t - 0.25f) * 3));
        float f = hz * scoop * vib;
        float s = 0.5f * a.Saw(f * 1.002f) + 0.5f * b.Saw(f * 0.998f) + 0.25f * sub.Square(f * 0.5f);
        // The cutoff is refreshed once in eight samples, and i = 0 counts, so the filter is set
        // before its first use. At full envelope it sits at 5 times the pitch for velocity 0 and
        // 8.5 times for velocity 1, so loud notes are brighter as well as louder.
        if (i % 8 == 0) lp.LowPass(float(rate), f * (1.5f + 7.0f * env * (0.5f + 0.5f * vel)), 0.9f);
        // Breath noise joins after the low-pass, so the filter doesn't dull it. It is multiplied
        // by env twice and therefore fades faster than the tone.
        out[i] = (lp(s) + 0.02f * breath.White() * env) * env * vel;
    }
    return out;
}

std::vector<float> Strings(int rate, float hz, float hold, float vel, std::uint32_t seed, bool shortBow)
{
    const float attack = shortBow ? 0.012f : 0.16f, release = shortBow ? 0.08f : 0.35f;
    std::vector<float> out(std::size_t((hold + release) * float(rate)));
    Oscillator o[3] = {Oscillator(float(rate), 0.1f), Oscillator(float(rate), 0.5f), Oscillator(float(rate), 0.8f)};
    const float detune[3] = {0.996f, 1.0f, 1.0045f};
    Biquad lp, body;
    // The cutoff follows the pitch up to about 743 Hz, where hz * 7 reaches the 5200 Hz cap.
    lp.LowPass(float(rate), std::min(5200.0f, hz * 7.0f), 0.6f);
    body.Peak(float(rate), 600.0f, 1.0f, 3.0f);
    Noise bow(seed);
    for (std::size_t i = 0; i < out.size(); ++i) {
        float t = float(i) / float(rate);
        float env = shortBow ? Adsr(t, attack, 0.08f, 0.45f, hold, release) : Adsr(t, attack, 0.2f, 0.85f, hold, release);
        // The seed shifts the vibrato phase by 0 to 6 radians, so notes with different seeds need
        // not waver in step.
        float vib = 1.0f + 0.0035f * std::sin(TwoPi * 5.6f * t + float(seed % 7));
        float s = 0;
        for (int k = 0; k < 3; ++k) s += o[k].Saw(hz * detune[k] * vib);
        s = s / 3 + 0.015f * bow.White();
        out[i] = body(lp(s)) * env * vel;
    }
    return out;
}

std::vector<float> Flute(int rate, float hz, float hold, float vel, std::uint32_t seed)
{
    const float release = 0.12f;
    std::vector<float> out(std::size_t((hold + release) * float(rate)));
    Oscillator o{float(rate)}, h{float(rate)};
    Noise n(seed);
    Biquad breath;
    breath.BandPass(float(rate), hz * 2, 2.0f);
    for (std::size_t i = 0; i < out.size(); ++i) {
        float t = float(i) / float(rate);
        float env = Adsr(t, 0.05f, 0.1f, 0.85f, hold, release);
        float vib = 1.0f + 0.006f * std::sin(TwoPi * 5.0f * t) * std::min(1.0f, t * 2);
        float s = o.Sine(hz * vib) + 0.18f * h.Sine(hz * 2 * vib) + 0.25f * breath(n.White());
        out[i] = s * env * vel * 0.7f;
    }
    return out;
}

std::vector<float> Pluck(int rate, float hz, float hold, float vel, std::uint32_t seed)
{
    // Karplus-Strong: a noise burst circulating in a delay line with a gentle low-pass.
    const float ring = std::max(hold, 0.6f) + 0.4f;
    std::vector<float> out(std::size_t(ring * float(rate)));
    // The delay line holds one period in whole samples, so 48000 / 440 = 109.09 becomes 109 and
    // the pitch is slightly rounded. The minimum of 2 keeps at and next on different cells.
    std::size_t n = std::max<std::size_t>(2, std::size_t(float(rate) / hz));
    std::vector<float> line(n);
    Noise noise(seed);
    float prev = 0;
    for (float& s : line) {
        // Averaging with the previous value softens the noise burst, and with it the pluck.
        prev = prev * 0.5f + noise.White() * 0.5f;
        s = prev;
    }
    std::size_t at = 0;
    // A cell is rewritten about hz times a second, so the loss is applied ring * hz times in all.
    // With ring 1 and hz 100 it is 0.001^(1/100), about 0.933 per pass.
    const float loss = std::pow(0.001f, 1.0f / (ring * hz));   // -60 dB over the ring time
    for (std::size_t i = 0; i < out.size(); ++i) {
        std::size_t next = (at + 1) % n;
        float y = line[at];
        line[at] = 0.5f * (line[at] + line[next]) * loss;
        at = next;
        float t = float(i) / float(rate);
        // The fade runs from hold + 0.3 to hold + 0.4 s. For holds of 0.6 s or more it reaches
        // zero just as the buffer ends; shorter ones finish in silence.
        float damp = t > hold + 0.3f ? std::max(0.0f, 1 - (t - hold - 0.3f) / 0.1f) : 1.0f;
        out[i] = y * vel * damp;
    }
    return out;
}

std::vector<float> Bass(int rate, float hz, float hold, float vel)
{
    const float release = 0.12f;
    std::vector<float> out(std::size_t((hold + release) * float(rate)));
    Oscillator a{float(rate)}, s{float(rate)};
    Biquad lp;
    for (std::size_t i = 0; i < out.size(); ++i) {
        float t = float(i) / float(rate);
        float env = Adsr(t, 0.008f, 0.15f, 0.7f, hold, release);
        lp.LowPass(float(rate), hz * (2.5f + 5.0f * Decay(t, 0.25f)), 1.1f);
        // The sine bypasses the filter, so the fundamental keeps its level while the saw's cutoff
        // moves.
        out[i] = (lp(a.Saw(hz)) * 0.7f + 0.6f * s.Sine(hz)) * env * vel;
    }
    return out;
}

std::vector<float> Choir(int rate, float hz, float hold, float vel, std::uint32_t seed)
{
    const float release = 0.4f;
    std::vector<float> out(std::size_t((hold + release) * float(rate)));
    Oscillator o[2] = {Oscillator(float(rate)), Oscillator(float(rate), 0.4f)};
    Biquad f1, f2, f3;
    // The three bands stay at fixed frequencies whatever hz is, which keeps the vowel the same
    // across pitches.
    f1.BandPass(float(rate), 750, 6);
    f2.BandPass(float(rate), 1150, 8);
    f3.BandPass(float(rate), 2600, 10);
    Noise n(seed);
    for (std::size_t i = 0; i < out.size(); ++i) {
        float t = float(i) / float(rate);
        float env = Adsr(t, 0.25f, 0.2f, 0.9f, hold, release);
        float vib = 1.0f + 0.005f * std::sin(TwoPi * 4.6f * t + float(seed % 5));
        float src = 0.5f * o[0].Saw(hz * vib * 0.997f) + 0.5f * o[1].Saw(hz * vib * 1.003f) + 0.05f * n.White();
        out[i] = (f1(src) * 1.0f + f2(src) * 0.6f + f3(src) * 0.25f) * env * vel * 2.5f;
    }
    return out;
}

// There is no hold parameter: the note lasts 1.6 s, and its upper partials get shorter decay times
// than the fundamental.
std::vector<float> Timpani(int rate, float hz, float vel, std::uint32_t seed)
{
    std::vector<float> out(std::size_t(1.6f * float(rate)));
    Oscillator a{float(rate)}, b{float(rate)}, c{float(rate)};
    Noise n(seed);
    Biquad lp;
    lp.LowPass(float(rate), 600, 0.7f);
    for (std::size_t i = 0; i < out.size(); ++i) {
        float t = float(i) / float(rate);
        float drop = 1.0f + 0.04f * std::exp(-t / 0.05f);
        float s = a.Sine(hz * drop) * Decay(t, 1.4f) + 0.4f * b.Sine(hz * 1.5f * drop) * Decay(t, 0.6f) +
                  0.25f * c.Sine(hz * 1.98f * drop) * Decay(t, 0.4f) + 0.5f * lp(n.White()) * Decay(t, 0.05f);
        out[i] = s * vel;
    }
    return out;
}

std::vector<float> Drum(int rate, float hz, float vel, std::uint32_t seed, float decay, float noiseLevel, float bend)
{
    std::vector<float> out(std::size_t((decay + 0.05f) * float(rate)));
    Oscillator a{float(rate)}, skin{float(rate)};
    Noise n(seed);
    Biquad lp;
    lp.LowPass(float(rate), hz * 6, 0.7f);
    for (std::size_t i = 0; i < out.size(); ++i) {
        float t = float(i) / float(rate);
        // The pitch starts at hz * (1 + bend) and falls back to hz. A bend of 1 starts an octave
        // up and is down to about 1.37 * hz after 25 ms.
        float f = hz * (1.0f + bend * std::exp(-t / 0.025f));
        float s = a.Sine(f) * Decay(t, decay) + 0.3f * skin.Sine(f * 2.7f) * Decay(t, decay * 0.2f) +
                  noiseLevel * lp(n.White()) * Decay(t, 0.04f);
        // Clipping comes before velocity, so a soft hit has the same distortion as a hard one and
        // differs only in level.
        out[i] = SoftClip(s * 1.3f) * vel;
    }
    return out;
}

std::vector<float> Snare(int rate, float vel, std::uint32_t seed)
{
    std::vector<float> out(std::size_t(0.3f * float(rate)));
    Oscillator a{float(rate)};
    Noise n(seed);
    Biquad bp;
    bp.BandPass(float(rate), 3200, 0.8f);
    for (std::size_t i = 0; i < out.size(); ++i) {
        float t = float(i) / float(rate);
        out[i] = (0.9f * bp(n.White()) * Decay(t, 0.18f) + 0.5f * a.Sine(190 * (1 + 0.3f * std::exp(-t / 0.01f))) * Decay(t, 0.07f)) * vel;
    }
    return out;
}

std::vector<float> Cymbal(int rate, float vel, std::uint32_t seed, float ring)
{
    std::vector<float> out(std::size_t((ring + 0.1f) * float(rate)));
    Noise n(seed);
    Biquad hp, pk;
    hp.HighPass(float(rate), 4500, 0.7f);
    pk.Peak(float(rate), 8000, 1.5f, 6);
    Oscillator m[3] = {Oscillator(float(rate)), Oscillator(float(rate), 0.3f), Oscillator(float(rate), 0.7f)};
    for (std::size_t i = 0; i < out.size(); ++i) {
        float t = float(i) / float(rate);
        // A few inharmonic square partials under the noise give the metal its shimmer.
        float metal = 0.2f * (m[0].Square(587) * m[1].Square(845) + m[2].Square(1253) * 0.5f);
        // A 4 ms ramp from zero keeps the noise from starting with a click.
        float attack = std::min(1.0f, t / 0.004f);
        out[i] = pk(hp(n.White() + metal)) * Decay(t, ring) * attack * vel * 0.6f;
    }
    return out;
}

}  // namespace

// Not every argument reaches every voice: the drums, snare, timpani and shaker ignore seconds, the
// snare, cymbal and shaker ignore hz, and the bass ignores seed.
std::vector<float> RenderNote(Instrument instrument, int rate, float hz, float seconds, float velocity, std::uint32_t seed)
{
    switch (instrument) {
    case Instrument::Brass: return Brass(rate, hz, seconds, velocity, seed);
    case Instrument::Strings: return Strings(rate, hz, seconds, velocity, seed, false);
    case Instrument::Staccato: return Strings(rate, hz, seconds, velocity, seed, true);
    case Instrument::Flute: return Flute(rate, hz, seconds, velocity, seed);
    case Instrument::Pluck: return Pluck(rate, hz, seconds, velocity, seed);
    case Instrument::Bass: return Bass(rate, hz, seconds, velocity);
    case Instrument::Choir: return Choir(rate, hz, seconds, velocity, seed);
    case Instrument::Timpani: return Timpani(rate, hz, velocity, seed);
    case Instrument::Taiko: return Drum(rate, hz, velocity, seed, 0.55f, 0.8f, 1.0f);
    case Instrument::Tom: return Drum(rate, hz, velocity, seed, 0.3f, 0.5f, 0.6f);
    case Instrument::Snare: return Snare(rate, velocity, seed);
    // Here seconds sets the ring time, with a floor of 0.15 s so a very short note still sounds
    // like a cymbal.
    case Instrument::Cymbal: return Cymbal(rate, velocity, seed, std::max(0.15f, seconds));
    case Instrument::Shaker: return Cymbal(rate, velocity * 0.5f, seed, 0.05f);
    }
    // Reached only by a value outside the enumerators. The empty buffer makes MixNote add nothing.
    return {};
}

// Adds to what is already in out and never resizes it, so the caller allocates the full track
// first. With wrap set, out must hold at least one frame, because start is taken modulo the frame
// count.
void MixNote(std::vector<float>& out, int channels, const std::vector<float>& note, long start, float gain, float pan,
             bool wrap)
{
    const long frames = long(out.size()) / channels;
    // Constant-power pan.
    const float angle = (std::clamp(pan, -1.0f, 1.0f) + 1) * 0.25f * 3.14159265f;
    const float left = channels == 2 ? std::cos(angle) * gain : gain, right = std::sin(angle) * gain;
    // The remainder of a negative number is negative in C++, hence the second step: start -10 in
    // 100 frames gives -10, then 90.
    long f = wrap ? ((start % frames) + frames) % frames : start;
    for (std::size_t i = 0; i < note.size(); ++i, ++f) {
        // One subtraction is enough because f grows by one per sample. A note longer than the loop
        // goes round again and overlaps itself.
        if (wrap && f >= frames) f -= frames;
        // Without wrap, a negative start loses the head of the note and a late one loses its tail.
        if (f < 0 || f >= frames) continue;
        if (channels == 2) {
            out[std::size_t(f) * 2] += note[i] * left;
            out[std::size_t(f) * 2 + 1] += note[i] * right;
        } else {
            out[std::size_t(f)] += note[i] * left;
        }
    }
}

}  // namespace gw::gen
