#include "model/conversions.h"

#include <cstring>
#include <iterator>
#include <span>

namespace {

// A name table's row from the constant's own name.
#define KIV_NAMED(constant) {#constant, constant, sizeof(#constant) - 1}
#define KIV_NAMED_BIT(constant) {constant, #constant}

// The style names written for each kind, in writing order.
constexpr KivStyleName kDocument[] = {
    KIV_NAMED(KivDlgWndFrameMDI), KIV_NAMED(KivDlgWndOleMode), KIV_NAMED(KivDlgWndOleInPlace)};
constexpr KivStyleName kDialog[] = {
    KIV_NAMED(KivDlgWndModal),
    KIV_NAMED(KivDlgWndSmallDecoration),
    KIV_NAMED(KivDlgWndNoDecoration),
    KIV_NAMED(KivDlgWndPointerLocation),
    KIV_NAMED(KivDlgWndChildMDI),
    KIV_NAMED(KivDlgWndAutoResize),
    KIV_NAMED(KivDlgWndNoResize),
    KIV_NAMED(KivDlgWndBtnBottom),
    KIV_NAMED(KivDlgWndNoButton),
    KIV_NAMED(KivDlgWndOK),
    KIV_NAMED(KivDlgWndAPPLY),
    KIV_NAMED(KivDlgWndCANCEL),
    KIV_NAMED(KivDlgWndHELP),
    KIV_NAMED(KivDlgWndBtnOKCancel),
    KIV_NAMED(KivDlgWndBtnOKCancelPreview),
    KIV_NAMED(KivDlgWndBtnOKApplyClose),
    KIV_NAMED(KivDlgWndBtnClose),
    KIV_NAMED(KivDlgWndTitleBarHelp),
    KIV_NAMED(KivDlgWndTopRight),
};
constexpr KivStyleName kNotify[] = {
    KIV_NAMED(KivDlgNfyInformation),
    KIV_NAMED(KivDlgNfyWarning),
    KIV_NAMED(KivDlgNfyAction),
    KIV_NAMED(KivDlgNfyError),
    KIV_NAMED(KivDlgWndModal),
    KIV_NAMED(KivDlgNfyAbortRetryIgnore),
    KIV_NAMED(KivDlgNfyOK),
    KIV_NAMED(KivDlgNfyOKCancel),
    KIV_NAMED(KivDlgNfyYesNo),
    KIV_NAMED(KivDlgNfyYesNoCancel),
    KIV_NAMED(KivDlgNfyRetryCancel),
};
constexpr KivStyleName kFile[] = {
    KIV_NAMED(KivDlgFolderChooser), KIV_NAMED(KivDlgFileSave), KIV_NAMED(KivDlgFileMultisel),
    KIV_NAMED(KivDlgWndOK),         KIV_NAMED(KivDlgWndHELP),  KIV_NAMED(KivDlgWndAPPLY),
    KIV_NAMED(KivDlgWndModal),
};
constexpr KivStyleName kSplitter[] = {
    KIV_NAMED(KivDlgCtrHorizontal), KIV_NAMED(KivDlgCtrVertical), KIV_NAMED(KivDlgSplResizeFirstPane)};
constexpr KivStyleName kFrame[] = {KIV_NAMED(KivDlgFraNoTitle), KIV_NAMED(KivDlgFraNoFrame)};
constexpr KivStyleName kToolBar[] = {
    KIV_NAMED(KivDlgTlbDockOnTop),   KIV_NAMED(KivDlgTlbDockOnBottom), KIV_NAMED(KivDlgTlbDockOnLeft),
    KIV_NAMED(KivDlgTlbDockOnRight), KIV_NAMED(KivDlgTlbUnDock),
};
constexpr KivStyleName kSubMenu[] = {
    KIV_NAMED(KivDlgMnuPinnable), KIV_NAMED(KivDlgMnuHelp), KIV_NAMED(KivDlgMnuWorkBench)};
constexpr KivStyleName kContextualMenu[] = {KIV_NAMED(KivDlgCtxEmpty), KIV_NAMED(KivDlgCtxNoConcat)};
constexpr KivStyleName kPushButton[] = {KIV_NAMED(KivDlgPusRepetitive), KIV_NAMED(KivDlgPusNoShadow)};
constexpr KivStyleName kToggleButton[] = {KIV_NAMED(KivDlgLabLeftTEXT)};
constexpr KivStyleName kList[] = {KIV_NAMED(KivDlgLstMultisel)};
constexpr KivStyleName kCombo[] = {
    KIV_NAMED(KivDlgCmbDropDown), KIV_NAMED(KivDlgCmbOptionStyle), KIV_NAMED(KivDlgCmbEntry),
    KIV_NAMED(KivDlgCmbDouble)};
constexpr KivStyleName kEditor[] = {
    KIV_NAMED(KivDlgEdtMultiline),      KIV_NAMED(KivDlgEdtNoScrollBar), KIV_NAMED(KivDlgEdtPassword),
    KIV_NAMED(KivDlgEdtInteger),        KIV_NAMED(KivDlgEdtFloat),       KIV_NAMED(KivDlgEdtDouble),
    KIV_NAMED(KivDlgEdtAlphabetical),   KIV_NAMED(KivDlgEdtNumerical),
    KIV_NAMED(KivDlgEdtAlphanumerical), KIV_NAMED(KivDlgEdtReadOnly),
};
constexpr KivStyleName kSpinner[] = {KIV_NAMED(KivDlgSpnEntry), KIV_NAMED(KivDlgSpnDouble)};
constexpr KivStyleName kSlider[] = {
    KIV_NAMED(KivDlgCtrHorizontal), KIV_NAMED(KivDlgCtrVertical), KIV_NAMED(KivDlgSldNoValue)};
constexpr KivStyleName kOriented[] = {KIV_NAMED(KivDlgCtrHorizontal), KIV_NAMED(KivDlgCtrVertical)};
constexpr KivStyleName kLabel[] = {
    KIV_NAMED(KivDlgLabLeft), KIV_NAMED(KivDlgLabFramed), KIV_NAMED(KivDlgLabCenter),
    KIV_NAMED(KivDlgLabRight)};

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
    KIV_NAMED(KivDlgWndFrameMDI),
    KIV_NAMED(KivDlgWndSmallDecoration),
    KIV_NAMED(KivDlgWndNoDecoration),
    KIV_NAMED(KivDlgWndPointerLocation),
    KIV_NAMED(KivDlgWndChildMDI),
    KIV_NAMED(KivDlgWndAutoResize),
    KIV_NAMED(KivDlgWndNoResize),
    KIV_NAMED(KivDlgWndBtnBottom),
    KIV_NAMED(KivDlgWndNoButton),
    KIV_NAMED(KivDlgWndOK),
    KIV_NAMED(KivDlgWndAPPLY),
    KIV_NAMED(KivDlgWndCANCEL),
    KIV_NAMED(KivDlgWndHELP),
    KIV_NAMED(KivDlgWndBtnOKCancel),
    KIV_NAMED(KivDlgWndBtnOKCancelPreview),
    KIV_NAMED(KivDlgWndBtnOKApplyClose),
    KIV_NAMED(KivDlgWndBtnClose),
    KIV_NAMED(KivDlgNfyInformation),
    KIV_NAMED(KivDlgNfyWarning),
    KIV_NAMED(KivDlgNfyAction),
    KIV_NAMED(KivDlgNfyError),
    KIV_NAMED(KivDlgFileSave),
    KIV_NAMED(KivDlgFileMultisel),
    KIV_NAMED(KivDlgCtrVertical),
    KIV_NAMED(KivDlgCtrHorizontal),
    KIV_NAMED(KivDlgSplResizeFirstPane),
    KIV_NAMED(KivDlgFraNoTitle),
    KIV_NAMED(KivDlgFraNoFrame),
    KIV_NAMED(KivDlgTlbDockOnBottom),
    KIV_NAMED(KivDlgTlbDockOnLeft),
    KIV_NAMED(KivDlgTlbDockOnRight),
    KIV_NAMED(KivDlgTlbUnDock),
    KIV_NAMED(KivDlgMnuPinnable),
    KIV_NAMED(KivDlgMnuHelp),
    KIV_NAMED(KivDlgCtxEmpty),
    KIV_NAMED(KivDlgLabFramed),
    KIV_NAMED(KivDlgLabCenter),
    KIV_NAMED(KivDlgLabRight),
    KIV_NAMED(KivDlgPusRepetitive),
    KIV_NAMED(KivDlgPusNoShadow),
    KIV_NAMED(KivDlgLabLeftTEXT),
    KIV_NAMED(KivDlgLstMultisel),
    KIV_NAMED(KivDlgCmbDropDown),
    KIV_NAMED(KivDlgCmbOptionStyle),
    KIV_NAMED(KivDlgCmbEntry),
    KIV_NAMED(KivDlgCmbDouble),
    KIV_NAMED(KivDlgEdtMultiline),
    KIV_NAMED(KivDlgEdtNoScrollBar),
    KIV_NAMED(KivDlgEdtPassword),
    KIV_NAMED(KivDlgEdtInteger),
    KIV_NAMED(KivDlgEdtFloat),
    KIV_NAMED(KivDlgEdtDouble),
    KIV_NAMED(KivDlgEdtAlphabetical),
    KIV_NAMED(KivDlgEdtNumerical),
    KIV_NAMED(KivDlgEdtAlphanumerical),
    KIV_NAMED(KivDlgEdtReadOnly),
    KIV_NAMED(KivDlgSpnEntry),
    KIV_NAMED(KivDlgSpnDouble),
    KIV_NAMED(KivDlgSldNoValue),
    KIV_NAMED(KivDlgWndTitleBarHelp),
};
static_assert(std::size(kReadable) == 60);

