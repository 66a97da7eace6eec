#include "platform/core/Services.h"

#include <atomic>

namespace gw {

std::size_t Services::NextSlot()
{
    // Slots are handed out from any thread that first names a type; the counter only has to be
    // unique, not ordered.
    static std::atomic<std::size_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed);
}

} // namespace gw
