#include "model/conversions.h"

#include <cstring>
#include <iterator>
#include <span>

namespace {

// The style names written for each kind, in writing order.
constexpr KivStyleName kDocument[] = {
    {"KivDlgWndFrameMDI", 0x10000}, {"KivDlgWndOleMode", 0x4000000}, {"KivDlgWndOleInPlace", 0x8000000}};
constexpr KivStyleName kDialog[] = {
    {"KivDlgWndModal", 0x200},
    {"KivDlgWndSmallDecoration", 0x8000},
    {"KivDlgWndNoDecoration", 0x100000},
    {"KivDlgWndPointerLocation", 0x200000},
    {"KivDlgWndChildMDI", 0x20000},
    {"KivDlgWndAutoResize", 0x400000},
    {"KivDlgWndNoResize", 0x40000},
    {"KivDlgWndBtnBottom", 0x80000},
    {"KivDlgWndNoButton", 0x4000},
    {"KivDlgWndOK", 0x400},
    {"KivDlgWndAPPLY", 0x2000},
    {"KivDlgWndCANCEL", 0x800},
    {"KivDlgWndHELP", 0x1000},
    {"KivDlgWndBtnOKCancel", 0x2000000},
    {"KivDlgWndBtnOKCancelPreview", 0x4000000},
    {"KivDlgWndBtnOKApplyClose", 0x8000000},
    {"KivDlgWndBtnClose", 0x10000000},
    {"KivDlgWndTitleBarHelp", 0x1000000},
    {"KivDlgWndTopRight", 0x20000000},
};
constexpr KivStyleName kNotify[] = {
    {"KivDlgNfyInformation", 0x4000000},
    {"KivDlgNfyWarning", 0x8000000},
    {"KivDlgNfyAction", 0x2000000},
    {"KivDlgNfyError", 0x10000000},
    {"KivDlgWndModal", 0x200},
    {"KivDlgNfyAbortRetryIgnore", 0x80000},
    {"KivDlgNfyOK", 0x100000},
    {"KivDlgNfyOKCancel", 0x200000},
    {"KivDlgNfyYesNo", 0x800000},
    {"KivDlgNfyYesNoCancel", 0x1000000},
    {"KivDlgNfyRetryCancel", 0x400000},
};
constexpr KivStyleName kFile[] = {
    {"KivDlgFolderChooser", 0x10000000}, {"KivDlgFileSave", 0x800000}, {"KivDlgFileMultisel", 0x2000000},
    {"KivDlgWndOK", 0x400},              {"KivDlgWndHELP", 0x1000},    {"KivDlgWndAPPLY", 0x2000},
    {"KivDlgWndModal", 0x200},
};
constexpr KivStyleName kSplitter[] = {
    {"KivDlgCtrHorizontal", 0x40000}, {"KivDlgCtrVertical", 0x80000}, {"KivDlgSplResizeFirstPane", 0x100000}};
constexpr KivStyleName kFrame[] = {{"KivDlgFraNoTitle", 0x40000}, {"KivDlgFraNoFrame", 0x80000}};
constexpr KivStyleName kToolBar[] = {
    {"KivDlgTlbDockOnTop", 0x20000},    {"KivDlgTlbDockOnBottom", 0x40000}, {"KivDlgTlbDockOnLeft", 0x80000},
    {"KivDlgTlbDockOnRight", 0x100000}, {"KivDlgTlbUnDock", 0x200000},
};
constexpr KivStyleName kSubMenu[] = {
    {"KivDlgMnuPinnable", 0x40000}, {"KivDlgMnuHelp", 0x20000}, {"KivDlgMnuWorkBench", 0x80000}};
constexpr KivStyleName kContextualMenu[] = {{"KivDlgCtxEmpty", 0x20000}, {"KivDlgCtxNoConcat", 0x40000}};
constexpr KivStyleName kPushButton[] = {{"KivDlgPusRepetitive", 0x40000}, {"KivDlgPusNoShadow", 0x80000}};
constexpr KivStyleName kToggleButton[] = {{"KivDlgLabLeftTEXT", 0x40000}};
constexpr KivStyleName kList[] = {{"KivDlgLstMultisel", 0x40000}};
constexpr KivStyleName kCombo[] = {
    {"KivDlgCmbDropDown", 0x40000}, {"KivDlgCmbOptionStyle", 0x200000}, {"KivDlgCmbEntry", 0x100000},
    {"KivDlgCmbDouble", 0x20000}};
constexpr KivStyleName kEditor[] = {
    {"KivDlgEdtMultiline", 0x80000},       {"KivDlgEdtNoScrollBar", 0x8000000}, {"KivDlgEdtPassword", 0x40000},
    {"KivDlgEdtInteger", 0x200000},        {"KivDlgEdtFloat", 0x400000},        {"KivDlgEdtDouble", 0x20000},
    {"KivDlgEdtAlphabetical", 0x800000},   {"KivDlgEdtNumerical", 0x1000000},
    {"KivDlgEdtAlphanumerical", 0x2000000}, {"KivDlgEdtReadOnly", 0x4000000},
};
constexpr KivStyleName kSpinner[] = {{"KivDlgSpnEntry", 0x40000}, {"KivDlgSpnDouble", 0x20000}};
constexpr KivStyleName kSlider[] = {
    {"KivDlgCtrHorizontal", 0x40000}, {"KivDlgCtrVertical", 0x80000}, {"KivDlgSldNoValue", 0x100000}};
constexpr KivStyleName kOriented[] = {{"KivDlgCtrHorizontal", 0x40000}, {"KivDlgCtrVertical", 0x80000}};
constexpr KivStyleName kLabel[] = {
    {"KivDlgLabLeft", 0x100000}, {"KivDlgLabFramed", 0x200000}, {"KivDlgLabCenter", 0x80000},
    {"KivDlgLabRight", 0x40000}};

struct KindStyles {
    int kind;
    std::span<const KivStyleName> names;
};

constexpr KindStyles kWritten[] = {
    {1, kDocument},       {2, kDialog},        {3, kNotify},       {4, kFile},         {12, kSplitter},
    {15, kFrame},         {21, kToolBar},      {32, kSubMenu},     {33, kContextualMenu},
    {101, kPushButton},   {102, kToggleButton}, {103, kToggleButton}, {104, kList},    {105, kList},
    {106, kCombo},        {107, kEditor},      {108, kSpinner},    {109, kSlider},     {110, kOriented},
    {121, kOriented},     {122, kLabel},
};

// The names a style text is searched for, in checking order; the text has
// no kind, so the bits found are the union over every kind.
constexpr KivStyleName kReadable[] = {
    {"KivDlgWndFrameMDI", 0x10000},
    {"KivDlgWndSmallDecoration", 0x8000},
    {"KivDlgWndNoDecoration", 0x100000},
    {"KivDlgWndPointerLocation", 0x200000},
    {"KivDlgWndChildMDI", 0x20000},
    {"KivDlgWndAutoResize", 0x400000},
    {"KivDlgWndNoResize", 0x40000},
    {"KivDlgWndBtnBottom", 0x80000},
    {"KivDlgWndNoButton", 0x4000},
    {"KivDlgWndOK", 0x400},
    {"KivDlgWndAPPLY", 0x2000},
    {"KivDlgWndCANCEL", 0x800},
    {"KivDlgWndHELP", 0x1000},
    {"KivDlgWndBtnOKCancel", 0x2000000},
    {"KivDlgWndBtnOKCancelPreview", 0x4000000},
    {"KivDlgWndBtnOKApplyClose", 0x8000000},
    {"KivDlgWndBtnClose", 0x10000000},
    {"KivDlgNfyInformation", 0x4000000},
    {"KivDlgNfyWarning", 0x8000000},
    {"KivDlgNfyAction", 0x2000000},
    {"KivDlgNfyError", 0x10000000},
    {"KivDlgFileSave", 0x800000},
    {"KivDlgFileMultisel", 0x2000000},
    {"KivDlgCtrVertical", 0x80000},
    {"KivDlgCtrHorizontal", 0x40000},
    {"KivDlgSplResizeFirstPane", 0x100000},
    {"KivDlgFraNoTitle", 0x40000},
    {"KivDlgFraNoFrame", 0x80000},
    {"KivDlgTlbDockOnBottom", 0x40000},
    {"KivDlgTlbDockOnLeft", 0x80000},
    {"KivDlgTlbDockOnRight", 0x100000},
    {"KivDlgTlbUnDock", 0x200000},
    {"KivDlgMnuPinnable", 0x40000},
    {"KivDlgMnuHelp", 0x20000},
    {"KivDlgCtxEmpty", 0x20000},
    {"KivDlgLabFramed", 0x200000},
    {"KivDlgLabCenter", 0x80000},
    {"KivDlgLabRight", 0x40000},
    {"KivDlgPusRepetitive", 0x40000},
    {"KivDlgPusNoShadow", 0x80000},
    {"KivDlgLabLeftTEXT", 0x40000},
    {"KivDlgLstMultisel", 0x40000},
    {"KivDlgCmbDropDown", 0x40000},
    {"KivDlgCmbOptionStyle", 0x200000},
    {"KivDlgCmbEntry", 0x100000},
    {"KivDlgCmbDouble", 0x20000},
    {"KivDlgEdtMultiline", 0x80000},
    {"KivDlgEdtNoScrollBar", 0x8000000},
    {"KivDlgEdtPassword", 0x40000},
    {"KivDlgEdtInteger", 0x200000},
    {"KivDlgEdtFloat", 0x400000},
    {"KivDlgEdtDouble", 0x20000},
    {"KivDlgEdtAlphabetical", 0x800000},
    {"KivDlgEdtNumerical", 0x1000000},
    {"KivDlgEdtAlphanumerical", 0x2000000},
    {"KivDlgEdtReadOnly", 0x4000000},
    {"KivDlgSpnEntry", 0x40000},
    {"KivDlgSpnDouble", 0x20000},
    {"KivDlgSldNoValue", 0x100000},
    {"KivDlgWndTitleBarHelp", 0x1000000},
};
static_assert(std::size(kReadable) == 60);

// Justification bits and the names that show them.
constexpr unsigned kSides = 0x1E;
constexpr unsigned kSizeField = 0x60;
constexpr unsigned kConstantWidth = 0x20;
constexpr unsigned kConstantHeight = 0x40;
constexpr struct {
    unsigned bit;
    const char* name;
} kSideNames[] = {{2, "KIVGRID_LEFT"}, {4, "KIVGRID_RIGHT"}, {8, "KIVGRID_TOP"}, {16, "KIVGRID_BOTTOM"}};

constexpr struct {
    int a;
    int b;
    KivDlgAttachment value;
} kAttachments[] = {
    {0, 0, KivDlgAttachTopLeft},    {1, 0, KivDlgAttachTop},    {2, 0, KivDlgAttachTopRight},
    {0, 1, KivDlgAttachBottomLeft}, {1, 1, KivDlgAttachBottom}, {2, 1, KivDlgAttachBottomRight},
};

// Style bits of the default button, by choice: none, OK, APPLY, CANCEL,
// HELP, PREVIEW, CLOSE.
// The default buttons in the order of their choices 1 to 6.
struct DefaultButton {
    int bit;
    const char* name;
};
constexpr DefaultButton kDefaultButtons[] = {
    {0x400, "KivDlgWndOK"},     {0x2000, "KivDlgWndAPPLY"},    {0x800, "KivDlgWndCANCEL"},
    {0x1000, "KivDlgWndHELP"}, {0x10000, "KivDlgWndPREVIEW"}, {0x800000, "KivDlgWndCLOSE"},
};

// Icon types 1 to 5 by name.
constexpr const char* kIconTypeNames[] = {"General", "Creation", "Modification", "Analysis", "NonTransparent"};

int IndexOfName(const char* const* table, const KivString& name) {
    if (!table) return -1;
    for (int i = 0; table[i]; ++i)
        if (std::strcmp(table[i], name.CastToCharPtr()) == 0) return i;
    return -1;
}

// Joins names with "|".
void AppendName(KivString& text, const char* name) {
    if (!text.IsEmpty()) text += "|";
    text += name;
}

// Names the reader accepts but the writing lists lack.
constexpr KivStyleName kReadGridLayout[] = {{"KivDlgGridLayout", 0x1}};
constexpr KivStyleName kReadToggle[] = {{"KivDlgCheck", 0x40000}, {"KivDlgUncheck", 0x80000}};
constexpr KivStyleName kReadCombo[] = {{"KivDlgCmbUpSort", 0x80000},
                                   {"KivDlgCmbColor", 0x400000},
                                   {"KivDlgCmbLineType", 0x800000},
                                   {"KivDlgCmbBitmap", 0x1000000}};
constexpr KivStyleName kReadEditor[] = {{"KivDlgEdtWrap", 0x100000}};
constexpr KivStyleName kReadSpinner[] = {{"KivDlgSpnUserIncrement", 0x80000}};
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
    Extra(1, kReadGridLayout), Extra(2, kReadGridLayout), Extra(15, kReadGridLayout), Extra(102, kReadToggle),
    Extra(103, kReadToggle),   Extra(106, kReadCombo),    Extra(107, kReadEditor),    Extra(108, kReadSpinner),
    Extra(16, kOriented),
};

}  // namespace

