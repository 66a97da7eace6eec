#pragma once
// A directional light: parallel rays along its object's forward (+z) axis, with the ambient term
// that goes with it. The renderer lights the scene with Screen::CurrentLight(); the game keeps one
// lighting on at a time by activating objects or enabling components.

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/scene3d/Screen.h"

namespace gw {

class Light final : public Component {
public:
    Light() = default;
    Light(const Light&) = default;

    Color color = Color::White();
    float intensity = 1;                              // multiplies `color`; 0 is dark
    Color ambientColor = {0.25f, 0.25f, 0.25f, 1};    // added to every surface, not scaled by intensity

    // Unit direction the light travels in, in world space.
    Vector3 Direction() const;

protected:
    void OnBecameActive() override;
    void OnBecameInactive() override;

private:
    ScreenLink registration;
};

} // namespace gw
