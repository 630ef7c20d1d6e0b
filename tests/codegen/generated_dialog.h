// The dialog classes made from the generated code register themselves here,
// one per description.
#pragma once

#include <cstdint>
#include <ostream>
#include <type_traits>
#include <vector>

#include "host/application.h"
#include "host/widgets.h"

namespace kivcodegen {

struct GeneratedDialog {
    const char* set;        // examples, roundtrip, golden, cases, trees
    const char* name;       // the description's name
    const char* directory;  // where the description and its catalogs are
    const char* tree_file;  // a designer's tree, for a tree fixture; else ""
    // Makes the dialog with the given style flags and, when there is one, a
    // real toolkit behind it, and runs its creation code.
    KivDialog* (*make)(std::uint64_t style, KivDlgBackend* backend);
};

std::vector<GeneratedDialog>& Registry();

inline void PrintTo(const GeneratedDialog& dialog, std::ostream* out) { *out << dialog.set << "/" << dialog.name; }

struct Registration {
    explicit Registration(const GeneratedDialog& dialog) { Registry().push_back(dialog); }
};

// The first constructor argument of a widget made on nothing, so that the
// test owns the dialog: a null application for the windows, a null parent
// for the others.
template <class Widget>
auto NoOwner() {
    if constexpr (std::is_constructible_v<Widget, KivInteractiveApplication*, const KivString&, std::uint64_t>)
        return static_cast<KivInteractiveApplication*>(nullptr);
    else if constexpr (std::is_constructible_v<Widget, KivDialog*, const KivString&, std::uint64_t>)
        return static_cast<KivDialog*>(nullptr);
    else
        return static_cast<KivDlgTabContainer*>(nullptr);
}

}  // namespace kivcodegen
