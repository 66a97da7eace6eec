/*
 * Turns keyed curves into node poses for the clip players. A clip is built by adding keys to the
 * tracks that Track() returns and, where wanted, fitting its length to them. To play it, a caller
 * maps its running time through LocalTime and passes the result to SampleTrack, which evaluates
 * the curves that have keys. Sampling changes nothing in the clip, so players can share one.
 */
#include "platform/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Assert.h"

namespace gw {

namespace {

// The two Blend overloads let Curve<T>::Evaluate be written once: the value type picks lerp or
// slerp.
Vector3 Blend(Vector3 a, Vector3 b, float t)
{
    return Vector3::Lerp(a, b, t);
}

Quaternion Blend(Quaternion a, Quaternion b, float t)
{
    return Quaternion::Slerp(a, b, t);
}

} // namespace

template <class T>
void Curve<T>::AddKey(float timeSeconds, T value)
{
    // Strict order keeps the span between neighbouring keys above zero, which Evaluate divides by.
    GW_ASSERT(timesSeconds.empty() || timeSeconds > timesSeconds.back(),
              "curve keys must be added in strictly increasing time; sort them first");
    timesSeconds.push_back(timeSeconds);
    values.push_back(value);
}

template <class T>
T Curve<T>::Evaluate(float timeSeconds) const
{
    GW_ASSERT(!timesSeconds.empty() && timesSeconds.size() == values.size(),
              "Evaluate on an empty curve or one with a value missing per key");
    // These two tests also settle a curve with a single key, so the search below has a key on both
    // sides of the time.
    if (timeSeconds <= timesSeconds.front()) return values.front();
    if (timeSeconds >= timesSeconds.back()) return values.back();
    // First key after the time; the key before it exists because of the test above.
    const auto after = std::upper_bound(timesSeconds.begin(), timesSeconds.end(), timeSeconds);
    // With keys at 0, 1 and 3, time 2 gives next = 2, previous = 1 and t = (2 - 1) / 2 = 0.5. A
    // time exactly on key 1 also has it as previous, with t = 0.
    const auto next = static_cast<std::size_t>(after - timesSeconds.begin());
    const std::size_t previous = next - 1;
    if (interpolation == Interpolation::Step) return values[previous];
    const float span = timesSeconds[next] - timesSeconds[previous];
    const float t = (timeSeconds - timesSeconds[previous]) / span;
    return Blend(values[previous], values[next], t);
}

// The member bodies live in this .cpp, so a curve of another value type needs its own line here
// and a Blend overload.
template struct Curve<Vector3>;
template struct Curve<Quaternion>;

NodeTrack& AnimationClip::Track(const std::string& path)
{
    for (NodeTrack& track : tracks) {
        if (track.path == path) return track;
    }
    // Adding a track may move the others, so a reference from an earlier call must not be used
    // after this.
    tracks.push_back(NodeTrack{path, {}, {}, {}});
    return tracks.back();
}

const NodeTrack* AnimationClip::FindTrack(const std::string& path) const
{
    for (const NodeTrack& track : tracks) {
        if (track.path == path) return &track;
    }
    return nullptr;
}

void AnimationClip::FitLengthToKeys()
{
    // Starts from 0 so that the length can also shrink; empty curves count as 0.
    length = 0;
    for (const NodeTrack& track : tracks) {
        length = std::max({length, track.position.EndSeconds(), track.rotation.EndSeconds(),
                           track.scale.EndSeconds()});
    }
}

float AnimationClip::LocalTime(double secondsSinceStart) const
{
    // The length test also keeps fmod from dividing by zero, which would give NaN.
    if (length <= 0 || secondsSinceStart <= 0) return 0;
    // For a length of 1, 2.5 s maps to 0.5 here and to 1 for a Once clip. Wrapping in double
    // before narrowing keeps precision after long play.
    if (wrapMode == WrapMode::Loop) return static_cast<float>(std::fmod(secondsSinceStart, double{length}));
    return static_cast<float>(std::min(secondsSinceStart, double{length}));
}

NodePose AnimationClip::SampleTrack(std::size_t trackIndex, float localTimeSeconds) const
{
    GW_ASSERT(trackIndex < tracks.size(), "SampleTrack index past the clip's tracks");
    const NodeTrack& track = tracks[trackIndex];
    NodePose pose;
    // Evaluate asserts on an empty curve, so only curves with keys are sampled.
    if (!track.position.Empty()) {
        pose.hasPosition = true;
        pose.position = track.position.Evaluate(localTimeSeconds);
    }
    if (!track.rotation.Empty()) {
        pose.hasRotation = true;
        pose.rotation = track.rotation.Evaluate(localTimeSeconds);
    }
    if (!track.scale.Empty()) {
        pose.hasScale = true;
        pose.scale = track.scale.Evaluate(localTimeSeconds);
    }
    return pose;
}

AnimationClip AnimationClip::RelativeTo(const std::string& path) const
{
    AnimationClip out(name, length, wrapMode);
    if (path.empty()) {
        out.tracks = tracks;
        return out;
    }
    // The slash keeps siblings apart: for "Body/Arm", "Body/Arm/Hand" becomes "Hand", while
    // "Body/ArmLeft" is dropped.
    const std::string prefix = path + "/";
    for (const NodeTrack& track : tracks) {
        if (track.path == path) {
            out.tracks.push_back(track);
            out.tracks.back().path.clear();
        } else if (track.path.starts_with(prefix)) {
            out.tracks.push_back(track);
            out.tracks.back().path = track.path.substr(prefix.size());
        }
    }
    return out;
}

} // namespace gw
