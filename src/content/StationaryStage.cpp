#include "content/StationaryStage.h"

#include "content/StageView.h"
#include "platform/animation/Animation.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene3d/MeshRenderer.h"

namespace gw {

namespace {

// A clip player's parts stir in place from the first frame (a banner waves, a flame burns): they
// are known restless before they move, so the stage's map is drawn once, not again a frame later.
void Mark(GameObject& object, bool restless)
{
    if (object.GetComponent<Rigidbody>() || object.GetComponent<CharacterController>() || object.GetComponent<Animator>()) {
        return;
    }
    restless = restless || object.GetComponent<Animation>();
    for (MeshRenderer* renderer : object.GetComponents<MeshRenderer>()) {
        renderer->stationary = true;
        renderer->restless = restless;
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i) Mark(*object.Child(i), restless);
}

} // namespace

void MarkStationaryStages(Scene& scene)
{
    for (const StageView* view : scene.FindObjectsOfType<StageView>(true)) {
        for (const Ref<GameObject>& stage : view->stages) {
            if (GameObject* root = stage.Get()) Mark(*root, false);
        }
    }
}

} // namespace gw
