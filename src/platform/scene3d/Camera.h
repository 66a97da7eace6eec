#pragma once
// A perspective camera. It looks along its object's +z with +y up (see Math.h); its object's
// scale is ignored. The view fills the whole Screen, whose size gives the aspect (1280 x 720 when
// the scene has no Screen service). The renderer draws from Screen::CurrentCamera(): switching
// cameras is done by activating objects or enabling components, and `depth` settles which of
// several active cameras wins.
//
// Screen points are in the engine's screen coordinates (Screen.h: pixels, bottom-left origin).

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/scene3d/Screen.h"

namespace gw {

class Camera final : public Component {
public:
    Camera() = default;
    Camera(const Camera&) = default;

    float fieldOfView = 60;          // vertical, degrees
    float nearClipPlane = 0.3f;      // world units, > 0
    float farClipPlane = 1000;       // world units, > nearClipPlane
    float depth = 0;                 // higher wins among active cameras

    // Size of the view in pixels and its width over its height.
    Vector2 PixelSize() const;
    float Aspect() const;

    // x, y: the screen point of `worldPoint`; z: its distance in front of the camera along the
    // view axis, in world units. z <= 0 means the point is not in front of the camera, and x, y
    // are then meaningless.
    Vector3 WorldToScreenPoint(Vector3 worldPoint) const;
    // The inverse: the world point at screen (x, y) and distance z along the view axis.
    Vector3 ScreenToWorldPoint(Vector3 screenPoint) const;
    // The ray from the near plane through the screen point, direction unit length. Every point of
    // it maps back to that screen point through WorldToScreenPoint.
    Ray ScreenPointToRay(Vector2 screenPoint) const;

    // For the renderer: world to view space (left-handed, looking along +z), and view to GL clip.
    Matrix4x4 ViewMatrix() const;
    Matrix4x4 ProjectionMatrix() const;

protected:
    void OnBecameActive() override;
    void OnBecameInactive() override;

private:
    // View-space direction through a screen point, scaled so that its z is 1.
    Vector3 ViewDirection(Vector2 screenPoint) const;
    ScreenLink registration;
};

} // namespace gw
