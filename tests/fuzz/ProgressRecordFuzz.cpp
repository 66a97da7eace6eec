// Fuzz target for the progress file reader. Besides memory and undefined-behaviour faults (the
// sanitizers catch those), it checks the reader's two promises: an accepted stream is exactly the
// one our writer makes from what was read, so no other shape gets through; a refused one names an
// offset inside the input and says what was wrong.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

#include "platform/persistence/ProgressRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> input(data, size);
    const gw::ProgressDecodeResult read = gw::DecodeProgressRecord(input);
    if (read.record) {
        const std::vector<std::uint8_t> again = gw::EncodeProgressRecord(*read.record);
        if (!std::equal(again.begin(), again.end(), input.begin(), input.end())) {
            std::fprintf(stderr, "accepted a stream that is not the canonical shape\n");
            std::abort();
        }
    } else if (read.error.offset > size || read.error.message.empty()) {
        std::fprintf(stderr, "bad error: %s\n", read.error.Describe().c_str());
        std::abort();
    }
    return 0;
}
