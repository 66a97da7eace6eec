#pragma once
// The stage's shadow map made on the processor: the stationary casters' triangles drawn into a
// depth grid in the light's map coordinates (ShadowFit::toTexture), as the shadow pass would draw
// them, so the renderer can both upload it as the stage's map and ask it where shadow edges cross
// the ground. Only faces turned away from the light are drawn for one-sided casters (a closed
// mesh then does not shadow its own lit side), every face for double-sided ones.
//
// A point is lit where its map depth is at most the stored one, as the shadow samplers compare;
// points outside the map are lit.

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace gw {

class StageShadowRaster {
public:
    StageShadowRaster(const Matrix4x4& worldToTexture, int texels);

    // World corners, clockwise seen from the front.
    void AddTriangle(Vector3 a, Vector3 b, Vector3 c, bool doubleSided, Vector3 lightDirection);

    bool Lit(Vector3 world) const;
    enum class Cover { Lit, Shadowed, Mixed };
    // Over the texels a world triangle covers, and at its corners.
    Cover CoverOf(Vector3 a, Vector3 b, Vector3 c) const;

    int Texels() const { return texels; }
    // Row by row from map y = 0, 16-bit depths, as GL_DEPTH_COMPONENT16 takes them.
    const std::vector<std::uint16_t>& Depths() const { return depths; }

private:
    Vector3 ToMap(Vector3 world) const;   // x, y in texels, depth 0 to 1
    float Stored(int column, int row) const { return static_cast<float>(depths[static_cast<std::size_t>(row * texels + column)]) / 65535.0f; }

    // The nearest depth in each tile of TileTexels x TileTexels texels, made on the first CoverOf:
    // a triangle behind none of its tiles' casters is lit without a look at its texels.
    static constexpr int TileTexels = 16;
    void MakeTiles() const;

    Matrix4x4 toTexture;
    int texels;
    std::vector<std::uint16_t> depths;
    mutable std::vector<std::uint16_t> tiles;
    mutable int tilesAcross = 0;
};

} // namespace gw
