/*
 * Gives the light's direction from its object's forward axis, and keeps the light registered with
 * the Screen it joined from activation until deactivation.
 */
#include "platform/scene3d/Light.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace gw {

Vector3 Light::Direction() const
{
    return transform().Forward();
}

void Light::OnBecameActive()
{
    registration.screen = scene().services.Get<Screen>();
    if (registration.screen) registration.screen->Add(*this);
}

void Light::OnBecameInactive()
{
    if (registration.screen) registration.screen->Remove(*this);
    registration.screen = nullptr;
}

} // namespace gw
