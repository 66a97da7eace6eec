#pragma once
// A saved camera pose.

#include "platform/core/Math.h"

namespace gw {

struct CamData {
    Vector3 vector3;          // world position
    Quaternion quaternion;    // world rotation
};

} // namespace gw
