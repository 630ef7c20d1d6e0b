#include "bench/built_dialog.h"

#include "host/application.h"

namespace kivdb_bench {

KivDlgDialog* MakeDialogWindow(const SizedDialog& dialog) {
    return new KivDlgDialog(static_cast<KivInteractiveApplication*>(nullptr), KivString(dialog.name.c_str()), 0);
}

std::vector<KivString> NodeNames(const SizedDialog& dialog) {
    std::vector<KivString> names;
    names.reserve(dialog.dialog.names.size());
    for (const std::string& name : dialog.dialog.names) names.emplace_back(name.c_str());
    return names;
}

}  // namespace kivdb_bench