const KivStyleName* WrittenStyleNames(int kind, int& count) {
    for (const KindStyles& k : kWritten) {
        if (k.kind == kind) {
            count = static_cast<int>(k.names.size());
            return k.names.data();
        }
    }
    count = 0;
    return nullptr;
}

const KivStyleName* ReadOnlyStyleNames(int kind, int& count) {
    for (const ExtraNames& e : kExtras) {
        if (e.kind == kind) {
            count = e.count;
            return e.names;
        }
    }
    count = 0;
    return nullptr;
}

const KivStyleName* CommonStyleNames(int& count) {
    count = static_cast<int>(std::size(kCommon));
    return kCommon;
}

std::uint64_t AppendStyleNames(std::string& text, int kind, std::uint64_t style) {
    int count = 0;
    std::uint64_t named = 0;
    const KivStyleName* names = WrittenStyleNames(kind, count);
    for (int i = 0; i < count; ++i) {
        if ((style & names[i].value) == 0) continue;
        if (!text.empty()) text.push_back('|');
        text.append(names[i].name);
        named |= names[i].value;
    }
    return named;
}

KivString CastStyle(int kind, std::uint64_t style) {
    std::string text;
    AppendStyleNames(text, kind, style);
    return KivString(text);
}

std::uint64_t CastStyle(const KivString& text) {
    std::uint64_t style = 0;
    for (const KivStyleName& n : kReadable)
        if (text.View().find(n.name) != std::string_view::npos) style |= n.value;
    return style;
}

