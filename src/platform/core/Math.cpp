/*
 * Builds, combines and applies rotations and 4 x 4 transforms. Quaternions are the hub:
 * axis-angle, Euler and look directions turn into them, and ToBasis expands them into the matrix
 * entries that TRS and EulerAngles use. FromColumns goes the other way for LookRotation. Several
 * functions test for a near-zero length or determinant first and return a plain fallback instead
 * of dividing by it.
 */
#include "platform/core/Math.h"

#include <algorithm>

#include <glm/gtc/type_ptr.hpp>
#include <glm/mat4x4.hpp>
#include <glm/matrix.hpp>

namespace gw {

namespace {

// Rotation matrix rows of a unit quaternion, in the standard right-hand-rule form.
struct Basis {
    float r[3][3];
};

// Expects a unit quaternion: EulerAngles normalizes first, while TRS passes its argument on as it
// is.
Basis ToBasis(Quaternion q)
{
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    Basis b{};
    b.r[0][0] = 1 - 2 * (yy + zz); b.r[0][1] = 2 * (xy - wz);     b.r[0][2] = 2 * (xz + wy);
    b.r[1][0] = 2 * (xy + wz);     b.r[1][1] = 1 - 2 * (xx + zz); b.r[1][2] = 2 * (yz - wx);
    b.r[2][0] = 2 * (xz - wy);     b.r[2][1] = 2 * (yz + wx);     b.r[2][2] = 1 - 2 * (xx + yy);
    return b;
}

// Columns are the rotated x, y and z axes; they must be orthonormal.
Quaternion FromColumns(Vector3 right, Vector3 up, Vector3 forward)
{
    const float m00 = right.x, m01 = up.x, m02 = forward.x;
    const float m10 = right.y, m11 = up.y, m12 = forward.y;
    const float m20 = right.z, m21 = up.z, m22 = forward.z;
    const float trace = m00 + m11 + m22;
    Quaternion q;
    // Each branch divides by four times the component it takes from the diagonal, and the tests
    // pick one well away from zero. The identity has trace 3, so s is 4 and w is 1; a half turn
    // about y has trace -1 with m11 largest, so the third branch gives y = 1.
    if (trace > 0) {
        const float s = std::sqrt(trace + 1.0f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

float WrapDegrees(float degrees)
{
    float d = std::fmod(degrees, 360.0f);
    // fmod keeps the sign of its input, so -90 arrives here unchanged and becomes 270.
    if (d < 0) d += 360.0f;
    // A tiny negative angle such as -0.000001 rounds to exactly 360 in the addition above; this
    // brings it back to 0.
    if (d >= 360.0f) d -= 360.0f;
    return d;
}

glm::mat4 ToGlm(const Matrix4x4& m)
{
    return glm::make_mat4(m.m);
}

Matrix4x4 FromGlm(const glm::mat4& g)
{
    Matrix4x4 m;
    const float* p = glm::value_ptr(g);
    std::copy(p, p + 16, m.m);
    return m;
}

} // namespace

Vector3 Vector3::Normalized() const
{
    const float len = Magnitude();
    if (len < 1e-12f) return Zero();
    return *this / len;
}

float Vector3::Angle(Vector3 from, Vector3 to)
{
    const float denominator = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
    if (denominator < 1e-15f) return 0;
    // Rounding can push the quotient just past 1 for parallel vectors, where acos would return
    // NaN.
    const float cosine = math::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(cosine) * Rad2Deg;
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis)
{
    const Vector3 n = axis.Normalized();
    if (n.SqrMagnitude() == 0) return Identity();
    // A quaternion holds the half angle: 90 degrees about +y gives about (0, 0.707, 0, 0.707).
    const float half = degrees * Deg2Rad * 0.5f;
    const float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(float xDegrees, float yDegrees, float zDegrees)
{
    // The rightmost factor acts first. EulerAngles relies on this order, so the two must change
    // together.
    return AngleAxis(yDegrees, Vector3::Up()) * AngleAxis(xDegrees, Vector3::Right()) *
           AngleAxis(zDegrees, Vector3::Forward());
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up)
{
    const Vector3 f = forward.Normalized();
    if (f.SqrMagnitude() == 0) return Identity();
    Vector3 right = Vector3::Cross(up, f);
    if (right.SqrMagnitude() < 1e-12f) {
        // Looking straight along `up`: any right axis would do. Pitching from the identity keeps
        // right at +x for the common case of looking straight up or down.
        const Vector3 hint = std::fabs(f.y) < 0.99f ? Vector3::Up() : (f.y > 0 ? Vector3::Back() : Vector3::Forward());
        right = Vector3::Cross(hint, f);
        if (right.SqrMagnitude() < 1e-12f) right = Vector3::Right();
    }
    right = right.Normalized();
    // f and right are perpendicular unit vectors, so this already has the unit length FromColumns
    // needs.
    const Vector3 trueUp = Vector3::Cross(f, right);
    return FromColumns(right, trueUp, f);
}

float Quaternion::Angle(Quaternion a, Quaternion b)
{
    const float d = std::min(std::fabs(Dot(a.Normalized(), b.Normalized())), 1.0f);
    // acos is so steep near 1 that rounding alone would show up as an angle, so differences under
    // about 0.16 degrees read as 0.
    return d > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(d) * Rad2Deg;
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t)
{
    t = math::Clamp01(t);
    float cosine = Dot(a, b);
    // Negating b keeps its rotation but makes the blend take the shorter arc.
    if (cosine < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        cosine = -cosine;
    }
    // For nearly equal rotations sinTheta is too close to zero to divide by, so a straight blend,
    // normalized again, stands in.
    if (cosine > 0.9995f) {
        const Quaternion q{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                           a.w + (b.w - a.w) * t};
        return q.Normalized();
    }
    const float theta = std::acos(cosine);
    const float sinTheta = std::sin(theta);
    const float wa = std::sin((1 - t) * theta) / sinTheta;
    const float wb = std::sin(t * theta) / sinTheta;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

Vector3 Quaternion::EulerAngles() const
{
    const Basis b = ToBasis(Normalized());
    const float sinX = math::Clamp(-b.r[1][2], -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y, z;
    // These entries are the sine and cosine of y, then of z, each times cos x. atan2 cancels that
    // factor as long as it is not close to zero.
    if (std::fabs(sinX) < 0.99999f) {
        y = std::atan2(b.r[0][2], b.r[2][2]);
        z = std::atan2(b.r[1][0], b.r[1][1]);
    } else {
        // Gimbal lock: z folds into y.
        y = std::atan2(-b.r[2][0], b.r[0][0]);
        // Only the combined turn can be recovered here: Euler(90, 30, 10) comes back as about (90,
        // 20, 0).
        z = 0;
    }
    return {WrapDegrees(x * Rad2Deg), WrapDegrees(y * Rad2Deg), WrapDegrees(z * Rad2Deg)};
}

Quaternion Quaternion::Normalized() const
{
    const float len = std::sqrt(x * x + y * y + z * z + w * w);
    if (len < 1e-12f) return Identity();
    return {x / len, y / len, z / len, w / len};
}

Quaternion Quaternion::operator*(Quaternion o) const
{
    return {w * o.x + x * o.w + y * o.z - z * o.y,
            w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w,
            w * o.w - x * o.x - y * o.y - z * o.z};
}

Vector3 Quaternion::operator*(Vector3 v) const
{
    // v' = v + 2w(q x v) + 2 q x (q x v), with q the vector part.
    const Vector3 q{x, y, z};
    // This short form holds for unit quaternions only.
    const Vector3 t = Vector3::Cross(q, v) * 2.0f;
    return v + t * w + Vector3::Cross(q, t);
}

Matrix4x4 Matrix4x4::TRS(Vector3 position, Quaternion rotation, Vector3 scale)
{
    const Basis b = ToBasis(rotation);
    Matrix4x4 m;
    for (int row = 0; row < 3; ++row) {
        // Scaling the columns makes scale act before rotation; the last row keeps 0, 0, 0, 1 from
        // the default matrix.
        m.At(row, 0) = b.r[row][0] * scale.x;
        m.At(row, 1) = b.r[row][1] * scale.y;
        m.At(row, 2) = b.r[row][2] * scale.z;
    }
    m.At(0, 3) = position.x;
    m.At(1, 3) = position.y;
    m.At(2, 3) = position.z;
    return m;
}

Matrix4x4 Matrix4x4::Perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane)
{
    // View space looks along +z; GL clip space wants -z, so this is GL's usual matrix with the
    // third column negated.
    const float f = 1.0f / std::tan(fovYDegrees * Deg2Rad * 0.5f);
    Matrix4x4 m;
    m.At(0, 0) = f / aspect;
    m.At(1, 1) = f;
    // After the divide by w, near lands on -1 and far on 1. Near 1 and far 3 give 2 and -3 here,
    // so z = 1 yields -1 / 1 and z = 3 yields 3 / 3.
    m.At(2, 2) = (farPlane + nearPlane) / (farPlane - nearPlane);
    m.At(2, 3) = -2.0f * farPlane * nearPlane / (farPlane - nearPlane);
    m.At(3, 2) = 1.0f;
    // The default matrix is the identity, so this 1 must be cleared for w to equal the view depth.
    m.At(3, 3) = 0.0f;
    return m;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const
{
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) sum += At(row, k) * o.At(k, col);
            r.At(row, col) = sum;
        }
    }
    return r;
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const
{
    const float x = At(0, 0) * p.x + At(0, 1) * p.y + At(0, 2) * p.z + At(0, 3);
    const float y = At(1, 0) * p.x + At(1, 1) * p.y + At(1, 2) * p.z + At(1, 3);
    const float z = At(2, 0) * p.x + At(2, 1) * p.y + At(2, 2) * p.z + At(2, 3);
    const float w = At(3, 0) * p.x + At(3, 1) * p.y + At(3, 2) * p.z + At(3, 3);
    // Under a Perspective matrix w is zero for points in the camera's own plane; they come back
    // undivided.
    if (std::fabs(w) < 1e-12f) return {x, y, z};
    return {x / w, y / w, z / w};
}

Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const
{
    return {At(0, 0) * p.x + At(0, 1) * p.y + At(0, 2) * p.z + At(0, 3),
            At(1, 0) * p.x + At(1, 1) * p.y + At(1, 2) * p.z + At(1, 3),
            At(2, 0) * p.x + At(2, 1) * p.y + At(2, 2) * p.z + At(2, 3)};
}

Vector3 Matrix4x4::MultiplyVector(Vector3 v) const
{
    return {At(0, 0) * v.x + At(0, 1) * v.y + At(0, 2) * v.z,
            At(1, 0) * v.x + At(1, 1) * v.y + At(1, 2) * v.z,
            At(2, 0) * v.x + At(2, 1) * v.y + At(2, 2) * v.z};
}

Matrix4x4 Matrix4x4::Inverse() const
{
    const glm::mat4 g = ToGlm(*this);
    // A uniform scale of 1e-7 has determinant 1e-21 and so already counts as singular.
    if (std::fabs(glm::determinant(g)) < 1e-20f) return Identity();
    return FromGlm(glm::inverse(g));
}

} // namespace gw
