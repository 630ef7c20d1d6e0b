/*
 * Hands each libFuzzer input unchanged to the catalog translation round-trip check.
 */
#include "fuzz/translation_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return kivfuzz::FuzzTranslation(data, size);
}
