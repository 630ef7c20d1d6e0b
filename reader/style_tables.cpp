// Style names the reader accepts, per kind: the names written for the kind,
// the extra names read for its group, then the names common to every kind.
#include "model/conversions.h"
#include "reader/parser_private.h"

namespace {
std::uint64_t Find(const KivStyleName* names, int count, std::string_view name) {
    for (int i = 0; i < count; ++i)
        if (KivDBSame(name, names[i].name)) return names[i].value;
    return 0;
}
}  // namespace

std::uint64_t KivDBStyleBits(int kind, std::string_view name) {
    if (name.empty()) return 0;
    int count = 0;
    const KivStyleName* written = WrittenStyleNames(kind, count);
    if (std::uint64_t bits = Find(written, count, name)) return bits;
    const KivStyleName* extra = ReadOnlyStyleNames(kind, count);
    if (std::uint64_t bits = Find(extra, count, name)) return bits;
    const KivStyleName* common = CommonStyleNames(count);
    return Find(common, count, name);
}
