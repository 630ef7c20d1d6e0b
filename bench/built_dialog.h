// Live dialogs built from the generated descriptions.
#pragma once

#include <vector>

#include "bench/bench_support.h"
#include "host/strings.h"
#include "host/widgets.h"

namespace kivdb_bench {

// A dialog window without owner: whoever makes it releases it.
KivDlgDialog* MakeDialogWindow(const SizedDialog& dialog);

// The node names of a dialog, as the lookups take them.
std::vector<KivString> NodeNames(const SizedDialog& dialog);

}  // namespace kivdb_bench
