#include "content/StationaryStage.h"

#include "content/StageView.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene3d/MeshRenderer.h"

namespace gw {

namespace {

void Mark(GameObject& object)
{
    if (object.GetComponent<Rigidbody>() || object.GetComponent<CharacterController>() || object.GetComponent<Animator>()) {
        return;
    }
    for (MeshRenderer* renderer : object.GetComponents<MeshRenderer>()) renderer->stationary = true;
    for (std::size_t i = 0; i < object.ChildCount(); ++i) Mark(*object.Child(i));
}

} // namespace

void MarkStationaryStages(Scene& scene)
{
    for (const StageView* view : scene.FindObjectsOfType<StageView>(true)) {
        for (const Ref<GameObject>& stage : view->stages) {
            if (GameObject* root = stage.Get()) Mark(*root);
        }
    }
}

} // namespace gw
