#include "fuzz/lsp_messages_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return kivfuzz::FuzzLspMessages(data, size);
}
