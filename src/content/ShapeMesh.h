#pragma once
// A plain coloured box or flat rectangle drawn on its object, made when the object wakes: the
// ground patches where warriors may stand, water sheets, the fire power's burning ground. Its
// MeshRenderer's bounds are the shape's, so code that sizes an area from them (the fire cubes)
// reads the shape.

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Color.h"
#include "platform/core/Math.h"

namespace gw {

struct Mesh;
class Terrain;

enum class ShapeKind { Box, Plane };

class ShapeMesh final : public Behaviour {
public:
    ShapeMesh() = default;
    ShapeMesh(const ShapeMesh&) = default;

    ShapeKind shape = ShapeKind::Box;
    Vector3 size = Vector3::One();     // metres, full extents; a plane uses x and z and lies at y = center.y
    Vector3 center;                    // offset in the object's own axes
    Color color = Color::White();      // alpha below 1 for water and patches
    bool flatShaded = true;
    // A plane only: drawn as a band along its border laid over the terrain under it, lifted
    // `center.y` above the ground, so a marked patch reads as painted on the field rather than as
    // a sheet that hills poke through. Always blended.
    bool followGround = false;
    // Opt-in looks of the renderer (see Material): blended by the colour's alpha; a rippling water
    // surface (blended too); a glow added after lighting, which flickers like fire.
    bool transparent = false;
    bool water = false;
    Vector3 emissive = Vector3::Zero();

protected:
    void Awake() override;

private:
    void BuildGroundPlane(Mesh& mesh, const Terrain& ground) const;
};

} // namespace gw
