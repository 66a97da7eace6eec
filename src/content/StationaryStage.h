#pragma once
// Marks the renderers of the battlefields that never move (ground, buildings, trees, rocks at
// rest) as stationary, so the renderer keeps their shadows in a map drawn once per stage and
// light. Parts under a rigid body, a character controller or an animator move and are left as they are, and so are the
// clones the battle makes of them, being copies of unmarked originals. Parts under a clip player
// (a waving banner, a burning flame) stay in place but stir: they are marked restless as well.

namespace gw {

class Scene;

void MarkStationaryStages(Scene& scene);

} // namespace gw
