#pragma once

namespace gw {

// Result of the running battle. Stored as a 32-bit integer.
enum class EResult : int { Deafult = 0, Win = 1, Lost = 2 };

} // namespace gw
