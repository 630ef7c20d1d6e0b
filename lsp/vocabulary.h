// The names a block may use, per kind, from the model's and the reader's own
// tables: what completion offers and hover explains.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/conversions.h"

namespace kivdb_lsp {

// Every type keyword the reader takes, with its kind code.
struct TypeKeyword {
    const char* class_name;
    int code;
};
std::vector<TypeKeyword> TypeKeywords();
// The key statements a block of the kind may hold.
std::vector<std::string> StatementKeys(int kind);
// The style names the reader takes for the kind: its written names, then
// the further names of its group, then the names of every kind.
std::vector<KivStyleName> StyleNames(int kind);
// The grid justification names with their bits.
std::vector<std::pair<std::string, int>> JustificationNames();
// The bits a style list ("A | B") gives a block of the kind: each name's
// bits as the reader reads them; other words add nothing.
std::uint64_t StyleOfText(int kind, std::string_view list);
// The names of the style bits set in a style, for the kind: each bit once,
// by the kind's own name for it where it has one.
std::vector<KivStyleName> StyleBitNames(int kind, std::uint64_t style);
// "KivDlgPushButton (kind 101, control)".
std::string KindDescription(int kind);

}  // namespace kivdb_lsp
