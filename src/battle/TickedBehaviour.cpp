/*
 * Forwards both engine hooks to Tick, with opposite tests of CanvasUI::isFixed choosing between
 * them.
 */
#include "battle/TickedBehaviour.h"

#include "battle/CanvasUI.h"

namespace gw {

void TickedBehaviour::Update(float deltaSeconds)
{
    if (!CanvasUI::isFixed) Tick(deltaSeconds);
}

void TickedBehaviour::FixedUpdate(float deltaSeconds)
{
    if (CanvasUI::isFixed) Tick(deltaSeconds);
}

} // namespace gw
