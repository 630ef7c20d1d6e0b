#include "fuzz/studio_ops_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static kivfuzz::StudioPlayground playground(KIVDB_SOURCE_DIR "/examples");
    const std::string why = kivfuzz::StudioOpsDifference(playground, data, size);
    if (!why.empty()) kivfuzz::Fail("studio:", why.c_str());
    return 0;
}
