#include "lsp/analysis.h"

namespace kivdb_lsp {

Analysis Analyze(const std::string&, const std::string&, const std::string&) {
    Analysis analysis;
    return analysis;
}

}  // namespace kivdb_lsp
