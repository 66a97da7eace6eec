#pragma once
// The player's two volume sliders, music and effects, as a scene service: every AudioSource plays
// at its own volume times the gain of its group. Sources read the gains when they start a sound;
// Apply hands a change to the sounds already playing, so a slider is heard at once. Without the
// service every gain is 1.

#include <array>
#include <cstddef>

namespace gw {

class Scene;

enum class AudioGroup { Effects, Music };

class AudioMix {
public:
    float Gain(AudioGroup group) const { return gains[Index(group)]; }
    // Clamped to [0, 1].
    void SetGain(AudioGroup group, float gain);
    // Every source of the scene, inactive ones included, takes the current gains.
    void Apply(Scene& scene) const;

private:
    static std::size_t Index(AudioGroup group) { return group == AudioGroup::Music ? 1 : 0; }
    std::array<float, 2> gains{1, 1};
};

} // namespace gw
