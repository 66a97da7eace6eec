#pragma once
// Builds flat-shaded low-poly parts from a few solids. Every shape goes through the current
// transform (a stack), so a part can be modelled in its own frame and placed on its joint.
// Faces are convex and wound counter-clockwise seen from outside, as glTF expects.

#include "contentgen/Model.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace gw::gen {

// How finely curved solids are cut. A coarse part stands in for the full one where a unit is a few
// dozen pixels tall: round solids get three or four sides and bits smaller than a pixel there are
// left out, so a crowd costs a third of the triangles.
enum class Detail { Full, Coarse };

// Solids whose middle extent is below this are left out of coarse parts: eyes, ears, buckles.
constexpr float CoarseFeatureMeters = 0.05f;

// Sets the detail of every MeshBuilder made while it lives.
class DetailScope {
public:
    explicit DetailScope(Detail detail);
    ~DetailScope();
    DetailScope(const DetailScope&) = delete;
    DetailScope& operator=(const DetailScope&) = delete;

private:
    Detail previous;
};

class MeshBuilder {
public:
    explicit MeshBuilder(std::string meshName);

    void Push(const glm::mat4& transform);   // applied inside the current one
    void Pop();

    // A convex planar polygon; its normal comes from the winding.
    void Face(int material, std::span<const glm::vec3> ring);
    void Triangle(int material, glm::vec3 a, glm::vec3 b, glm::vec3 c);
    void Quad(int material, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d);

    void Box(int material, glm::vec3 center, glm::vec3 size);
    // A box along +y from `base`, its cross-section shrinking or growing from bottom to top, the top
    // face shifted by `topShift` (x, z).
    void TaperedBox(int material, glm::vec3 base, glm::vec2 bottomSize, glm::vec2 topSize, float height,
                    glm::vec2 topShift = {0, 0});
    // An n-sided frustum along +y from `base`; a radius of 0 makes a cone. `depthScale` squashes
    // the cross-section along z (flat limbs, oval trunks). Caps are added where the radius is not 0.
    void Frustum(int material, glm::vec3 base, float bottomRadius, float topRadius, float height,
                 int segments, float depthScale = 1.0f, float startAngle = 0.0f);
    void Ellipsoid(int material, glm::vec3 center, glm::vec3 radii, int segments, int rings);
    // A subdivided icosahedron whose vertices are pushed in or out by up to `roughness` of the
    // radius, from a hash of `seed` and the vertex: the same seed always gives the same rock.
    void Rock(int material, glm::vec3 center, glm::vec3 radii, int subdivisions, float roughness,
              std::uint32_t seed);
    // The outline (x, y, counter-clockwise) extruded along z from -depth/2 to +depth/2. Concave
    // outlines are fine as long as they are star-shaped around their first point's centroid.
    void Extrude(int material, std::span<const glm::vec2> outline, float depth);
    // A tube of `segments` sides along the path, one radius per path point; closed at both ends.
    void Tube(int material, std::span<const glm::vec3> path, std::span<const float> radii, int segments);

    Mesh Take();

private:
    Primitive& For(int material);
    glm::vec3 Apply(glm::vec3 p) const;
    int Sides(int segments) const;
    // Builds one solid; at coarse detail, takes it out again when it is too small to see.
    template <class Build>
    void Solid(int material, Build build);

    Detail detail;
    Mesh mesh;
    std::vector<glm::mat4> stack;
};

// Transform helpers for Push.
glm::mat4 Translate(glm::vec3 offset);
glm::mat4 RotateDegrees(float degrees, glm::vec3 axis);
glm::mat4 ScaleBy(glm::vec3 factors);

}  // namespace gw::gen
