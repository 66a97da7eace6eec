#pragma once
// Delivering a step's trigger contacts to the behaviours of both sides. A collider's contacts reach
// its own object and, when it rides on a rigid body that moves another object (an arrow's trigger
// on a child, say), that object too. A side destroyed by an earlier hook gets nothing more.

#include <vector>

#include "platform/physics/Contact.h"

namespace gw {

class Scene;

void DispatchTriggerContacts(Scene& scene, const std::vector<ContactEvent>& contacts);

} // namespace gw
