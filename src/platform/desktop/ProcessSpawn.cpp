/*
 * Builds the argument list and attributes for posix_spawnp and turns its result into a child id or
 * an error text. The child gets its own session, an empty signal mask and the default SIGPIPE
 * action.
 */
#include "platform/desktop/ProcessSpawn.h"

#include <cerrno>
#include <csignal>
#include <cstring>

#include <spawn.h>

extern char** environ;

namespace gw {

pid_t SpawnProcess(const std::vector<std::string>& argv, const std::string& workingFolder,
                   std::string& error)
{
    if (argv.empty() || argv.front().empty()) {
        error = "no program to start";
        return -1;
    }
    std::vector<char*> args;
    // The pointers borrow from `argv`, which outlives the call; the cast only satisfies the C
    // signature.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);

    sigset_t none;
    sigemptyset(&none);
    sigset_t defaults;
    sigemptyset(&defaults);
    // An ignored signal stays ignored in a started program, so SIGPIPE is reset explicitly.
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes,
                             POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    if (!workingFolder.empty()) posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str());

    pid_t child = -1;
    // Returns the error number itself, so the message uses `result` and not errno.
    const int result = posix_spawnp(&child, args[0], &actions, &attributes, args.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (result != 0) {
        error = "cannot start " + argv.front() + ": " + std::strerror(result);
        return -1;
    }
    return child;
}

} // namespace gw
