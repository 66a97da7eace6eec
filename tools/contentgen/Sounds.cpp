/*
 * Synthesizes the game's sound effects by name, as mono buffers of float samples built from
 * oscillators, filtered noise and rendered notes. BuildSound checks the name against SoundList,
 * Build picks the generator, and one-shots then pass through Faded while loops skip it, because a
 * fade would leave a dip at the seam. A generator takes a silent buffer from Make, writes samples
 * directly or mixes notes in with Add, and calls Normalize last to set its peak. Loops close on
 * themselves by filtering twice, wrapping notes round the end and using swells with whole numbers
 * of cycles. A new sound needs both an entry in the list and a branch in Build.
 */
#include "contentgen/Sounds.h"

#include "contentgen/Instruments.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>

namespace gw::gen {

namespace {

// Buffer lengths, filters and oscillators in this file are all set up from this one rate; mixing
// in anything made at another would shift its pitch and timing.
constexpr int Rate = 44100;
constexpr float TwoPi = 6.28318530718f;

// The length is fixed here and a fraction of a sample is dropped: 0.5 s gives 22050 samples.
// Callers must leave room for the tail of their last note and its reverb.
Audio Make(float seconds)
{
    Audio a;
    a.rate = Rate;
    a.channels = 1;
    a.samples.assign(std::size_t(seconds * float(Rate)), 0.0f);
    return a;
}

// Turns a start time in seconds into a sample offset. Only the loops pass wrap, so that a note
// still ringing at the end carries on at the beginning.
void Add(Audio& a, const std::vector<float>& note, float at, float gain, bool wrap = false)
{
    MixNote(a.samples, 1, note, long(at * float(Rate)), gain, 0, wrap);
}

// Runs a stateful filter over a loop twice and keeps the second pass: the state at the loop's end
// carries into its start, so the filtered loop is seamless too.
void FilterLoop(std::vector<float>& x, const std::function<float(float)>& filter)
{
    // The results of this pass are dropped on purpose; it only warms up the filter's state. A
    // filter that counts its calls therefore sees twice the length of the loop.
    for (float s : x) filter(s);
    for (float& s : x) s = filter(s);
}

// A struck piece of steel: inharmonic partials, each with its own decay, over a noise transient.
std::vector<float> Steel(float f0, float decay, float brightness, std::uint32_t seed)
{
    // The extra 0.05 s leaves room after the nominal decay. Brightness scales the noise of the
    // impact alone, not the ringing partials.
    std::vector<float> out(std::size_t((decay + 0.05f) * float(Rate)));
    const float ratio[5] = {1.0f, 2.76f, 5.40f, 8.93f, 13.34f}, amp[5] = {1.0f, 0.65f, 0.5f, 0.32f, 0.22f};
    Noise n(seed);
    Biquad hp;
    hp.HighPass(float(Rate), 2500, 0.7f);
    for (std::size_t i = 0; i < out.size(); ++i) {
        float t = float(i) / float(Rate), s = 0;
        for (int k = 0; k < 5; ++k) {
            float f = f0 * ratio[k];
            // Each partial beats against a slightly detuned twin, as a real blade does.
            s += amp[k] * (std::sin(TwoPi * f * t) + 0.6f * std::sin(TwoPi * (f + 3.1f + float(k)) * t)) *
                 Decay(t, decay / (1.0f + 0.6f * float(k)));
        }
        s *= 0.35f;
        s += brightness * hp(n.White()) * Decay(t, 0.035f);
        out[i] = s;
    }
    return out;
}

// The variant indexes a table of three pitches, so it must be 0, 1 or 2.
Audio SwordClash(int variant)
{
    const float f0[3] = {820, 960, 1130};
    Audio a = Make(0.55f);
    Add(a, Steel(f0[variant], 0.45f + 0.08f * float(variant), 1.0f, 11u + std::uint32_t(variant)), 0, 1.0f);
    // The second and third variants scrape on after the hit.
    if (variant > 0) Add(a, Steel(f0[variant] * 1.34f, 0.2f, 0.6f, 21u + std::uint32_t(variant)), 0.045f * float(variant), 0.5f);
    Reverb(a, 0.35f, 0.4f, 0.18f, 0.25f);
    Normalize(a, 0.9f);
    return a;
}

Audio BowShot()
{
    Audio a = Make(0.5f);
    Add(a, RenderNote(Instrument::Pluck, Rate, 98, 0.12f, 0.7f, 5), 0, 0.9f);
    Noise n(7);
    Biquad bp;
    for (std::size_t i = 0; i < a.samples.size(); ++i) {
        float t = float(i) / float(Rate);
        // Retuned on each sample to sweep the rush of air upwards, from 700 Hz to 3300 at 0.25 s,
        // where it holds. The filter lives outside the loop so its state carries through the
        // sweep.
        bp.BandPass(float(Rate), 700 + 2600 * std::min(1.0f, t / 0.25f), 1.3f);
        float env = std::min(1.0f, t / 0.02f) * Decay(t, 0.35f);
        a.samples[i] += 0.8f * bp(n.White()) * env;
        a.samples[i] += 0.6f * n.White() * Decay(t, 0.004f);   // the string's slap
    }
    Normalize(a, 0.85f);
    return a;
}

Audio ArrowHit()
{
    Audio a = Make(0.32f);
    Noise n(9);
    Biquad knock;
    knock.BandPass(float(Rate), 900, 4);
    Oscillator thud{float(Rate)}, shaft{float(Rate)};
    for (std::size_t i = 0; i < a.samples.size(); ++i) {
        float t = float(i) / float(Rate);
        // The thud drops quickly from 220 Hz towards 90, passing about 138 after 20 ms, which
        // gives the impact its weight.
        float f = 90 + 130 * std::exp(-t / 0.02f);
        float s = thud.Sine(f) * Decay(t, 0.12f) + 0.7f * knock(n.White()) * Decay(t, 0.05f);
        s += 0.3f * shaft.Sine(170) * (0.5f + 0.5f * std::sin(TwoPi * 28 * t)) * Decay(t, 0.28f);   // the shaft quivers
        a.samples[i] = s;
    }
    Normalize(a, 0.9f);
    return a;
}

// A voice: a falling buzz through three formants that glide between two vowels, with breath.
struct Voice {
    // Build fills this struct by position, so reordering the fields would silently change the
    // voices. Both pitches and the length must be above zero, because Say divides by the starting
    // pitch and the length.
    float startHz, endHz, seconds;
    glm::vec3 vowelA, vowelB;   // formant frequencies
    float growlHz;              // roughness of the throat (0: none)
    float grit;                 // drive into the clipper
    std::uint32_t seed;
};

// Two slightly detuned saws and some noise stand in for the throat, and three band filters shape
// them into a vowel. Growl works on the source, before the filters.
Audio Say(const Voice& v)
{
    Audio a = Make(v.seconds);
    Oscillator glottis{float(Rate)}, twin{float(Rate), 0.37f};
    Noise n(v.seed);
    Biquad f[3];
    const float gain[3] = {1.0f, 0.55f, 0.25f}, q[3] = {7, 9, 11};
    for (std::size_t i = 0; i < a.samples.size(); ++i) {
        float t = float(i) / float(Rate), u = t / v.seconds;
        // The glide is by ratio, so it sounds even to the ear: from 165 to 95 Hz it passes about
        // 125 halfway, not 130. The sine adds a vibrato of one percent.
        float hz = v.startHz * std::pow(v.endHz / v.startHz, u) * (1 + 0.01f * std::sin(TwoPi * 6.3f * t));
        // Retuning every 32 samples, about 0.7 ms, saves work and is too fine to hear as steps.
        // Sample 0 is included, so the filters are set before their first use.
        if (i % 32 == 0) {
            glm::vec3 formant = glm::mix(v.vowelA, v.vowelB, u);
            for (int k = 0; k < 3; ++k) f[k].BandPass(float(Rate), formant[k], q[k]);
        }
        float src = glottis.Saw(hz) + 0.5f * twin.Saw(hz * 0.985f) + 0.25f * n.White();
        if (v.growlHz > 0) src *= 0.55f + 0.45f * std::sin(TwoPi * v.growlHz * t);
        float s = 0;
        for (int k = 0; k < 3; ++k) s += f[k](src) * gain[k];
        float env = std::min(1.0f, t / 0.05f) * (u < 0.7f ? 1.0f : (1 - u) / 0.3f);
        // The envelope comes after the clipper, so grit changes the tone at full strength
        // throughout and the fade stays smooth.
        a.samples[i] = SoftClip(s * v.grit) * env;
    }
    Reverb(a, 0.3f, 0.5f, 0.15f, 0.2f);
    Normalize(a, 0.85f);
    return a;
}

Audio Incorrect()
{
    // Two short buzzes, the second lower: clearly "no".
    Audio a = Make(0.42f);
    Oscillator o{float(Rate)};
    Biquad lp;
    lp.LowPass(float(Rate), 1800, 0.8f);
    for (std::size_t i = 0; i < a.samples.size(); ++i) {
        float t = float(i) / float(Rate);
        // The pitch switches at 0.15 s, in the middle of the silence between 0.13 and 0.17, so the
        // jump itself is not heard.
        float hz = t < 0.15f ? 311.0f : 233.0f * (1 - 0.04f * (t - 0.17f));
        float env = t < 0.13f ? std::min(1.0f, t / 0.005f) : (t < 0.17f ? 0.0f : std::min(1.0f, (t - 0.17f) / 0.005f) * (t < 0.4f ? 1.0f : 0.0f));
        // Fades the second buzz to nothing between 0.36 and 0.4 s, ahead of the buffer's end at
        // 0.42.
        if (t > 0.36f) env *= std::max(0.0f, (0.4f - t) / 0.04f);
        a.samples[i] = lp(o.Square(hz, 0.5f)) * env;
    }
    Normalize(a, 0.8f);
    return a;
}

Audio WarHorn()
{
    // Low, low, a fifth up, and the long low call again.
    Audio a = Make(2.45f);
    const float d3 = MidiHz(50), a3 = MidiHz(57);
    // The four calls end at 2.3 s, which leaves 0.15 s of the buffer for the reverb.
    Add(a, RenderNote(Instrument::Brass, Rate, d3, 0.75f, 1.0f, 3), 0.0f, 0.8f);
    Add(a, RenderNote(Instrument::Brass, Rate, d3, 0.22f, 0.9f, 4), 0.85f, 0.8f);
    Add(a, RenderNote(Instrument::Brass, Rate, a3, 0.32f, 1.0f, 5), 1.1f, 0.8f);
    Add(a, RenderNote(Instrument::Brass, Rate, d3, 0.85f, 1.0f, 6), 1.45f, 0.8f);
    // A second horn a little apart and an octave down makes it a call across a battlefield.
    Add(a, RenderNote(Instrument::Brass, Rate, d3 / 2, 2.2f, 0.5f, 7), 0.0f, 0.35f);
    Reverb(a, 0.8f, 0.3f, 0.32f, 0.45f);
    Normalize(a, 0.9f);
    return a;
}

Audio BattleLoop()
{
    // Four bars at 120 beats a minute: war drums, a crowd's roar and the odd clash of steel.
    const float seconds = 8.0f, beat = 0.5f;
    Audio a = Make(seconds);
    std::vector<float> roar(a.samples.size());
    Noise n(31);
    for (float& s : roar) s = n.Pink();
    Biquad lo, hi;
    lo.BandPass(float(Rate), 480, 0.8f);
    hi.BandPass(float(Rate), 1500, 1.2f);
    FilterLoop(roar, [&](float x) { return lo(x) + 0.5f * hi(x); });
    for (std::size_t i = 0; i < roar.size(); ++i) {
        float t = float(i) / float(Rate);
        // Swells whose periods divide the loop, so they close with it.
        float swell = 0.7f + 0.2f * std::sin(TwoPi * t * 3 / seconds) + 0.1f * std::sin(TwoPi * t * 5 / seconds + 1);
        a.samples[i] += roar[i] * swell * 1.4f;
    }
    const float pattern[] = {0, 1.5f, 2, 3, 3.5f};
    for (int bar = 0; bar < 4; ++bar)
        for (float p : pattern) {
            // Pattern entries are beats within a bar: bar 2 with 1.5 lands at (8 + 1.5) * 0.5 =
            // 4.75 s. The last stroke, at 7.75 s, lasts past the end and relies on the wrap.
            float at = (float(bar) * 4 + p) * beat;
            bool big = p == 0 || p == 2;
            // The last argument differs for each stroke, since doubling the pattern gives the
            // distinct whole numbers 0, 3, 4, 6 and 7, and bars are 16 apart.
            Add(a, RenderNote(Instrument::Taiko, Rate, big ? 58.0f : 74.0f, 0.5f, big ? 1.0f : 0.6f, std::uint32_t(bar * 16 + int(p * 2))),
                at, 0.9f, true);
        }
    Noise when(37);
    for (int i = 0; i < 11; ++i) {
        // Each clash draws its time, pitch and loudness from one generator in this order. An added
        // draw would change the clashes that follow.
        float at = when.Uniform01() * seconds;
        float f0 = 1100 + 1400 * when.Uniform01();
        Add(a, Steel(f0, 0.18f, 0.8f, 40u + std::uint32_t(i)), at, 0.12f + 0.12f * when.Uniform01(), true);
    }
    Normalize(a, 0.8f);
    return a;
}

Audio WaterfallLoop()
{
    const float seconds = 6.0f;
    Audio a = Make(seconds);
    Noise n(51);
    std::vector<float> roar(a.samples.size()), gurgle(a.samples.size());
    for (std::size_t i = 0; i < roar.size(); ++i) {
        roar[i] = 0.6f * n.Pink() + 0.5f * n.Brown();
        gurgle[i] = n.White();
    }
    Biquad lp, body, floor;
    lp.LowPass(float(Rate), 2200, 0.6f);
    body.Peak(float(Rate), 320, 0.8f, 6);
    floor.HighPass(float(Rate), 35, 0.7f);
    // The last stage cuts what lies below 35 Hz, where brown noise wanders and would use up the
    // headroom without being heard.
    FilterLoop(roar, [&](float x) { return floor(body(lp(x))); });
    // Bubbling: a band of noise whose centre hops every tenth of a second, on a fixed cycle.
    Biquad bp;
    Noise hop(53);
    const int steps = int(seconds * 10);
    std::vector<float> centres(static_cast<std::size_t>(steps));
    for (float& c : centres) c = 500 + 900 * hop.Uniform01();
    std::size_t i = 0;
    FilterLoop(gurgle, [&](float x) {
        // The counter runs on through both passes of FilterLoop and the remainder brings it back
        // to the start for the second. With 264600 samples and 60 steps, each centre holds for
        // 4410 samples.
        std::size_t step = (i++ % gurgle.size()) * std::size_t(steps) / gurgle.size();
        bp.BandPass(float(Rate), centres[step], 6);
        return bp(x);
    });
    for (std::size_t k = 0; k < a.samples.size(); ++k) {
        float t = float(k) / float(Rate);
        float swell = 1.0f + 0.08f * std::sin(TwoPi * t * 2 / seconds) + 0.05f * std::sin(TwoPi * t * 5 / seconds);
        a.samples[k] = (roar[k] + 0.25f * gurgle[k]) * swell;
    }
    Normalize(a, 0.7f);
    return a;
}

Audio FireLoop()
{
    const float seconds = 5.0f;
    Audio a = Make(seconds);
    Noise n(61);
    std::vector<float> roar(a.samples.size());
    for (float& s : roar) s = n.Brown();
    Biquad lp;
    lp.LowPass(float(Rate), 420, 0.7f);
    FilterLoop(roar, [&](float x) { return lp(x); });
    for (std::size_t i = 0; i < a.samples.size(); ++i) {
        float t = float(i) / float(Rate);
        a.samples[i] = roar[i] * (0.8f + 0.2f * std::sin(TwoPi * t * 3 / seconds));
    }
    // Crackles and pops: short bright bursts scattered round the loop.
    Noise when(67);
    for (int k = 0; k < 70; ++k) {
        // Length is 3 to 15 ms and sets the decay; the burst's buffer is four times as long, so it
        // has faded before it is cut off.
        float at = when.Uniform01() * seconds, length = 0.003f + 0.012f * when.Uniform01();
        std::vector<float> crack(std::size_t(length * 4 * float(Rate)));
        Biquad hp;
        hp.HighPass(float(Rate), 1500 + 3000 * when.Uniform01(), 0.8f);
        // The noise comes from the generator that also draws times and lengths, so altering the
        // range of lengths reshuffles the crackles after it.
        for (std::size_t i = 0; i < crack.size(); ++i) crack[i] = hp(when.White()) * Decay(float(i) / float(Rate), length);
        Add(a, crack, at, 0.3f + 0.7f * when.Uniform01(), true);
    }
    Normalize(a, 0.75f);
    return a;
}

Audio RockRumble()
{
    Audio a = Make(2.5f);
    Noise n(71);
    Biquad lp, grit, floor;
    lp.LowPass(float(Rate), 130, 0.8f);
    grit.BandPass(float(Rate), 2000, 1.0f);
    floor.HighPass(float(Rate), 28, 0.7f);   // brown noise drifts; keep it off DC
    for (std::size_t i = 0; i < a.samples.size(); ++i) {
        float t = float(i) / float(Rate);
        // Rises over 0.3 s, holds until 1.6, then falls in a straight line to zero at 2.5, being
        // at half strength at 2.05.
        float env = std::min(1.0f, t / 0.3f) * (t < 1.6f ? 1.0f : std::max(0.0f, (2.5f - t) / 0.9f));
        a.samples[i] = (3.0f * floor(lp(n.Brown())) + 0.12f * grit(n.White()) * (0.5f + 0.5f * std::sin(TwoPi * 7 * t))) * env;
    }
    const float thuds[] = {0.05f, 0.35f, 0.6f, 0.95f, 1.3f, 1.7f};
    // The thuds are added after the envelope and keep their full strength, cycling through 45, 53
    // and 61 Hz. The count must match the table of times.
    for (int i = 0; i < 6; ++i) Add(a, RenderNote(Instrument::Taiko, Rate, 45 + 8 * float(i % 3), 0.4f, 1.0f, 80u + std::uint32_t(i)), thuds[i], 0.6f);
    Normalize(a, 0.9f);
    return a;
}

Audio Click()
{
    Audio a = Make(0.06f);
    Noise n(81);
    Biquad hp;
    hp.HighPass(float(Rate), 3000, 0.7f);
    for (std::size_t i = 0; i < a.samples.size(); ++i) {
        float t = float(i) / float(Rate);
        a.samples[i] = std::sin(TwoPi * 2200 * t) * Decay(t, 0.025f) + 0.5f * hp(n.White()) * Decay(t, 0.004f);
    }
    Normalize(a, 0.7f);
    return a;
}

Audio Coin()
{
    Audio a = Make(0.55f);
    const float notes[2] = {987.8f, 1318.5f};
    for (int k = 0; k < 2; ++k) {
        std::vector<float> bell(std::size_t(0.45f * float(Rate)));
        for (std::size_t i = 0; i < bell.size(); ++i) {
            float t = float(i) / float(Rate);
            // The modulation is deepest at the strike and dies away faster than the note, so a
            // bright clang settles into a purer tone. The modulator's ratio of 3.5 is not whole,
            // which makes the overtones bell-like.
            float index = 2.5f * Decay(t, 0.15f);
            bell[i] = std::sin(TwoPi * notes[k] * t + index * std::sin(TwoPi * notes[k] * 3.5f * t)) * Decay(t, 0.4f);
        }
        Add(a, bell, 0.07f * float(k), k == 0 ? 0.7f : 1.0f);
    }
    Normalize(a, 0.8f);
    return a;
}

Audio Win()
{
    Audio a = Make(2.3f);
    const float c4 = 60;
    Add(a, RenderNote(Instrument::Brass, Rate, MidiHz(c4), 0.13f, 0.9f, 1), 0.0f, 0.5f);
    Add(a, RenderNote(Instrument::Brass, Rate, MidiHz(c4 + 4), 0.13f, 0.9f, 2), 0.15f, 0.5f);
    Add(a, RenderNote(Instrument::Brass, Rate, MidiHz(c4 + 7), 0.13f, 0.9f, 3), 0.3f, 0.5f);
    Add(a, RenderNote(Instrument::Brass, Rate, MidiHz(c4 + 12), 0.3f, 1.0f, 4), 0.45f, 0.6f);
    // A major chord of five notes, each quieter than the run before it because they sound
    // together. It ends at 1.9 s, leaving 0.4 s for the reverb.
    for (int k : {0, 4, 7, 12, 16})
        Add(a, RenderNote(Instrument::Brass, Rate, MidiHz(c4 + float(k)), 1.1f, 0.9f, 10u + std::uint32_t(k)), 0.8f, 0.35f);
    Add(a, RenderNote(Instrument::Timpani, Rate, MidiHz(c4 - 24), 0, 1.0f, 20), 0.45f, 0.8f);
    Add(a, RenderNote(Instrument::Timpani, Rate, MidiHz(c4 - 24), 0, 1.0f, 21), 0.8f, 0.9f);
    Add(a, RenderNote(Instrument::Cymbal, Rate, 0, 1.2f, 0.8f, 22), 0.8f, 0.7f);
    Reverb(a, 0.7f, 0.35f, 0.3f, 0.3f);
    Normalize(a, 0.9f);
    return a;
}

Audio Lose()
{
    Audio a = Make(2.4f);
    const float g3 = 55;
    const float line[3] = {g3, g3 - 2, g3 - 4};
    for (int k = 0; k < 3; ++k) Add(a, RenderNote(Instrument::Brass, Rate, MidiHz(line[k]), 0.32f, 0.8f, 30u + std::uint32_t(k)), 0.4f * float(k), 0.5f);
    // The falling line reaches its goal here, at 1.2 s: a minor chord over a low C.
    for (int k : {0, 3, 7})
        Add(a, RenderNote(Instrument::Strings, Rate, MidiHz(48 + float(k)), 1.0f, 0.8f, 40u + std::uint32_t(k)), 1.2f, 0.4f);
    Add(a, RenderNote(Instrument::Brass, Rate, MidiHz(36), 0.9f, 0.7f, 45), 1.2f, 0.4f);
    for (int k = 0; k < 8; ++k)   // a timpani roll dying away
        Add(a, RenderNote(Instrument::Timpani, Rate, MidiHz(36), 0, 0.6f * (1 - float(k) / 9), 50u + std::uint32_t(k)), 1.2f + 0.07f * float(k), 0.6f);
    Reverb(a, 0.7f, 0.4f, 0.3f, 0.3f);
    Normalize(a, 0.85f);
    return a;
}

}  // namespace

// Built on the first call and kept for the life of the program, so the reference stays valid. The
// flag marks a loop, and the names must match those tested in Build.
const std::vector<SoundInfo>& SoundList()
{
    static const std::vector<SoundInfo> list{
        {"sword_clash_1", false}, {"sword_clash_2", false}, {"sword_clash_3", false}, {"bow_shot", false},
        {"arrow_hit", false},     {"human_death", false},   {"orc_death", false},     {"orc_shout", false},
        {"incorrect", false},     {"horn", false},          {"battle_loop", true},    {"waterfall", true},
        {"fire_burn", true},      {"rock_rumble", false},   {"click", false},         {"win", false},
        {"lose", false},          {"coin", false},
    };
    return list;
}

namespace {

// One-shots start and stop at silence: a millisecond in, five out, so nothing clicks.
Audio Faded(Audio a)
{
    // The peak is measured before the fades and restored after them, because a sound such as the
    // click can have its loudest sample inside the faded part.
    float peak = 0;
    for (float v : a.samples) peak = std::max(peak, std::abs(v));
    const std::size_t in = std::size_t(0.001f * float(a.rate)), out = std::size_t(0.005f * float(a.rate));
    // At 44100 Hz the fades cover 44 and 220 samples, and the outermost sample at each end becomes
    // exactly zero. The limit keeps a very short sound within its buffer.
    for (std::size_t i = 0; i < std::min(in, a.samples.size()); ++i) a.samples[i] *= float(i) / float(in);
    for (std::size_t i = 0; i < std::min(out, a.samples.size()); ++i) a.samples[a.samples.size() - 1 - i] *= float(i) / float(out);
    Normalize(a, peak);
    return a;
}

// Declared ahead because BuildSound calls it before its definition.
Audio Build(const std::string& name);

}  // namespace

// A name that is not on the list throws instead of giving silence, so a typing error shows up at
// once.
Audio BuildSound(const std::string& name)
{
    for (const SoundInfo& info : SoundList())
        if (info.name == name) return info.loop ? Build(name) : Faded(Build(name));
    throw std::logic_error("no sound named " + name);
}

namespace {

Audio Build(const std::string& name)
{
    if (name == "sword_clash_1") return SwordClash(0);
    if (name == "sword_clash_2") return SwordClash(1);
    if (name == "sword_clash_3") return SwordClash(2);
    if (name == "bow_shot") return BowShot();
    if (name == "arrow_hit") return ArrowHit();
    // The values follow the order of Voice. A growl of 0 leaves the human voice smooth, while both
    // orc voices are lower, rougher and driven harder; the shout is the one that rises in pitch.
    if (name == "human_death")
        return Say({165, 95, 1.0f, {780, 1180, 2600}, {520, 860, 2500}, 0, 1.5f, 91});
    if (name == "orc_death")
        return Say({105, 52, 1.3f, {620, 940, 2300}, {430, 700, 2150}, 33, 3.0f, 93});
    if (name == "orc_shout")
        return Say({118, 140, 0.9f, {680, 1080, 2350}, {640, 1000, 2300}, 38, 3.5f, 95});
    if (name == "incorrect") return Incorrect();
    if (name == "horn") return WarHorn();
    if (name == "battle_loop") return BattleLoop();
    if (name == "waterfall") return WaterfallLoop();
    if (name == "fire_burn") return FireLoop();
    if (name == "rock_rumble") return RockRumble();
    if (name == "click") return Click();
    if (name == "win") return Win();
    if (name == "lose") return Lose();
    if (name == "coin") return Coin();
    // Reached when a name is on the list but has no branch above.
    throw std::logic_error("no sound named " + name);
}

}  // namespace

}  // namespace gw::gen
