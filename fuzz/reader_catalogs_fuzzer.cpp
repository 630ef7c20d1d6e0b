#include "fuzz/reader_catalogs_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return kivfuzz::FuzzReaderCatalogs(data, size);
}
