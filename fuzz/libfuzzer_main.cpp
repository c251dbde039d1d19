// libFuzzer's entry, bound to one target at compile time.
#include "fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return TAVOLAN_FUZZ_ENTRY(data, size);
}