KivString CastJustification(int justification) {
    const unsigned bits = static_cast<unsigned>(justification);
    const unsigned size = bits & kSizeField;
    KivString text;
    if ((bits & kSides) == kSides) {
        text = size == kSizeField ? "KIVGRID_CENTER" : "KIVGRID_4SIDES";
    } else {
        for (const auto& side : kSideNames)
            if (bits & side.bit) AppendName(text, side.name);
        if (size == kSizeField) AppendName(text, "KIVGRID_CST_SIZE");
    }
    if (size == kConstantWidth) AppendName(text, "KIVGRID_CST_WIDTH");
    if (size == kConstantHeight) AppendName(text, "KIVGRID_CST_HEIGHT");
    if (text.IsEmpty()) text = "0";
    return text;
}

KivDlgAttachment CastAttachment(int a, int b) {
    for (const auto& entry : kAttachments)
        if (entry.a == a && entry.b == b) return entry.value;
    return KivDlgAttachNone;
}

int CastDefaultButton(int choice) {
    if (choice < 1 || choice > static_cast<int>(std::size(kDefaultButtons))) return 0;
    return kDefaultButtons[choice - 1].bit;
}

const char* DefaultButtonName(int bit) {
    for (const DefaultButton& b : kDefaultButtons)
        if (b.bit == bit) return b.name;
    return nullptr;
}

