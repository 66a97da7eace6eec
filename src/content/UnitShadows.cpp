#include "content/UnitShadows.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/CharacterController.h"
#include "platform/scene3d/BlobShadow.h"

namespace gw {

void GiveUnitsBlobShadows(Scene& scene)
{
    for (CharacterController* unit : scene.FindObjectsOfType<CharacterController>(true)) {
        BlobShadow::FitTo(unit->gameObject());
    }
}

} // namespace gw
