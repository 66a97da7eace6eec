#pragma once
// Caller mistakes: a message that says what was wrong and what to do instead, then abort. Kept in
// release builds too; every check is cheap and a silent misuse is worse than a clear stop.

#include <cstdio>
#include <cstdlib>

#define GW_ASSERT(condition, message)                                                              \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "%s:%d: assertion failed: %s\n  %s\n", __FILE__, __LINE__,       \
                         #condition, message);                                                     \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)
