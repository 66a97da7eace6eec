#include "render/ShadowFit.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace gw {

namespace {

// Orthographic projection of a box in a view space that looks along +z into GL clip space.
Matrix4x4 Orthographic(Vector3 lo, Vector3 hi)
{
    Matrix4x4 m;
    m.At(0, 0) = 2 / (hi.x - lo.x);
    m.At(1, 1) = 2 / (hi.y - lo.y);
    m.At(2, 2) = 2 / (hi.z - lo.z);
    m.At(0, 3) = -(hi.x + lo.x) / (hi.x - lo.x);
    m.At(1, 3) = -(hi.y + lo.y) / (hi.y - lo.y);
    m.At(2, 3) = -(hi.z + lo.z) / (hi.z - lo.z);
    return m;
}

// Clip space [-1, 1] to [0, 1] on all three axes.
Matrix4x4 ClipToTexture()
{
    Matrix4x4 m;
    for (int axis = 0; axis < 3; ++axis) {
        m.At(axis, axis) = 0.5f;
        m.At(axis, 3) = 0.5f;
    }
    return m;
}

// The eight corners of the slice of the view between its near plane and `farMeters`.
std::array<Vector3, 8> SliceCorners(const ViewPose& view, float farMeters)
{
    const float tanY = std::tan(view.fieldOfViewDegrees * Deg2Rad * 0.5f);
    const float tanX = tanY * view.aspect;
    std::array<Vector3, 8> corners;
    int i = 0;
    for (float depth : {view.nearMeters, farMeters}) {
        for (float sx : {-1.0f, 1.0f}) {
            for (float sy : {-1.0f, 1.0f}) {
                const Vector3 local{sx * tanX * depth, sy * tanY * depth, depth};
                corners[static_cast<std::size_t>(i++)] = view.position + view.rotation * local;
            }
        }
    }
    return corners;
}

// Rounds a size up to the next step of a geometric ladder (about 6 % apart), so the box keeps its
// size, and its texels their footing, while the view turns a little.
float QuantisedSize(float size)
{
    constexpr float Step = 1.0625f;
    return std::pow(Step, std::ceil(std::log(std::max(size, 1e-3f)) / std::log(Step)));
}

Matrix4x4 LightView(Vector3 lightDirection)
{
    const Quaternion lightRotation = Quaternion::LookRotation(lightDirection);
    return Matrix4x4::TRS(Vector3::Zero(), lightRotation, Vector3::One()).Inverse();
}

void EncapsulateCorners(Bounds& into, const Bounds& box, const Matrix4x4& m)
{
    if (box.IsEmpty()) return;
    const Bounds moved = box.Transformed(m);
    into.Encapsulate(moved.min);
    into.Encapsulate(moved.max);
}

} // namespace

ShadowFit FitShadow(const ViewPose& view, Vector3 lightDirection, float distanceMeters, int mapSizeTexels,
                    float casterReachMeters)
{
    const float farMeters = std::max(distanceMeters, view.nearMeters * 2);
    const Matrix4x4 lightView = LightView(lightDirection);

    Bounds box;
    for (const Vector3& corner : SliceCorners(view, farMeters)) box.Encapsulate(lightView.MultiplyPoint3x4(corner));
    // A square box, so texels are square, with its corner on whole texels.
    const float size = QuantisedSize(std::max(box.Size().x, box.Size().y));
    const float texel = size / static_cast<float>(mapSizeTexels);
    const Vector3 middle = box.Center();
    const float x0 = std::floor((middle.x - size * 0.5f) / texel) * texel;
    const float y0 = std::floor((middle.y - size * 0.5f) / texel) * texel;
    const Vector3 lo{x0, y0, box.min.z - casterReachMeters};
    const Vector3 hi{x0 + size + texel, y0 + size + texel, box.max.z};

    ShadowFit fit;
    fit.viewProjection = Orthographic(lo, hi) * lightView;
    fit.toTexture = ClipToTexture() * fit.viewProjection;
    fit.texelMeters = (size + texel) / static_cast<float>(mapSizeTexels);
    return fit;
}

StageShadowFit FitStageShadow(Vector3 lightDirection, const std::vector<Bounds>& casters,
                              const std::vector<Bounds>& receivers, float texelMeters, int maxTexels)
{
    const Matrix4x4 lightView = LightView(lightDirection);
    Bounds box;
    for (const Bounds& caster : casters) EncapsulateCorners(box, caster, lightView);
    if (box.IsEmpty()) return {};
    Bounds depth = box;
    for (const Bounds& receiver : receivers) EncapsulateCorners(depth, receiver, lightView);

    const float size = std::max({box.Size().x, box.Size().y, 1e-2f});
    int texels = 64;
    while (texels < maxTexels && size / static_cast<float>(texels) > texelMeters) texels *= 2;
    texels = std::min(texels, std::max(maxTexels, 1));
    // A texel of border all round, so the edge texels, which a lookup beyond the map would
    // repeat, hold no caster.
    const float texel = size / static_cast<float>(std::max(texels - 2, 1));
    const Vector3 middle = box.Center();
    const float half = texel * static_cast<float>(texels) * 0.5f;
    // A little room before and behind, so nothing lies exactly on a clip plane.
    const Vector3 lo{middle.x - half, middle.y - half, depth.min.z - 1};
    const Vector3 hi{middle.x + half, middle.y + half, depth.max.z + 1};

    StageShadowFit stage;
    stage.fit.viewProjection = Orthographic(lo, hi) * lightView;
    stage.fit.toTexture = ClipToTexture() * stage.fit.viewProjection;
    stage.fit.texelMeters = texel;
    stage.mapTexels = texels;
    return stage;
}

} // namespace gw
