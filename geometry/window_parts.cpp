#include "geometry/window_parts.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "geometry/kind_geometry.h"
#include "host/toolkit_styles.h"
#include "model/container_node.h"
#include "model/kinds.h"

namespace {

enum Button { kOk, kApply, kPreview, kCancel, kClose, kHelp, kFilter, kYes, kNo, kAbort, kRetry, kIgnore, kButtons };

// Each standard button: its key word, the text when the catalog has none,
// the default-button bit that marks it, and the container's getter.
struct ButtonInfo {
    const char* key_word;
    const char* fallback;
    int default_bit;
    KivUnicodeString (KivDBContainer::*text)() const;
};
constexpr ButtonInfo kButtonInfo[kButtons] = {
    {"BOK", "OK", KivDlgWndOK, &KivDBContainer::GetOKTitle},
    {"BApply", "Apply", KivDlgWndAPPLY, &KivDBContainer::GetAPPLYTitle},
    {"", "Preview", KivDlgWndPREVIEW, nullptr},
    {"BCancel", "Cancel", KivDlgWndCANCEL, &KivDBContainer::GetCANCELTitle},
    {"", "Close", KivDlgWndCLOSE, nullptr},
    {"BHelp", "Help", KivDlgWndHELP, &KivDBContainer::GetHELPTitle},
    {"BFilter", "Filter", 0, &KivDBContainer::GetBFilter},
    {"", "Yes", 0, nullptr},
    {"", "No", 0, nullptr},
    {"", "Abort", 0, nullptr},
    {"", "Retry", 0, nullptr},
    {"", "Ignore", 0, nullptr},
};

// Which style bit of which window kind brings which buttons; bit 0 means
// always. A notify window without any of its bits shows OK.
struct ButtonSet {
    int kind;
    unsigned long long bit;
    unsigned buttons;  // one bit per Button
};
constexpr unsigned B(Button b) { return 1u << b; }
constexpr ButtonSet kButtonSets[] = {
    {kKivKindDialog, KivDlgWndOK, B(kOk)},
    {kKivKindDialog, KivDlgWndAPPLY, B(kApply)},
    {kKivKindDialog, KivDlgWndCANCEL, B(kCancel)},
    {kKivKindDialog, KivDlgWndHELP, B(kHelp)},
    {kKivKindDialog, KivDlgWndBtnOKCancel, B(kOk) | B(kCancel)},
    {kKivKindDialog, KivDlgWndBtnOKCancelPreview, B(kOk) | B(kCancel) | B(kPreview)},
    {kKivKindDialog, KivDlgWndBtnOKApplyClose, B(kOk) | B(kApply) | B(kClose)},
    {kKivKindDialog, KivDlgWndBtnClose, B(kClose)},
    {kKivKindFile, 0, B(kOk) | B(kFilter) | B(kCancel)},
    {kKivKindFile, KivDlgWndHELP, B(kHelp)},
    {kKivKindFile, KivDlgWndAPPLY, B(kApply)},
    {kKivKindNotify, KivDlgNfyAbortRetryIgnore, B(kAbort) | B(kRetry) | B(kIgnore)},
    {kKivKindNotify, KivDlgNfyOK, B(kOk)},
    {kKivKindNotify, KivDlgNfyOKCancel, B(kOk) | B(kCancel)},
    {kKivKindNotify, KivDlgNfyRetryCancel, B(kRetry) | B(kCancel)},
    {kKivKindNotify, KivDlgNfyYesNo, B(kYes) | B(kNo)},
    {kKivKindNotify, KivDlgNfyYesNoCancel, B(kYes) | B(kNo) | B(kCancel)},
};
// The order buttons stand in, left to right.
constexpr Button kButtonOrder[] = {kYes, kNo, kAbort, kRetry, kIgnore, kOk, kFilter, kApply, kPreview, kCancel, kClose, kHelp};

// A notify window's icon by style: Information, Warning, Action, Error.
struct NotifyIcon {
    unsigned long long bit;
    const char* glyph;
};
constexpr NotifyIcon kNotifyIcons[] = {
    {KivDlgNfyInformation, "i"}, {KivDlgNfyWarning, "!"}, {KivDlgNfyAction, "?"}, {KivDlgNfyError, "\xC3\x97"}};

// A message box's icon, and the room between the icon (or the margin) and
// the message; the message stands a spacing above the button row.
constexpr int kIcon = 32;
constexpr int kIconGap = 19;
constexpr int kNoIconGap = 21;
constexpr int kButtonPad = 8;
constexpr int kButtonLeast = 80;

int ButtonHeight(const KivGeoFont& font) { return font.LineHeight() + 8; }
// The window's margin around its body and its button row.
int MarginOf(const KivGeoWidget& window) { return KivGeoRuleOf(window.kind).pad_x; }

std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (true) {
        std::size_t end = text.find('\n');
        lines.push_back(text.substr(0, end));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

// The notify window's icon glyph, or null when its style names none.
const char* IconOf(const KivGeoWidget& window) {
    const char* glyph = nullptr;
    for (const NotifyIcon& icon : kNotifyIcons)
        if (window.node->GetStyle() & icon.bit) glyph = icon.glyph;
    return glyph;
}

std::string MessageOf(const KivGeoWidget& window, const KivDBContainer* container) {
    std::string text = container ? std::string(container->GetText().View()) : std::string();
    return text.empty() ? std::string(window.node->GetTitle().View()) : text;
}

void AddPart(KivGeoLayout& layout, KivGeoPartRole role, int window, KivGeoBox box, std::string text = {},
             const char* key_word = "") {
    KivGeoPart part;
    part.role = role;
    part.owner = window;
    part.box = box;
    part.text = std::move(text);
    part.key_word = key_word;
    layout.parts.push_back(std::move(part));
}

}  // namespace

std::vector<KivGeoStandardButton> KivGeoStandardButtons(const KivGeoWidget& window, const KivDBContainer* container) {
    std::vector<KivGeoStandardButton> buttons;
    const unsigned long long style = window.node->GetStyle();
    if (window.kind == kKivKindDocument || (window.kind == kKivKindDialog && (style & KivDlgWndNoButton))) return buttons;
    unsigned chosen = 0;
    for (const ButtonSet& set : kButtonSets)
        if (set.kind == window.kind && (set.bit == 0 || (style & set.bit))) chosen |= set.buttons;
    if (window.kind == kKivKindNotify && chosen == 0) chosen = B(kOk);
    const int default_bit = container ? container->GetDefaultButton() : 0;
    for (Button b : kButtonOrder) {
        if (!(chosen & B(b))) continue;
        const ButtonInfo& info = kButtonInfo[b];
        std::string text = container && info.text ? std::string((container->*info.text)().View()) : std::string();
        if (text.empty()) text = info.fallback;
        buttons.push_back({info.key_word, std::move(text), info.default_bit != 0 && info.default_bit == default_bit});
    }
    return buttons;
}

KivGeoSize KivGeoMeasureButtonRow(const KivGeoWidget& window, const KivDBContainer* container, const KivGeoFont& font) {
    const std::vector<KivGeoStandardButton> buttons = KivGeoStandardButtons(window, container);
    if (buttons.empty()) return {};
    KivGeoSize s;
    for (const KivGeoStandardButton& b : buttons) {
        s.min_w += 2 * kButtonPad;
        s.nat_w += std::max(kButtonLeast, font.TextWidth(b.text) + 2 * kButtonPad);
    }
    const int around = kKivGeoButtonGap * static_cast<int>(buttons.size() - 1) + 2 * MarginOf(window);
    s.min_w += around;
    s.nat_w += around;
    // Below the body's padding: a line's spacing, the buttons, the margin.
    s.min_h = s.nat_h = kKivGeoSpacing + ButtonHeight(font) + MarginOf(window);
    return s;
}

void KivGeoArrangeButtonRow(KivGeoLayout& layout, int window, const KivDBContainer* container, const KivGeoFont& font,
                            KivGeoBox row) {
    const std::vector<KivGeoStandardButton> buttons =
        KivGeoStandardButtons(layout.widgets[static_cast<std::size_t>(window)], container);
    // The buttons share the row like a grid's columns, squeezed below
    // their texts when the window is too narrow.
    KivGeoLines lines;
    std::vector<int> needs;
    for (const KivGeoStandardButton& b : buttons) {
        KivGeoLine line;
        line.empty = false;
        line.minimum = 2 * kButtonPad;
        needs.push_back(font.TextWidth(b.text) + 2 * kButtonPad);
        line.natural = std::max(kButtonLeast, needs.back());
        lines.lines.push_back(line);
    }
    const int margin = MarginOf(layout.widgets[static_cast<std::size_t>(window)]);
    const int room = std::max(row.width - 2 * margin, 0);
    KivGeoAllocateLines(lines, room, kKivGeoButtonGap);
    const KivGeoLine& last = lines.lines.back();
    const int used = last.start + last.size;
    const int x = row.x + margin + std::max(room - used, 0);
    for (std::size_t k = 0; k < buttons.size(); ++k) {
        const KivGeoLine& line = lines.lines[k];
        KivGeoPart part;
        part.role = KivGeoPartRole::Button;
        part.owner = window;
        part.box = {x + line.start, row.y + kKivGeoSpacing, line.size, ButtonHeight(font)};
        part.text = buttons[k].text;
        part.key_word = buttons[k].key_word;
        part.text_need = needs[k];
        part.is_default = buttons[k].is_default;
        layout.parts.push_back(std::move(part));
    }
}

KivGeoSize KivGeoMeasureWindowContent(const KivGeoWidget& window, const KivDBContainer* container, const KivGeoFont& font) {
    if (window.kind == kKivKindNotify) {
        int width = 0, lines = 0;
        const std::string message = MessageOf(window, container);
        for (std::string_view line : Lines(message)) {
            width = std::max(width, font.TextWidth(line));
            ++lines;
        }
        const int before = IconOf(window) ? kIcon + kIconGap : kNoIconGap;
        const int h = std::max(IconOf(window) ? kIcon : 0, lines * font.LineHeight() + kKivGeoSpacing);
        return {before, before + width, h, h};
    }
    if (window.kind == kKivKindFile) return {240, 440, 180, 260};
    return {};
}

void KivGeoArrangeWindowContent(KivGeoLayout& layout, int window, const KivDBContainer* container, const KivGeoFont& font,
                                KivGeoBox area) {
    const KivGeoWidget& w = layout.widgets[static_cast<std::size_t>(window)];
    const int line = font.LineHeight();
    if (w.kind == kKivKindNotify) {
        const char* glyph = IconOf(w);
        if (glyph) AddPart(layout, KivGeoPartRole::Icon, window, {area.x, area.y, kIcon, kIcon}, glyph);
        const int before = glyph ? kIcon + kIconGap : kNoIconGap;
        const std::string message = MessageOf(w, container);
        const int height = static_cast<int>(Lines(message).size()) * line;
        AddPart(layout, KivGeoPartRole::Message, window,
                {area.x + before, area.y, std::max(area.width - before, 0), std::min(height, area.height)}, message,
                container && !container->GetText().View().empty() ? "Text" : "Title");
        return;
    }
    if (w.kind != kKivKindFile || !container) return;
    auto text_or = [](const KivUnicodeString& text, const char* fallback) {
        return text.View().empty() ? std::string(fallback) : std::string(text.View());
    };
    const int field = line + 8;
    const int half = std::max((area.width - kKivGeoSpacing) / 2, 0);
    std::string selection = text_or(container->GetSelectionLabel(), "Selection:");
    std::string filter = text_or(container->GetFilterLabel(), "Filter:");
    const int label_w = std::max(font.TextWidth(selection), font.TextWidth(filter)) + 4;
    const int entry_x = area.x + label_w + kKivGeoSpacing;
    const int entry_w = std::max(area.Right() - entry_x, 0);
    AddPart(layout, KivGeoPartRole::Label, window, {area.x, area.y, label_w, field}, selection, "SelectionLabel");
    AddPart(layout, KivGeoPartRole::Entry, window, {entry_x, area.y, entry_w, field});
    const int heads = area.y + field + kKivGeoSpacing;
    AddPart(layout, KivGeoPartRole::Label, window, {area.x, heads, half, line + 4},
            text_or(container->GetDirectoriesLabel(), "Directories"), "DirectoriesLabel");
    AddPart(layout, KivGeoPartRole::Label, window, {area.x + half + kKivGeoSpacing, heads, half, line + 4},
            text_or(container->GetFilesLabel(), "Files"), "FilesLabel");
    const int lists = heads + line + 4 + 2;
    const int bottom = area.Bottom() - field;
    const int list_h = std::max(bottom - kKivGeoSpacing - lists, 0);
    AddPart(layout, KivGeoPartRole::List, window, {area.x, lists, half, list_h});
    AddPart(layout, KivGeoPartRole::List, window, {area.x + half + kKivGeoSpacing, lists, half, list_h});
    AddPart(layout, KivGeoPartRole::Label, window, {area.x, bottom, label_w, field}, filter, "FilterLabel");
    AddPart(layout, KivGeoPartRole::Combo, window, {entry_x, bottom, entry_w, field});
}

void KivGeoAddTitleBar(KivGeoLayout& layout, int window, KivGeoBox bar) {
    const KivGeoWidget& w = layout.widgets[static_cast<std::size_t>(window)];
    AddPart(layout, KivGeoPartRole::TitleBar, window, bar, std::string(w.node->GetTitle().View()), "Title");
}
