/*
 * Makes sound one sample at a time, then finishes it as whole buffers. Noise, oscillators and
 * filters carry state from call to call, so a voice needs its own objects and one call per output
 * sample, while the envelope, pitch and clipping functions depend on their arguments alone. The
 * reverbs copy the dry samples, feed a mono mix of them through a bank of delay lines and write
 * the mixed result back into the same buffer.
 */
#include "contentgen/Synth.h"

#include <algorithm>
#include <cmath>

namespace gw::gen {

namespace {

constexpr float TwoPi = 6.28318530718f;

// Smooths a step at the phase wrap; `t` is the phase in 0..1 and `dt` the phase step per sample.
// The result climbs from 0 to 1 in the last step before the wrap, restarts at -1 and returns to 0
// one step after it. With dt = 0.01 and t = 0.005 it gives -0.25.
float PolyBlep(float t, float dt)
{
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

}  // namespace

float Noise::Uniform01()
{
    // A zero state would stay zero through these shifts, which is why the constructor replaces a
    // zero seed.
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // The top 24 bits fit a float exactly, so the largest result is 16777215 / 16777216, still
    // below 1.
    return float(state >> 8) / 16777216.0f;
}

float Noise::White() { return Uniform01() * 2 - 1; }

float Noise::Pink()
{
    float w = White();
    b0 = 0.99886f * b0 + w * 0.0555179f;
    b1 = 0.99332f * b1 + w * 0.0750759f;
    b2 = 0.96900f * b2 + w * 0.1538520f;
    b3 = 0.86650f * b3 + w * 0.3104856f;
    b4 = 0.55000f * b4 + w * 0.5329522f;
    b5 = -0.7616f * b5 - w * 0.0168980f;
    float out = b0 + b1 + b2 + b3 + b4 + b5 + b6 + w * 0.5362f;
    // Holds this white sample for the next call, so it must be set after the sum has read the
    // previous one.
    b6 = w * 0.115926f;
    return out * 0.11f;
}

float Noise::Brown()
{
    // The 0.995 leak pulls the sum back towards zero; a plain running sum would wander off without
    // limit.
    brown = brown * 0.995f + White() * 0.1f;
    return brown * 1.6f;
}

void Oscillator::Advance(float hz)
{
    dt = hz / rate;
    phase += dt;
    if (phase >= 1) phase -= std::floor(phase);
}

float Oscillator::Sine(float hz)
{
    float v = std::sin(TwoPi * phase);
    Advance(hz);
    return v;
}

float Oscillator::Saw(float hz)
{
    // Set before PolyBlep, which needs this call's step and not the one left from the last call.
    dt = hz / rate;
    float v = 2 * phase - 1 - PolyBlep(phase, dt);
    Advance(hz);
    return v;
}

float Oscillator::Square(float hz, float width)
{
    dt = hz / rate;
    float v = phase < width ? 1.0f : -1.0f;
    v += PolyBlep(phase, dt);
    // Moves the falling edge at `width` to phase 0, where PolyBlep expects a step: width 0.25 and
    // phase 0.25 give 1.0, wrapped to 0.
    float shifted = phase + (1 - width);
    shifted -= std::floor(shifted);
    v -= PolyBlep(shifted, dt);
    Advance(hz);
    return v;
}

float Oscillator::Triangle(float hz)
{
    // A leaky-integrated band-limited square.
    float sq = Square(hz, 0.5f);
    // Half a period lasts rate / (2 * hz) samples, so this step moves the wave by 2 in that time:
    // at 441 Hz and 44100, 50 samples of 0.04. The leak lets a constant offset fade.
    triState = triState * 0.999f + sq * 4.0f * hz / rate;
    return triState;
}

// Dividing by a0 here spares the per-sample filter the division. The history x1..y2 is left alone,
// so a filter can be retuned in the middle of a sound.
void Biquad::Set(float nb0, float nb1, float nb2, float a0, float na1, float na2)
{
    b0 = nb0 / a0;
    b1 = nb1 / a0;
    b2 = nb2 / a0;
    a1 = na1 / a0;
    a2 = na2 / a0;
}

void Biquad::LowPass(float rate, float hz, float q)
{
    // Stays below half the sample rate, so that sin(w) and with it alpha remain positive for a
    // positive q.
    hz = std::clamp(hz, 10.0f, rate * 0.45f);
    float w = TwoPi * hz / rate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
    Set((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

void Biquad::HighPass(float rate, float hz, float q)
{
    hz = std::clamp(hz, 10.0f, rate * 0.45f);
    float w = TwoPi * hz / rate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
    Set((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

void Biquad::BandPass(float rate, float hz, float q)
{
    hz = std::clamp(hz, 10.0f, rate * 0.45f);
    float w = TwoPi * hz / rate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
    Set(alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha);
}

void Biquad::Peak(float rate, float hz, float q, float gainDb)
{
    hz = std::clamp(hz, 10.0f, rate * 0.45f);
    // `a` is the square root of the linear gain, which the centre frequency receives as a * a: 12
    // dB gives about 1.995, a gain near 3.98. At 0 dB both halves of the filter match and the
    // signal passes unchanged.
    float a = std::pow(10.0f, gainDb / 40), w = TwoPi * hz / rate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
    Set(1 + alpha * a, -2 * c, 1 - alpha * a, 1 + alpha / a, -2 * c, 1 - alpha / a);
}

float Biquad::operator()(float x)
{
    float y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
}

float Adsr(float t, float attack, float decay, float sustain, float hold, float release)
{
    if (t < 0) return 0;
    float level;
    // A zero attack or decay never enters its branch, so neither divides by zero.
    if (t < attack)
        level = t / attack;
    else if (t < attack + decay)
        level = 1 - (1 - sustain) * (t - attack) / decay;
    else
        level = sustain;
    if (t > hold) {
        // Release from wherever the envelope was when the note let go.
        float at = Adsr(hold, attack, decay, sustain, hold + 1, release);
        // The inner call passes hold + 1 to keep out of this branch and so end the recursion.
        // Halfway through the release, a level of 0.5 has fallen to 0.5 * 0.25 = 0.125.
        float r = (t - hold) / release;
        return r >= 1 ? 0 : at * (1 - r) * (1 - r);
    }
    return level;
}

// 6.9078 is the natural logarithm of 1000.
float Decay(float t, float seconds) { return t < 0 ? 0 : std::exp(-6.9078f * t / seconds); }

float MidiHz(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }

float SoftClip(float x) { return std::tanh(x); }

namespace {

// Freeverb's layout, delays scaled to the sample rate: 4 combs and 2 all-passes per channel.
struct ReverbState {
    struct Line {
        std::vector<float> buf;
        std::size_t at = 0;
        float store = 0;
    };
    std::vector<Line> combs[2], passes[2];
    float feedback, damp;

    // A room of 0..1 gives a feedback of 0.7..0.98; it must stay below 1 for the tails to die
    // away.
    ReverbState(int rate, float room, float damping) : feedback(0.7f + 0.28f * room), damp(damping)
    {
        // These are lengths in samples at 44100 Hz: 1116 becomes 1214 at 48000. The second
        // channel's lines are 23 longer, which makes the two sides differ although both get the
        // same input.
        const int combMs[4] = {1116, 1188, 1277, 1356}, passMs[2] = {556, 441};
        for (int ch = 0; ch < 2; ++ch) {
            for (int c : combMs) combs[ch].push_back({std::vector<float>(std::size_t((c + ch * 23) * rate / 44100), 0.0f)});
            for (int p : passMs) passes[ch].push_back({std::vector<float>(std::size_t((p + ch * 23) * rate / 44100), 0.0f)});
        }
    }

    // The combs run side by side and are summed, each damping the highs in its feedback through
    // `store`; the all-passes then follow one another to thicken the echoes. A line's slot is read
    // before it is overwritten, so its delay equals the buffer's length.
    float Process(int ch, float in)
    {
        float out = 0;
        for (Line& l : combs[ch]) {
            float y = l.buf[l.at];
            l.store = y * (1 - damp) + l.store * damp;
            l.buf[l.at] = in + l.store * feedback;
            if (++l.at == l.buf.size()) l.at = 0;
            out += y;
        }
        for (Line& l : passes[ch]) {
            float b = l.buf[l.at];
            l.buf[l.at] = out + b * 0.5f;
            if (++l.at == l.buf.size()) l.at = 0;
            out = b - out;
        }
        return out;
    }
};

// With `keep` false the pass only fills the delay lines and leaves the audio as it was.
void Run(Audio& audio, ReverbState& state, const std::vector<float>& dry, float wet, bool keep, int from = 0)
{
    const int ch = audio.channels;
    for (int f = from; f < audio.Frames(); ++f) {
        float mono = 0;
        for (int c = 0; c < ch; ++c) mono += dry[std::size_t(f * ch + c)];
        mono *= 0.015f / float(ch);
        for (int c = 0; c < ch; ++c) {
            float w = state.Process(ch == 2 ? c : 0, mono);
            if (keep) audio.samples[std::size_t(f * ch + c)] = dry[std::size_t(f * ch + c)] * (1 - wet * 0.5f) + w * wet * 3.0f;
        }
    }
}

}  // namespace

void LoopReverb(Audio& audio, float room, float damping, float wet)
{
    // Both passes share this state; a new one for the second would begin with silent lines. A loop
    // shorter than four seconds is primed from frame 0.
    ReverbState state(audio.rate, room, damping);
    std::vector<float> dry = audio.samples;
    // Priming with the loop's last few seconds is enough: the tail has died by 60 dB in under two.
    Run(audio, state, dry, wet, false, std::max(0, audio.Frames() - 4 * audio.rate));
    Run(audio, state, dry, wet, true);
}

void Reverb(Audio& audio, float room, float damping, float wet, float tail)
{
    // Lengthened before the copy below, because Run reads the dry samples at each frame of the
    // longer buffer.
    audio.samples.resize(audio.samples.size() + std::size_t(tail * float(audio.rate)) * std::size_t(audio.channels), 0.0f);
    ReverbState state(audio.rate, room, damping);
    std::vector<float> dry = audio.samples;
    Run(audio, state, dry, wet, true);
}

void Normalize(Audio& audio, float peak)
{
    float m = 0;
    for (float s : audio.samples) m = std::max(m, std::abs(s));
    // A silent or empty buffer has no peak to divide by.
    if (m <= 0) return;
    for (float& s : audio.samples) s *= peak / m;
}

}  // namespace gw::gen
