#pragma once
// The camera that follows the elf column of level 0 out of the woods. It switches itself off once
// its animation has played through; it never brings the battle camera back (the marching elves do
// that when their walk ends). Ticks on every drawn frame while shown.

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace gw {

class Animator;
class CanvasUI;

class ElfCameraCS : public Behaviour {
public:
    ElfCameraCS() = default;
    ElfCameraCS(const ElfCameraCS&) = default;

    Ref<Animator> animatorElfArcher;   // on its own object, taken at start-up
    Ref<CanvasUI> canvasUI;            // set in the scene; not read

protected:
    void Start() override;
    void Update(float deltaSeconds) override;
};

} // namespace gw