// Justification bits and the names that show them.
constexpr unsigned kSizeField = KIVGRID_CST_SIZE;
constexpr struct {
    unsigned bit;
    const char* name;
} kSideNames[] = {KIV_NAMED_BIT(KIVGRID_LEFT), KIV_NAMED_BIT(KIVGRID_RIGHT), KIV_NAMED_BIT(KIVGRID_TOP),
                  KIV_NAMED_BIT(KIVGRID_BOTTOM)};
// Every justification name, as the reader accepts them.
struct KivJustificationName {
    const char* name;
    unsigned value;
    std::size_t length;
};
constexpr KivJustificationName kJustificationNames[] = {
    KIV_NAMED(KIVGRID_LEFT),       KIV_NAMED(KIVGRID_RIGHT),    KIV_NAMED(KIVGRID_TOP),
    KIV_NAMED(KIVGRID_BOTTOM),     KIV_NAMED(KIVGRID_4SIDES),   KIV_NAMED(KIVGRID_CST_WIDTH),
    KIV_NAMED(KIVGRID_CST_HEIGHT), KIV_NAMED(KIVGRID_CST_SIZE), KIV_NAMED(KIVGRID_CENTER),
};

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
    KIV_NAMED_BIT(KivDlgWndOK),   KIV_NAMED_BIT(KivDlgWndAPPLY),   KIV_NAMED_BIT(KivDlgWndCANCEL),
    KIV_NAMED_BIT(KivDlgWndHELP), KIV_NAMED_BIT(KivDlgWndPREVIEW), KIV_NAMED_BIT(KivDlgWndCLOSE),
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
constexpr KivStyleName kReadGridLayout[] = {KIV_NAMED(KivDlgGridLayout)};
constexpr KivStyleName kReadToggle[] = {KIV_NAMED(KivDlgCheck), KIV_NAMED(KivDlgUncheck)};
constexpr KivStyleName kReadCombo[] = {KIV_NAMED(KivDlgCmbUpSort), KIV_NAMED(KivDlgCmbColor),
                                       KIV_NAMED(KivDlgCmbLineType), KIV_NAMED(KivDlgCmbBitmap)};
