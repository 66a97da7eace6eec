#pragma once
// Gives every unit of the battle scene (an object with its own CharacterController, the
// templates the battle clones among them) a blob shadow fitted to its figure, so the renderer
// grounds the crowd with soft patches under their feet instead of a shadow map drawn every frame.

namespace gw {

class Scene;

void GiveUnitsBlobShadows(Scene& scene);

} // namespace gw
