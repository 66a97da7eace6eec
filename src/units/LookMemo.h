#pragma once
// Quaternion::LookRotation about world up, remembered for the direction it was last asked: a unit
// that fights one standing still, or stands itself, asks for the same direction tick after tick.
// The answer is a function of the direction's bits alone, so the remembered one is the very same.

#include <cstring>

#include "platform/core/Math.h"

namespace gw {

class LookMemo {
public:
    Quaternion Towards(Vector3 direction)
    {
        if (!known || std::memcmp(&direction, &last, sizeof(Vector3)) != 0) {
            rotation = Quaternion::LookRotation(direction, Vector3::Up());
            last = direction;
            known = true;
        }
        return rotation;
    }

private:
    Vector3 last;
    Quaternion rotation;
    bool known = false;
};

} // namespace gw
