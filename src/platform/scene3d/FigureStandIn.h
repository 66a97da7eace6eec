#pragma once
// One stand-in for its object and everything beneath it (a whole unit), for where all of their
// parts are so far away that each shows its last stand-in anyway: the renderer then draws this
// mesh once at the object's pose and leaves the parts beneath it alone, so a crowd of such figures
// costs an item each instead of an item per part. Disabled, it is never drawn (a falling unit's
// pose is no longer the one it was built in).

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/scene3d/Material.h"
#include "platform/scene3d/Mesh.h"

namespace gw {

class FigureStandIn final : public Component {
public:
    FigureStandIn() = default;
    FigureStandIn(const FigureStandIn&) = default;

    std::shared_ptr<const Mesh> mesh;   // in the object's own frame
    std::vector<std::shared_ptr<const Material>> materials;   // one per submesh
    // How many links down their chains of stand-ins (Mesh::coarse) the parts reach their last:
    // the figure takes over where that many would have.
    int steps = 1;
};

} // namespace gw