constexpr KivStyleName kReadEditor[] = {KIV_NAMED(KivDlgEdtWrap)};
constexpr KivStyleName kReadSpinner[] = {KIV_NAMED(KivDlgSpnUserIncrement)};
constexpr KivStyleName kCommon[] = {
    KIV_NAMED(KivDlgNoExternResource), KIV_NAMED(KivDlgShow),      KIV_NAMED(KivDlgHide),
    KIV_NAMED(KivDlgEnable),           KIV_NAMED(KivDlgDisable),   KIV_NAMED(KivDlgUndefined),
    KIV_NAMED(KivDlgPowerInputLink),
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

namespace {
// Kind code -> the rows of kWritten and kExtras, or -1: a writer asks for
// every node.
constexpr int kCodes = 256;
struct StyleIndex {
    signed char written[kCodes];
    signed char extra[kCodes];
};
constexpr StyleIndex MakeStyleIndex() {
    StyleIndex index{};
    for (int c = 0; c < kCodes; ++c) index.written[c] = index.extra[c] = -1;
    for (std::size_t i = std::size(kWritten); i-- > 0;) index.written[kWritten[i].kind] = static_cast<signed char>(i);
    for (std::size_t i = std::size(kExtras); i-- > 0;) index.extra[kExtras[i].kind] = static_cast<signed char>(i);
    return index;
}
constexpr StyleIndex kStyleIndex = MakeStyleIndex();
}  // namespace

const KivStyleName* WrittenStyleNames(int kind, int& count) {
    const int row = kind >= 0 && kind < kCodes ? kStyleIndex.written[kind] : -1;
    count = row < 0 ? 0 : static_cast<int>(kWritten[row].names.size());
    return row < 0 ? nullptr : kWritten[row].names.data();
}

const KivStyleName* ReadOnlyStyleNames(int kind, int& count) {
    const int row = kind >= 0 && kind < kCodes ? kStyleIndex.extra[kind] : -1;
    count = row < 0 ? 0 : kExtras[row].count;
    return row < 0 ? nullptr : kExtras[row].names;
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
        text.append(names[i].View());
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
    if ((bits & KIVGRID_4SIDES) == KIVGRID_4SIDES) {
        text = size == kSizeField ? "KIVGRID_CENTER" : "KIVGRID_4SIDES";
    } else {
        for (const auto& side : kSideNames)
            if (bits & side.bit) AppendName(text, side.name);
        if (size == kSizeField) AppendName(text, "KIVGRID_CST_SIZE");
    }
    if (size == KIVGRID_CST_WIDTH) AppendName(text, "KIVGRID_CST_WIDTH");
    if (size == KIVGRID_CST_HEIGHT) AppendName(text, "KIVGRID_CST_HEIGHT");
    if (text.IsEmpty()) text = "0";
    return text;
}

unsigned JustificationOfName(std::string_view name) {
    for (const KivJustificationName& j : kJustificationNames)
        if (name == j.name) return j.value;
    return 0;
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