int DefaultButtonBit(std::string_view name) {
    for (const DefaultButton& b : kDefaultButtons)
        if (name == b.name) return b.bit;
    return 0;
}

const char* IconTypeName(int type) {
    if (type < 1 || type > static_cast<int>(std::size(kIconTypeNames))) return "";
    return kIconTypeNames[type - 1];
}

int IconTypeOfName(std::string_view name) {
    for (std::size_t i = 0; i < std::size(kIconTypeNames); ++i)
        if (name == kIconTypeNames[i]) return static_cast<int>(i) + 1;
    return 0;
}

KivDlgIconType CastIconType(int type) {
    if (type < KivDlgIconNone || type > KivDlgIconNonTransparent) return KivDlgIconNone;
    return static_cast<KivDlgIconType>(type);
}

KivDlgControlValues::KivDlgMagnitude CastMagnitude(const KivString& name) {
    return static_cast<KivDlgControlValues::KivDlgMagnitude>(IndexOfName(KivDlgMagnitudeNames, name));
}

KivDlgControlValues::KivDlgUnit CastUnit(const KivString& name) {
    return static_cast<KivDlgControlValues::KivDlgUnit>(IndexOfName(KivDlgUnitNames, name));
}

KivUnicodeChar CastMnemonic(const KivUnicodeString& text) { return KivUnicodeChar(text.ConvertToChar()[0]); }

Orientation CastOrientation(int value) { return value == 0 ? Horizontal : Vertical; }
