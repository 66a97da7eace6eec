#pragma once
// Ground that takes the stage's shadow at its vertices needs small triangles where a shadow edge
// crosses it, and only there: each triangle the edge crosses (StageShadowRaster::Cover::Mixed) is
// split at its edges' midpoints into four, again and again until its longest edge is at most
// `finestMeters`; triangles wholly in sun or shade, and those turned away from the sun, are left
// as they are. New corners lie on the
// old edges, so the surface keeps its shape, and neighbours split alike share them. Each corner's
// colour then carries its sun in alpha: 1 lit, 0 in the stage's shadow (the lit programs read it
// where uStageBaked is set, instead of looking the map up).

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "render/MeshCache.h"

namespace gw {

class StageShadowRaster;

// `geometry` in the mesh's space, placed by `model`; the shadow is asked `offsetMeters` along each
// corner's normal, as the lit programs look it up.
MeshGeometry RefineAlongShadowEdges(const MeshGeometry& geometry, const Matrix4x4& model,
                                    const StageShadowRaster& shadow, Vector3 lightDirection, float offsetMeters,
                                    float finestMeters);

} // namespace gw
