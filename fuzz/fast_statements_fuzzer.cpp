#include "fuzz/fast_statements_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return kivfuzz::FuzzFastStatements(data, size);
}
