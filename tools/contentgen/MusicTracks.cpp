// The scores. music_1: a heroic march in D major at 112 beats a minute. music_2: a tense ostinato
// in E minor at 92. music_3: fast war drums in A minor at 140. Melodies are written in scale
// degrees (1 is the key's root, 8 the octave above, 0 the seventh below; '#' or 'b' bends one
// by a semitone), chords as the degree of their root.
#include "contentgen/Music.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

namespace gw::gen {

namespace {

struct Key {
    int root;                 // MIDI note of degree 1
    std::array<int, 7> steps;
};

constexpr std::array<int, 7> Major{0, 2, 4, 5, 7, 9, 11};
constexpr std::array<int, 7> Minor{0, 2, 3, 5, 7, 8, 10};

float Pitch(const Key& k, int degree, int accidental = 0)
{
    int d = degree - 1;
    int octave = d >= 0 ? d / 7 : -((-d + 6) / 7);
    int index = d - octave * 7;
    return float(k.root + 12 * octave + k.steps[std::size_t(index)] + accidental);
}

struct Chord {
    int degree;
    int third = 0;   // +1 raises the chord's third (the major dominant of a minor key)
};

struct Part {
    Instrument instrument;
    float velocity = 0.8f, pan = 0, gain = 1;
    int octave = 0;
    float legato = 0.92f;
};

// Appends a written line from `beat`; returns the beat where it ends. Tokens are
// "degree[#|b]:beats" or "r:beats"; '|' marks bars for the reader only.
float Line(Score& s, const Key& k, const Part& p, float beat, const std::string& text)
{
    std::istringstream in(text);
    std::string token;
    const float start = beat;
    auto checkBar = [&] {
        // A miscounted bar would shift everything after it against the harmony.
        float into = std::fmod(beat - start, float(s.beatsPerBar));
        if (into > 1e-3f && into < float(s.beatsPerBar) - 1e-3f)
            throw std::logic_error("a bar of " + s.name + " does not add up: \"" + text + "\"");
    };
    while (in >> token) {
        if (token == "|") {
            checkBar();
            continue;
        }
        std::size_t colon = token.find(':');
        if (colon == std::string::npos) throw std::logic_error("bad note " + token + " in " + s.name);
        std::string pitch = token.substr(0, colon);
        float beats = std::stof(token.substr(colon + 1));
        if (pitch != "r") {
            int accidental = 0;
            if (pitch.back() == '#') accidental = 1, pitch.pop_back();
            else if (pitch.back() == 'b') accidental = -1, pitch.pop_back();
            float midi = Pitch(k, std::stoi(pitch), accidental) + 12.0f * float(p.octave);
            s.notes.push_back({beat, beats * p.legato, midi, p.velocity, p.instrument, p.pan, p.gain});
        }
        beat += beats;
    }
    checkBar();
    return beat;
}

// The chord's tones: degree offsets 0, 2, 4 above its root, with the third bent if asked.
float Tone(const Key& k, const Chord& c, int step, int octave)
{
    static const int offsets[3] = {0, 2, 4};
    int octaves = step >= 0 ? step / 3 : -((-step + 2) / 3);
    int which = step - octaves * 3;
    int accidental = which == 1 ? c.third : 0;
    return Pitch(k, c.degree + offsets[which], accidental) + 12.0f * float(octave + octaves);
}

// Held chords, one per bar, from bar `first` (0-based).
void Pad(Score& s, const Key& k, const Part& p, int first, const std::vector<Chord>& chords)
{
    for (std::size_t b = 0; b < chords.size(); ++b)
        for (int step : {0, 1, 2, 3})
            s.notes.push_back({float((first + int(b)) * s.beatsPerBar), float(s.beatsPerBar) * p.legato,
                               Tone(k, chords[b], step, p.octave), p.velocity * (step == 0 ? 1.0f : 0.8f), p.instrument,
                               p.pan + 0.25f * float(step - 1), p.gain});
}

// A figure repeated in every bar, on a grid of `perBeat` steps: each entry is a chord step (see
// Tone) or 99 for a rest.
void Figure(Score& s, const Key& k, const Part& p, int first, const std::vector<Chord>& chords, int perBeat,
            const std::vector<int>& steps, const std::vector<float>& accents = {})
{
    const float step = 1.0f / float(perBeat);
    for (std::size_t b = 0; b < chords.size(); ++b)
        for (std::size_t i = 0; i < steps.size(); ++i) {
            if (steps[i] == 99) continue;
            float accent = accents.empty() ? 1.0f : accents[i % accents.size()];
            s.notes.push_back({float((first + int(b)) * s.beatsPerBar) + step * float(i), step * p.legato,
                               Tone(k, chords[b], steps[i], p.octave), p.velocity * accent, p.instrument, p.pan, p.gain});
        }
}

// Drums on a sixteenth grid: 'x' an accent, 'o' a soft stroke, '.' nothing; one string a bar.
void Drums(Score& s, const Part& p, int first, int bars, const std::string& pattern, float midi = 45)
{
    for (int b = 0; b < bars; ++b)
        for (std::size_t i = 0; i < pattern.size(); ++i) {
            if (pattern[i] == '.') continue;
            float vel = pattern[i] == 'x' ? p.velocity : p.velocity * 0.45f;
            s.notes.push_back({float((first + b) * s.beatsPerBar) + 0.25f * float(i), 0.25f, midi, vel, p.instrument, p.pan, p.gain});
        }
}

void Hit(Score& s, const Part& p, float beat, float holdBeats = 0.25f, float midi = 45)
{
    s.notes.push_back({beat, holdBeats, midi, p.velocity, p.instrument, p.pan, p.gain});
}

std::vector<Chord> Repeat(std::vector<Chord> cycle, int times)
{
    std::vector<Chord> out;
    for (int i = 0; i < times; ++i) out.insert(out.end(), cycle.begin(), cycle.end());
    return out;
}

Score March()
{
    Score s{"music_1", 112, 4, 32, 0.65f, 0.24f, {}};
    const Key d{62, Major};
    const std::vector<Chord> a{{1}, {1}, {4}, {1}, {6}, {4}, {5}, {1}}, b{{4}, {5}, {1}, {6}, {4}, {5}, {6}, {5}},
        c{{6}, {4}, {1}, {5}, {6}, {4}, {2}, {5}};
    std::vector<Chord> all = a;
    for (const auto* part : {&b, &a, &c}) all.insert(all.end(), part->begin(), part->end());

    const std::string themeA = "5:1 5:.5 6:.5 5:1 3:1 | 1:1.5 3:.5 5:2 | 6:1 6:.5 7:.5 8:1 6:1 | 5:3 r:1 | "
                               "8:1 7:.5 6:.5 5:1 3:1 | 4:1 3:.5 4:.5 5:2 | 3:1 2:.5 1:.5 2:1 0:1 | 1:3 r:1";
    const std::string themeB = "3:2 4:1 5:1 | 5:2 4:1 3:1 | 3:2 2:1 1:1 | 3:4 | 6:2 5:1 4:1 | 5:2 6:1 7:1 | 8:2 7:1 6:1 | 5:3 r:1";
    const std::string themeC = "6:1.5 5:.5 6:1 8:1 | 8:2 6:2 | 5:1.5 4:.5 3:1 5:1 | 5:4 | 6:1.5 5:.5 6:1 8:1 | "
                               "8:1 9:1 10:2 | 9:2 8:1 9:1 | 7:2 5:2";
    Part brass{Instrument::Brass, 0.9f, -0.1f, 0.5f};
    Line(s, d, brass, 0, themeA);
    Line(s, d, Part{Instrument::Strings, 0.8f, 0.2f, 0.55f}, 32, themeB);
    Line(s, d, Part{Instrument::Brass, 0.6f, -0.5f, 0.25f, -1}, 32, "1:4 | 2:4 | 3:4 | 3:4 | 1:4 | 2:4 | 3:4 | 2:4");
    Line(s, d, brass, 64, themeA);
    Line(s, d, Part{Instrument::Flute, 0.8f, 0.4f, 0.3f, 1}, 64, themeA);
    Line(s, d, Part{Instrument::Brass, 1.0f, 0, 0.55f}, 96, themeC);

    Pad(s, d, Part{Instrument::Strings, 0.5f, 0, 0.22f, -1, 0.98f}, 0, all);
    Pad(s, d, Part{Instrument::Choir, 0.6f, 0, 0.22f, -1, 0.98f}, 24, c);
    // Bass: root and fifth on the beat, a march's tread.
    Figure(s, d, Part{Instrument::Bass, 0.85f, 0, 0.5f, -2, 0.8f}, 0, all, 1, {0, 2, 0, 2}, {1.0f, 0.7f, 0.9f, 0.7f});
    Figure(s, d, Part{Instrument::Timpani, 0.8f, 0, 0.3f, -2}, 0, all, 1, {0, 99, 2, 99});
    const Part snare{Instrument::Snare, 0.8f, 0.15f, 0.65f};
    for (int phrase = 0; phrase < 4; ++phrase) {
        Drums(s, snare, phrase * 8, 7, "o.o.x.o.o.o.x.oo");
        Drums(s, snare, phrase * 8 + 7, 1, "o.o.x.o.o.o.xxxx");
        Hit(s, Part{Instrument::Cymbal, 0.8f, -0.2f, 0.3f}, float(phrase * 32), 1.5f);
    }
    return s;
}

Score Ostinato()
{
    Score s{"music_2", 92, 4, 24, 0.75f, 0.28f, {}};
    const Key e{64, Minor};
    const std::vector<Chord> cycle{{1}, {1}, {6}, {6}, {4}, {4}, {5, 1}, {5, 1}};
    const std::vector<Chord> all = Repeat(cycle, 3);
    // Bowed eighths that never let go: root, root, third, root, fifth, root, third, root.
    const std::vector<int> figure{0, 0, 1, 0, 2, 0, 1, 0};
    Figure(s, e, Part{Instrument::Staccato, 0.7f, -0.3f, 0.75f, -1, 0.6f}, 0, all, 2, figure, {1.0f, 0.6f, 0.8f, 0.6f});
    Figure(s, e, Part{Instrument::Staccato, 0.6f, 0.4f, 0.45f, 0, 0.6f}, 16, cycle, 2, figure, {1.0f, 0.6f, 0.8f, 0.6f});
    Figure(s, e, Part{Instrument::Strings, 0.6f, 0, 0.3f, -2, 0.99f}, 0, all, 1, {0, 99, 99, 99});
    // A heartbeat in the bass.
    Figure(s, e, Part{Instrument::Bass, 0.9f, 0, 0.55f, -2, 0.5f}, 0, all, 4, {0, 99, 99, 0, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99},
           {1.0f, 1.0f, 1.0f, 0.6f});

    Line(s, e, Part{Instrument::Brass, 0.7f, -0.1f, 0.4f}, 32,
         "5:2 6:1 5:1 | 3:3 2:1 | 3:2 5:1 6:1 | 5:4 | 6:2 5:1 4:1 | 3:3 1:1 | 2:2 0#:1 2:1 | 2:4");
    const std::string high = "8:2 9:1 8:1 | 7:3 6:1 | 5:2 7:1 8:1 | 10:4 | 8:2 10:1 9:1 | 10:3 9:1 | 9:2 7#:1 9:1 | 9:2 5:2";
    Line(s, e, Part{Instrument::Flute, 0.8f, 0.3f, 0.32f}, 64, high);
    Line(s, e, Part{Instrument::Brass, 0.8f, -0.2f, 0.38f, -1}, 64, high);
    Pad(s, e, Part{Instrument::Choir, 0.6f, 0, 0.25f, -1, 0.98f}, 16, cycle);

    const Part taiko{Instrument::Taiko, 0.9f, 0, 0.45f};
    const Part tom{Instrument::Tom, 0.8f, 0.2f, 0.35f};
    for (int phrase = 0; phrase < 3; ++phrase) {
        Drums(s, taiko, phrase * 8, 7, "x.....x.....x...", 41);
        Drums(s, taiko, phrase * 8 + 7, 1, "x.....x...x.x.x.", 41);
        Drums(s, tom, phrase * 8 + 7, 1, "........x.x.xxxx", 50);
        Hit(s, Part{Instrument::Cymbal, 0.7f, 0.3f, 0.25f}, float(phrase * 32), 2.0f);
    }
    Drums(s, Part{Instrument::Shaker, 0.8f, -0.4f, 0.6f}, 8, 16, "..o...o...o...o.");
    return s;
}

Score WarDrums()
{
    Score s{"music_3", 140, 4, 36, 0.55f, 0.2f, {}};
    const Key a{57, Minor};
    const std::vector<Chord> cycle{{1}, {1}, {6}, {7}, {1}, {1}, {6}, {5, 1}};
    std::vector<Chord> all{{1}, {1}, {1}, {1}};
    for (int i = 0; i < 3; ++i) all.insert(all.end(), cycle.begin(), cycle.end());
    const std::vector<Chord> breakdown{{1}, {1}, {6}, {7}, {1}, {1}, {1}, {5, 1}};
    all.insert(all.end(), breakdown.begin(), breakdown.end());

    Figure(s, a, Part{Instrument::Bass, 0.85f, 0, 0.5f, -2, 0.7f}, 0, all, 2, {0, 0, 3, 0, 0, 2, 3, 2}, {1.0f, 0.6f, 0.8f, 0.6f});
    // The lute's running arpeggio, then the flute's tune with brass stabs, then the brass tune.
    const std::vector<Chord> riffBars(all.begin() + 4, all.begin() + 12), tuneBars(all.begin() + 12, all.begin() + 20);
    const std::vector<Chord> brassBars(all.begin() + 20, all.begin() + 28), fullBars(all.begin() + 28, all.begin() + 32);
    Figure(s, a, Part{Instrument::Pluck, 0.8f, 0.35f, 0.75f, 0, 0.9f}, 4, riffBars, 2, {0, 2, 3, 2, 4, 3, 2, 3});
    Figure(s, a, Part{Instrument::Pluck, 0.7f, 0.35f, 0.6f, 0, 0.9f}, 20, brassBars, 2, {0, 2, 3, 2, 4, 3, 2, 3});
    Line(s, a, Part{Instrument::Flute, 0.85f, -0.25f, 0.4f, 1}, 48,
         "5:2 6:1 7:1 | 8:3 7:1 | 6:2 5:1 4:1 | 7:4 | 5:2 6:1 8:1 | 10:3 9:1 | 8:2 7:1 6:1 | 7#:4");
    Figure(s, a, Part{Instrument::Brass, 0.8f, 0.1f, 0.22f, 0, 0.45f}, 12, tuneBars, 2, {0, 99, 99, 1, 99, 99, 99, 99});
    Figure(s, a, Part{Instrument::Brass, 0.8f, -0.1f, 0.18f, 0, 0.45f}, 12, tuneBars, 2, {2, 99, 99, 2, 99, 99, 99, 99});
    Line(s, a, Part{Instrument::Brass, 0.95f, 0, 0.5f}, 80,
         "1:1.5 3:.5 5:2 | 8:1.5 7:.5 5:2 | 6:1 5:1 4:1 3:1 | 2:2 5:2 | 1:1.5 3:.5 5:2 | 8:1.5 10:.5 8:2 | 8:1 6:1 4:1 6:1 | 7#:4");
    Pad(s, a, Part{Instrument::Choir, 0.7f, 0, 0.3f, -1, 0.98f}, 28, fullBars);
    Pad(s, a, Part{Instrument::Strings, 0.6f, 0, 0.25f, -1, 0.98f}, 28, fullBars);

    const Part tom{Instrument::Tom, 0.8f, -0.25f, 0.36f};
    const Part taiko{Instrument::Taiko, 1.0f, 0, 0.6f};
    Drums(s, tom, 0, 32, "x.ox.ox.x.ox.oxo", 52);
    Drums(s, Part{Instrument::Tom, 0.7f, 0.3f, 0.3f}, 0, 32, "..o...o...o..o..", 57);
    Drums(s, taiko, 0, 32, "x.......x.......", 38);
    Drums(s, Part{Instrument::Snare, 0.8f, 0.1f, 0.55f}, 4, 28, "....x.......x...");
    Drums(s, Part{Instrument::Shaker, 0.8f, 0.4f, 0.5f}, 0, 32, "x.o.x.o.x.o.x.o.");
    // The breakdown gathers itself for the top of the loop.
    Drums(s, taiko, 32, 2, "x..x..x.x..x..x.", 38);
    Drums(s, taiko, 34, 1, "x.x.x.x.x.x.x.x.", 38);
    Drums(s, taiko, 35, 1, "x.x.x.x.xxxxxxxx", 38);
    Drums(s, tom, 32, 4, "..x...x...x...x.", 52);
    for (int bar : {4, 12, 20, 28}) Hit(s, Part{Instrument::Cymbal, 0.8f, 0.2f, 0.3f}, float(bar * 4), 1.2f);
    Hit(s, Part{Instrument::Cymbal, 1.0f, 0, 0.35f}, 0, 2.0f);
    return s;
}

}  // namespace

Score ComposeTrack(const std::string& name)
{
    if (name == "music_1") return March();
    if (name == "music_2") return Ostinato();
    if (name == "music_3") return WarDrums();
    throw std::logic_error("no track named " + name);
}

}  // namespace gw::gen
