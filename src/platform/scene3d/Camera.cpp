/*
 * Maps between world space and screen pixels for a perspective view, and keeps the camera listed
 * with the Screen while it is active. Both directions use the same half-angle tangent and Aspect,
 * so ScreenToWorldPoint undoes WorldToScreenPoint; ViewDirection serves both ways back from the
 * screen. OnBecameActive stores the Screen it joined, and OnBecameInactive leaves that same one.
 */
#include "platform/scene3d/Camera.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace gw {

namespace {
// Distances closer to the eye plane than this are treated as this, so nothing divides by zero.
constexpr float MinViewDepth = 1e-6f;
} // namespace

Vector2 Camera::PixelSize() const
{
    if (const Screen* screen = scene().services.Get<Screen>()) return screen->Size();
    return {static_cast<float>(Screen::DefaultWidth), static_cast<float>(Screen::DefaultHeight)};
}

float Camera::Aspect() const
{
    const Vector2 size = PixelSize();
    return size.x / size.y;
}

Vector3 Camera::WorldToScreenPoint(Vector3 worldPoint) const
{
    const Vector3 view = Quaternion::Inverse(transform().Rotation()) * (worldPoint - transform().Position());
    const float tanHalf = std::tan(fieldOfView * Deg2Rad * 0.5f);
    float z = view.z;
    // Keeps the sign, so points behind the eye stay behind; the z returned below is the unclamped
    // one.
    if (std::fabs(z) < MinViewDepth) z = z < 0 ? -MinViewDepth : MinViewDepth;
    const float ndcX = view.x / (z * tanHalf * Aspect());
    const float ndcY = view.y / (z * tanHalf);
    const Vector2 size = PixelSize();
    // Maps -1..1 to the pixel range: ndcX = 0 on a 1280 wide screen gives 640.
    return {(ndcX + 1) * 0.5f * size.x, (ndcY + 1) * 0.5f * size.y, view.z};
}

Vector3 Camera::ViewDirection(Vector2 screenPoint) const
{
    const Vector2 size = PixelSize();
    const float ndcX = screenPoint.x / size.x * 2 - 1;
    const float ndcY = screenPoint.y / size.y * 2 - 1;
    const float tanHalf = std::tan(fieldOfView * Deg2Rad * 0.5f);
    return {ndcX * tanHalf * Aspect(), ndcY * tanHalf, 1};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screenPoint) const
{
    const Vector3 view = ViewDirection({screenPoint.x, screenPoint.y}) * screenPoint.z;
    return transform().Position() + transform().Rotation() * view;
}

Ray Camera::ScreenPointToRay(Vector2 screenPoint) const
{
    const Quaternion rotation = transform().Rotation();
    const Vector3 view = ViewDirection(screenPoint);
    // As the view direction has z = 1, scaling it by nearClipPlane puts the origin on the near
    // plane, also for points off the centre.
    return {transform().Position() + rotation * (view * nearClipPlane), (rotation * view).Normalized()};
}

Matrix4x4 Camera::ViewMatrix() const
{
    // Unit scale here keeps the object's own scale out of the view.
    return Matrix4x4::TRS(transform().Position(), transform().Rotation(), Vector3::One()).Inverse();
}

Matrix4x4 Camera::ProjectionMatrix() const
{
    return Matrix4x4::Perspective(fieldOfView, Aspect(), nearClipPlane, farClipPlane);
}

void Camera::OnBecameActive()
{
    registration.screen = scene().services.Get<Screen>();
    if (registration.screen) registration.screen->Add(*this);
}

void Camera::OnBecameInactive()
{
    if (registration.screen) registration.screen->Remove(*this);
    registration.screen = nullptr;
}

} // namespace gw
