#pragma once
// Low-poly shapes built in code for the demo field, until the generated models are there. All
// wind clockwise seen from outside (the engine's convention) and are meant for flat-shaded
// materials: corners are shared between faces, and the renderer finds each face's normal itself.

#include <functional>
#include <memory>

#include "platform/core/Color.h"
#include "platform/scene3d/Mesh.h"

namespace gw::app {

class MeshBuilder {
public:
    // An axis-aligned box from `lo` to `hi`.
    MeshBuilder& Box(Vector3 lo, Vector3 hi, Color color = Color::White());
    // A pyramid or, with more sides, a cone: base of `radius` at `base`, apex `height` above.
    MeshBuilder& Cone(Vector3 base, float radius, float height, int sides, Color color = Color::White());
    // A `cells` x `cells` grid `size` metres across centred on the origin, heights and colours
    // given per corner.
    MeshBuilder& Terrain(float size, int cells, const std::function<float(float x, float z)>& height,
                         const std::function<Color(float x, float z, float y)>& color);
    std::shared_ptr<const Mesh> Build(const std::string& name);

private:
    std::uint32_t Vertex(Vector3 p, Color c);
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) { mesh.indices.insert(mesh.indices.end(), {a, b, c}); }
    Mesh mesh;
};

} // namespace gw::app
