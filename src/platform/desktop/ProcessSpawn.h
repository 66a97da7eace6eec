#pragma once
// Starting another program directly, never through a shell: the arguments reach it exactly as
// given, whatever characters they hold. POSIX only.

#include "platform/desktop/DesktopOnly.h"

#include <string>
#include <vector>

#include <sys/types.h>

namespace gw {

// Starts argv[0] (searched in PATH when it holds no '/') with `argv`, in a session of its own so
// it outlives the game, with a clean signal mask. `workingFolder` empty: ours. Returns the child's
// id, which the caller must reap with waitpid, or -1 with `error` set.
pid_t SpawnProcess(const std::vector<std::string>& argv, const std::string& workingFolder,
                   std::string& error);

} // namespace gw
