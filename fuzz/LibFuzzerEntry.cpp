// The libFuzzer entry of one target, chosen at build time with FOWLNET_FUZZ_TARGET.
#include "fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz::FOWLNET_FUZZ_TARGET(data, size);
}
