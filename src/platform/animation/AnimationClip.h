#pragma once
// Keyframed motion of a hierarchy of rigid parts: per target node, curves of local position,
// rotation and scale. Clips are immutable once built and shared between every player that holds
// them (hundreds of units play the same few clips), so players keep their own time.
//
// A target is named by its path of object names below the object whose player plays the clip,
// separated by '/' ("Body/ArmLeft"); the empty path is that object itself.

#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace gw {

enum class WrapMode {
    Once,   // plays to its end, holds the last pose and stops
    Loop,   // wraps around for ever
};

enum class Interpolation {
    Linear,   // lerp for positions and scales, shortest-path slerp for rotations
    Step,     // holds each key's value until the next key
};

// One animated property. Keys are in strictly increasing time; before the first key the curve
// holds the first value, after the last key the last one.
template <class T>
struct Curve {
    std::vector<float> timesSeconds;
    std::vector<T> values;   // one per time
    Interpolation interpolation = Interpolation::Linear;

    bool Empty() const { return timesSeconds.empty(); }
    // Asserts when `timeSeconds` is not after the last key.
    void AddKey(float timeSeconds, T value);
    T Evaluate(float timeSeconds) const;
    float EndSeconds() const { return timesSeconds.empty() ? 0.0f : timesSeconds.back(); }
};

// The curves of one target node; an empty curve leaves that property of the node alone.
struct NodeTrack {
    std::string path;
    Curve<Vector3> position;
    Curve<Quaternion> rotation;
    Curve<Vector3> scale;
};

// One track sampled at one time. Only the properties the track animates are set.
struct NodePose {
    bool hasPosition = false, hasRotation = false, hasScale = false;
    Vector3 position;
    Quaternion rotation;
    Vector3 scale = Vector3::One();
};

class AnimationClip {
public:
    AnimationClip() = default;
    AnimationClip(std::string clipName, float lengthSeconds, WrapMode wrap)
        : name(std::move(clipName)), length(lengthSeconds), wrapMode(wrap) {}

    std::string name;
    float length = 0;                  // seconds; players end a Once clip here
    WrapMode wrapMode = WrapMode::Once;
    std::vector<NodeTrack> tracks;     // at most one per path

    bool IsLooping() const { return wrapMode == WrapMode::Loop; }
    // The track for `path`, added when missing.
    NodeTrack& Track(const std::string& path);
    const NodeTrack* FindTrack(const std::string& path) const;
    // Sets `length` to the time of the last key of any curve.
    void FitLengthToKeys();

    // Seconds since the clip started -> time on its curves: wrapped for a loop, held at `length`
    // for a Once clip. A zero-length clip always samples at 0.
    float LocalTime(double secondsSinceStart) const;
    // Curves evaluated at a time already mapped by LocalTime().
    NodePose SampleTrack(std::size_t trackIndex, float localTimeSeconds) const;

    // The same clip as seen from the object at `path`: tracks at or below it, their paths made
    // relative to it; the others are dropped. For a player on an inner node of a model, such as a
    // camera whose own node the clip moves.
    AnimationClip RelativeTo(const std::string& path) const;
};

} // namespace gw
