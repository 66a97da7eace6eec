#pragma once
// Procedural ground: a heightfield described by a few numbers (its size, its cell size, rolling
// noise, hills and hollows, flattened roads and plateaus), built into a drawn mesh and a static
// triangle collider when the object wakes, with the TerrainT marker beside them so arrows stop on it.
//
// Units are metres. The field is centred on its object, which is only ever moved, never turned or
// scaled, so local x and z plus the object's position are world x and z.
//
// Height at a point, in this order:
//   1. baseHeightMeters plus smooth noise of up to roughnessMeters (two octaves, from `seed`)
//   2. plus every hill: a raised-cosine bump of `height` (negative: a hollow) over an ellipse of
//      half-axes `radius` around `center`
//   3. roads pull it towards their own height (interpolated along the polyline) within halfWidth
//      of the line, blending back over `blend` metres
//   4. plateaus do the same over their rectangle: the castle stands on flat ground
// Later roads and plateaus win where they overlap earlier ones.

#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Color.h"
#include "platform/core/Math.h"

namespace gw {

struct Material;
struct Mesh;

struct TerrainHill {
    Vector2 center;            // local x, z
    Vector2 radius{20, 20};    // half-axes along x and z; the bump is zero beyond them
    float height = 5;          // at the centre; negative digs a hollow
};

struct TerrainRoad {
    std::vector<Vector3> points;   // local x, road height y, z; two or more
    float halfWidth = 4;           // flat to this distance from the line
    float blend = 6;               // then back to the land over this many metres
};

struct TerrainPlateau {
    Vector2 center;                // local x, z
    Vector2 size{40, 40};          // full extents along x and z
    float height = 0;
    float blend = 8;
};

class Terrain final : public Behaviour {
public:
    Terrain() = default;
    Terrain(const Terrain&) = default;

    Vector2 sizeMeters{200, 200};  // along local x and z
    float cellMeters = 4;          // grid spacing; smaller is finer and costlier (both mesh and collider)
    float baseHeightMeters = 0;
    float roughnessMeters = 0.8f;
    int seed = 1;
    std::vector<TerrainHill> hills;
    std::vector<TerrainRoad> roads;
    std::vector<TerrainPlateau> plateaus;
    Color grassColor{0.33f, 0.52f, 0.22f, 1};
    Color rockColor{0.47f, 0.44f, 0.40f, 1};   // slopes steeper than about 35 degrees
    Color roadColor{0.55f, 0.45f, 0.30f, 1};
    // Drawn ground farther than this from every road and plateau (where the battle is, and the
    // cameras) is drawn with cells twice as wide, and beyond twice this four times as wide: there
    // a cell spans few pixels, and the far hills would otherwise be most of a frame's triangles.
    // Pieces next to coarser ones have their edges follow them, so no crack opens between. The
    // collider keeps every cell.
    float fineReachMeters = 100;

    // The ground's height in local metres at local x, z; defined outside the field too (the last
    // edge value of the rules above), so a caller never gets a hole.
    float HeightAt(float localX, float localZ) const;
    // The world height under a world point; world y of the object included.
    float WorldHeightAt(Vector3 worldPoint) const;
    // Whether the world point lies over the field (x and z only).
    bool Covers(Vector3 worldPoint) const;
    // How much a road flattened the ground there, 0 to 1 (for colouring).
    float FlatnessAt(float localX, float localZ) const;

protected:
    void Awake() override;

private:
    void AddDrawnChunks(const Mesh& whole, int nx, int nz, const std::shared_ptr<const Material>& material);
    // How far the local rectangle lo to hi (x, z) is from the nearest road or plateau; 0 with neither.
    float DistanceToTheBattle(Vector2 lo, Vector2 hi) const;
    float Noise(float x, float z) const;
    // The height, and into `flatness` (when given) the weight of the strongest road there.
    float Sample(float x, float z, float* flatness) const;
};

} // namespace gw
