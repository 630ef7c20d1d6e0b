#include "tests/codegen/generated_dialog.h"

namespace kivcodegen {

std::vector<GeneratedDialog>& Registry() {
    static std::vector<GeneratedDialog> dialogs;
    return dialogs;
}

}  // namespace kivcodegen
