#pragma once
// What a World gets where nobody listens and nothing on the machine may be touched: silent audio
// and scripted system services. The headless runner's world and the tests' battle fixture derive
// from it before World (bases are made in the order they are listed), so both services are made
// before the World that registers them and destroyed after it.

#include "platform/audio/SilentAudioDevice.h"
#include "platform/scripted/ScriptedSystemServices.h"

namespace gw {

struct ScriptedWorldServices {
    SilentAudioDevice audio;
    ScriptedSystemServices system;
};

} // namespace gw
