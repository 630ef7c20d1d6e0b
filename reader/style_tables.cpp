// Style names the reader accepts, per kind: the names written for the kind,
// the extra names read for its group, then the names common to every kind.
#include "model/conversions.h"
#include "reader/parser_private.h"

namespace {
constexpr KivStyleName kGridLayout[] = {{"KivDlgGridLayout", 0x1}};
constexpr KivStyleName kToggle[] = {{"KivDlgCheck", 0x40000}, {"KivDlgUncheck", 0x80000}};
constexpr KivStyleName kCombo[] = {{"KivDlgCmbUpSort", 0x80000},
                                   {"KivDlgCmbColor", 0x400000},
                                   {"KivDlgCmbLineType", 0x800000},
                                   {"KivDlgCmbBitmap", 0x1000000}};
constexpr KivStyleName kEditor[] = {{"KivDlgEdtWrap", 0x100000}};
constexpr KivStyleName kSpinner[] = {{"KivDlgSpnUserIncrement", 0x80000}};
constexpr KivStyleName kOriented[] = {{"KivDlgCtrHorizontal", 0x40000}, {"KivDlgCtrVertical", 0x80000}};
constexpr KivStyleName kCommon[] = {
    {"KivDlgNoExternResource", 0x80000000}, {"KivDlgShow", 0x2},       {"KivDlgHide", 0x4},
    {"KivDlgEnable", 0x8},                  {"KivDlgDisable", 0x10},   {"KivDlgUndefined", 0x20},
    {"KivDlgPowerInputLink", 0x100},
};

struct ExtraNames {
    int kind;
    const KivStyleName* names;
    int count;
};
template <int N>
constexpr ExtraNames Extra(int kind, const KivStyleName (&names)[N]) {
    return {kind, names, N};
}
// The icon box reads the orientation names of the scroll bar and separator,
// whose table it shares; nothing is written for it.
constexpr ExtraNames kExtras[] = {
    Extra(1, kGridLayout), Extra(2, kGridLayout), Extra(15, kGridLayout), Extra(102, kToggle),
    Extra(103, kToggle),   Extra(106, kCombo),    Extra(107, kEditor),    Extra(108, kSpinner),
    Extra(16, kOriented),
};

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
    for (const ExtraNames& e : kExtras)
        if (e.kind == kind)
            if (std::uint64_t bits = Find(e.names, e.count, name)) return bits;
    return Find(kCommon, static_cast<int>(std::size(kCommon)), name);
}
