#pragma once
// Where the directional light's shadow map looks: an orthographic box along the light that holds
// the camera's view out to `distanceMeters`, plus the casters between that and the light. The box
// fits that slice of the view tightly (a battle camera looks down on a field, where a sphere around
// the view would waste most texels); its size moves in coarse steps and its corner in whole
// texels, so shadow edges do not crawl while the camera pans.

#include <vector>

#include "platform/core/Bounds.h"
#include "platform/core/Math.h"

namespace gw {

struct ViewPose {
    Vector3 position;
    Quaternion rotation;
    float fieldOfViewDegrees = 60;   // vertical
    float aspect = 16.0f / 9.0f;
    float nearMeters = 0.3f;
};

struct ShadowFit {
    Matrix4x4 viewProjection;   // world to the shadow pass's clip space
    Matrix4x4 toTexture;        // world to shadow-map coordinates: x, y, depth all in [0, 1]
    float texelMeters = 0;      // world size of one shadow-map texel
};

// `lightDirection`: the way the light travels (need not be unit length, must not be zero).
// `casterReachMeters`: how far beyond the view, towards the light, casters are still drawn.
ShadowFit FitShadow(const ViewPose& view, Vector3 lightDirection, float distanceMeters, int mapSizeTexels,
                    float casterReachMeters);

// The map of what never moves, drawn once per stage and light: an orthographic box along the
// light around every caster (world boxes), deep enough to reach every receiver behind them, so a
// receiver outside the box has nothing between it and the light. Its texels are square, about
// `texelMeters` across where the map may grow that far, and at most `maxTexels` to a side; the
// map's size is in `mapTexels`. Empty casters give an empty fit (mapTexels 0).
struct StageShadowFit {
    ShadowFit fit;
    int mapTexels = 0;
};
StageShadowFit FitStageShadow(Vector3 lightDirection, const std::vector<Bounds>& casters,
                              const std::vector<Bounds>& receivers, float texelMeters, int maxTexels);

} // namespace gw
