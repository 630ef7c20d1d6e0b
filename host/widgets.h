// The dialog toolkit's widget classes, as a recording stand-in.
//
// Every widget keeps its class (IsA), name, style flags, parent and children,
// and every setter call made on it, in call order, as the method name and its
// arguments rendered as text (numbers in the "C" notation whatever the process
// locale, texts quoted). Tests and the `kivdb build` dump read them back; a
// setter that was never called leaves no record.
//
// Ownership: a widget made under a parent belongs to that parent, which
// releases it when it is destroyed (the parent holds the reference the widget
// was made with). A top-level window made on an application belongs to the
// application (see host/application.h). A widget made with neither belongs
// to whoever made it, who releases it with Release(). Destroying a widget
// takes it out of its parent's children and releases its whole subtree
// without recursion, so any depth is safe; a descendant that holds further
// references survives, detached, with its own subtree.
//
// No argument makes a widget crash: null texts and arrays are recorded as
// null, counts and indexes are recorded as given, lookups outside the valid
// range answer null (or 0).
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "host/object_base.h"
#include "host/object_pool.h"
#include "host/strings.h"
#include "host/toolkit_styles.h"
#include "host/toolkit_types.h"
#include "host/widget_backend.h"

class KivApplication;
class KivInteractiveApplication;

// One recorded setter call, as the queries hand it out.
struct KivDlgCall {
    std::string method;
    std::vector<std::string> arguments;
    // "Method(a, b, c)".
    std::string Text() const;
};

namespace kivdlg_detail {
std::string Quoted(std::string_view text);
std::string Number(long long value);
std::string Number(unsigned long long value);
std::string Number(float value);
std::string Number(double value);

// A setter's argument in its typed call.
template <typename T>
void AddTyped(KivDlgSetterCall& call, const T& value) {
    if constexpr (std::is_enum_v<T> || std::is_integral_v<T>) {
        if (call.integer_count < 5) call.integers[call.integer_count++] = static_cast<long long>(value);
    } else if constexpr (std::is_floating_point_v<T>) {
        if (call.real_count < 3) call.reals[call.real_count++] = static_cast<double>(value);
    } else if constexpr (std::is_same_v<T, KivUnicodeString>) {
        call.texts = &value;
        call.text_count = 1;
    } else {
        call.text = value;
    }
}

template <typename T>
std::string ArgumentText(const T& value) {
    if constexpr (std::is_enum_v<T>)
        return Number(static_cast<long long>(value));
    else if constexpr (std::is_floating_point_v<T>)
        return Number(value);
    else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>)
        return Number(static_cast<long long>(value));
    else if constexpr (std::is_integral_v<T>)
        return Number(static_cast<unsigned long long>(value));
    else if constexpr (std::is_same_v<T, KivString> || std::is_same_v<T, KivUnicodeString>)
        return Quoted(value.View());
    else {
        const char* text = value;
        return text ? Quoted(text) : std::string("null");
    }
}
}  // namespace kivdlg_detail

// The text of a widget's recorded calls: its first bytes live inside the
// widget, so that most widgets are one block.
class KivDlgCallText {
public:
    KivDlgCallText() = default;
    KivDlgCallText(const KivDlgCallText&) = delete;
    KivDlgCallText& operator=(const KivDlgCallText&) = delete;
    void Append(std::string_view text);
    std::string_view View() const { return {heap_ ? heap_.get() : inline_, size_}; }

private:
    // A widget of 192 bytes; the pointer first, in the line its teardown reads.
    static constexpr std::uint32_t kInlineRoom = 104;
    std::unique_ptr<char[]> heap_;
    std::uint32_t size_ = 0;
    std::uint32_t capacity_ = kInlineRoom;
    char inline_[kInlineRoom];
};

// Base of every widget.
class KivDialog : public KivBaseUnknown {
    KIV_DECLARE_CLASS(KivDialog)
public:
    // The name tables of KivDlgControl::KivDlgMagnitude and ::KivDlgUnit,
    // null-terminated, indexed by the enumerations' values.
    static constexpr const char* const* MagnitudeName = KivDlgMagnitudeNames;
    static constexpr const char* const* UnitName = KivDlgUnitNames;

    KivDialog(KivDialog* parent, const KivString& name, std::uint64_t style);
    // Widgets come from the object pool: a dialog's widgets lie side by side
    // in the order they were made, which is the order its teardown visits
    // them, and its teardown gives back slots instead of calling the C
    // library for each (whose heap, grown by a large build, it also shrank
    // again, to be faulted in anew by the next build).
    static void* operator new(std::size_t size) { return KivObjectPool::Allocate(size); }
    static void operator delete(void* widget, std::size_t size) noexcept { KivObjectPool::Free(widget, size); }
    KivDialog(const KivDialog&) = delete;
    KivDialog& operator=(const KivDialog&) = delete;
    ~KivDialog() override;

    // Setters every widget has.
    void SetGridConstraints(short row, short column, short column_span, short row_span, unsigned justification) {
        Record(KivDlgSetter::GridConstraints, row, column, column_span, row_span, justification);
    }
    void SetRectDimensions(int x, int y, int height, int width, short mode = 0) {
        Record(KivDlgSetter::RectDimensions, x, y, height, width, mode);
    }
    void SetSensitivity(unsigned long sensitivity) { Record(KivDlgSetter::Sensitivity, sensitivity); }

    // What the widget was made with.
    const KivString& GetName() const { return name_; }
    std::uint64_t GetStyle() const { return style_; }
    KivDialog* GetParent() const { return parent_; }
    // The application a top-level window was made on, or null.
    KivApplication* GetApplication() const { return application_; }
    // The real toolkit this widget tells of its calls (host/widget_backend.h),
    // or null. Setting one tells it of this widget at once; the widgets made
    // below this one afterwards take it too, those made before keep theirs.
    KivDlgBackend* GetBackend() const { return has_backend_ ? backend_ : nullptr; }
    void SetBackend(KivDlgBackend* backend);

    // Children in the order they were made, counted from 1; null outside 1..count.
    int GetChildCount() const { return children_ ? static_cast<int>(children_->size()) : 0; }
    KivDialog* GetChild(int position) const;
    // The first widget of that name below this one (pre-order, the widget
    // itself not included), or null.
    KivDialog* FindDescendant(const KivString& name) const;

    // Every recorded call, in call order.
    std::vector<KivDlgCall> GetCalls() const;
    // The calls of one method: their number, the last of them (none when
    // there is none, or for a null method name).
    int GetCallCount(const char* method) const;
    std::optional<KivDlgCall> GetLastCall(const char* method) const;
    // Every call as "Method(args)", joined by "; "; empty when none was made.
    std::string GetCallsText() const;

    // The hierarchy from this widget, one widget a line, children indented
    // by two blanks (host/tree_indent.h bounds the indent of deep levels):
    // class, quoted name, style in hex, then ": " and the calls joined by
    // "; " when there are any.
    std::string Dump() const;
    // The same lines given one at a time, each with its line feed, so that
    // a large hierarchy's text is never held whole.
    void DumpLines(const std::function<void(const std::string&)>& take) const;
    // This widget's own line, without indent or line feed.
    std::string DumpLine() const;

protected:
    // Top-level windows made on an application (a null one gives a widget
    // without owner).
    KivDialog(KivInteractiveApplication* application, const KivString& name, std::uint64_t style);

    template <typename... Args>
    void Record(KivDlgSetter setter, const Args&... args) {
        static_assert(sizeof...(Args) < 256);
        BeginCall(KivDlgSetterName(setter), sizeof...(Args));
        (AddArgument(kivdlg_detail::ArgumentText(args)), ...);
        if (has_backend_) [[unlikely]] TellBackend(setter, args...);
    }
    // Out of line, so that recording alone stays as small as it was.
    template <typename... Args>
    [[gnu::noinline, gnu::cold]] void TellBackend(KivDlgSetter setter, const Args&... args) {
        KivDlgSetterCall call{setter};
        (kivdlg_detail::AddTyped(call, args), ...);
        backend_->Called(*this, call);
    }
    void RecordTexts(KivDlgSetter setter, std::initializer_list<std::string> arguments) {
        BeginCall(KivDlgSetterName(setter), arguments.size());
        for (const std::string& argument : arguments) AddArgument(argument);
    }

    // Setters shared by several classes; each class that has one publishes
    // it with a using-declaration.
    void SetGridRowResizable(short row, int resizable = 1) { Record(KivDlgSetter::GridRowResizable, row, resizable); }
    void SetGridColumnResizable(short column, int resizable = 1) {
        Record(KivDlgSetter::GridColumnResizable, column, resizable);
    }
    void SetState(unsigned long state, int notify = 1) { Record(KivDlgSetter::State, state, notify); }
    void SetVisibleTextHeight(int lines) { Record(KivDlgSetter::VisibleTextHeight, lines); }
    void SetVisibleTextWidth(int columns) { Record(KivDlgSetter::VisibleTextWidth, columns); }

private:
    friend class KivApplication;
    void DetachFromParent();
    void BeginCall(const char* method, std::size_t arguments);
    void AddArgument(std::string_view text) {
        calls_.Append(text);
        calls_.Append(std::string_view("", 1));
    }
    // Calls each recorded call's method and arguments, in call order.
    template <typename Visit>
    void ForEachCall(Visit visit) const;

    // What a teardown reads of a widget lies in its first line (the object
    // part, whether there is a backend, the name, the parent, the
    // application, the children and where the calls are), so that
    // destroying a dialog larger than the cache waits for one line a widget.
    // The flag fills the object part's last four bytes.
    bool has_backend_ = false;
    KivString name_;
    KivDialog* parent_ = nullptr;
    KivApplication* application_ = nullptr;
    // Made with the first child: most widgets have none.
    std::unique_ptr<std::vector<KivDialog*>> children_;
    // Every call in one text, inside the widget up to 104 bytes (most
    // widgets), so that a dialog of 100,000 widgets is torn down in about
    // one free a widget instead of a dozen: per call the method, a NUL, a
    // byte with the number of arguments, then each argument and a NUL. No
    // text holds a NUL: method names are the class's own, and arguments are
    // numbers, "null" or quoted texts whose control bytes are escaped.
    KivDlgCallText calls_;
    // Read only when has_backend_ says there is one.
    KivDlgBackend* backend_ = nullptr;
    std::uint64_t style_;
};

// The meta-class and the constructor from a parent widget (style flags 0
// when none are given).
#define KIV_DLG_WIDGET(Class, Base) \
    KIV_DECLARE_CLASS(Class)        \
public:                             \
    Class(KivDialog* parent, const KivString& name, std::uint64_t style = 0) : Base(parent, name, style) {}

// A top-level widget is also made on an application.
#define KIV_DLG_TOP_LEVEL(Class, Base)                                                     \
    KIV_DLG_WIDGET(Class, Base)                                                            \
    Class(KivInteractiveApplication* application, const KivString& name, std::uint64_t style = 0) \
        : Base(application, name, style) {}

// Windows with a grid: dialog and document.
class KivDlgWindow : public KivDialog {
    KIV_DLG_TOP_LEVEL(KivDlgWindow, KivDialog)
    using KivDialog::SetGridColumnResizable;
    using KivDialog::SetGridRowResizable;
};

// Base of the value-showing controls (combo, editor, spinner).
class KivDlgControl : public KivDialog, public KivDlgControlValues {
    KIV_DLG_WIDGET(KivDlgControl, KivDialog)
    void SetMagnitude(KivDlgMagnitude magnitude, unsigned char notify = 0) {
        Record(KivDlgSetter::Magnitude, magnitude, notify);
    }
    void SetUnit(KivDlgUnit unit, unsigned char notify = 0) { Record(KivDlgSetter::Unit, unit, notify); }
    void SetPrecision(int precision, unsigned char notify = 0) { Record(KivDlgSetter::Precision, precision, notify); }
};

// Windows.
class KivDlgDocument : public KivDlgWindow {
    KIV_DECLARE_CLASS(KivDlgDocument)
public:
    // Made on an application only.
    KivDlgDocument(KivInteractiveApplication* application, const KivString& name, std::uint64_t style = 0)
        : KivDlgWindow(application, name, style) {}
};
class KivDlgDialog : public KivDlgWindow {
    KIV_DLG_TOP_LEVEL(KivDlgDialog, KivDlgWindow)
    void SetDefaultButton(int button) { Record(KivDlgSetter::DefaultButton, button); }
};
class KivDlgNotify : public KivDialog {
    KIV_DLG_TOP_LEVEL(KivDlgNotify, KivDialog)
    void SetText(const KivUnicodeString& text) { Record(KivDlgSetter::Text, text); }
};
class KivDlgFile : public KivDialog {
    KIV_DLG_TOP_LEVEL(KivDlgFile, KivDialog)
};

// Containers, bars and menus.
class KivDlgContainer : public KivDialog {
    KIV_DLG_WIDGET(KivDlgContainer, KivDialog)
};
class KivDlgSplitter : public KivDialog {
    KIV_DLG_WIDGET(KivDlgSplitter, KivDialog)
};
class KivDlgTabContainer : public KivDialog {
    KIV_DLG_WIDGET(KivDlgTabContainer, KivDialog)
    // 0-based page; -1 and pages past the last are recorded as given.
    void SetSelectedPage(int page, int notify = 0) { Record(KivDlgSetter::SelectedPage, page, notify); }
};
class KivDlgTabPage : public KivDialog {
    KIV_DECLARE_CLASS(KivDlgTabPage)
public:
    // Made in a tab container only.
    KivDlgTabPage(KivDlgTabContainer* parent, const KivString& name, std::uint64_t style = 0)
        : KivDialog(parent, name, style) {}
    using KivDialog::SetGridColumnResizable;
    using KivDialog::SetGridRowResizable;
};
class KivDlgFrame : public KivDialog {
    KIV_DLG_WIDGET(KivDlgFrame, KivDialog)
    using KivDialog::SetGridColumnResizable;
    using KivDialog::SetGridRowResizable;
};
class KivDlgIconBox : public KivDialog {
    KIV_DLG_WIDGET(KivDlgIconBox, KivDialog)
};
class KivDlgBlackBox : public KivDialog {
    KIV_DLG_WIDGET(KivDlgBlackBox, KivDialog)
};
class KivDlgToolBar : public KivDialog {
    KIV_DLG_WIDGET(KivDlgToolBar, KivDialog)
};
class KivDlgStatusBar : public KivDialog {
    KIV_DLG_WIDGET(KivDlgStatusBar, KivDialog)
};
class KivDlgBarMenu : public KivDialog {
    KIV_DLG_WIDGET(KivDlgBarMenu, KivDialog)
};
class KivDlgSubMenu : public KivDialog {
    KIV_DLG_WIDGET(KivDlgSubMenu, KivDialog)
};
class KivDlgContextualMenu : public KivDialog {
    KIV_DLG_WIDGET(KivDlgContextualMenu, KivDialog)
};

// Controls.
class KivDlgPushButton : public KivDialog {
    KIV_DLG_WIDGET(KivDlgPushButton, KivDialog)
};
class KivDlgRadioButton : public KivDialog {
    KIV_DLG_WIDGET(KivDlgRadioButton, KivDialog)
    using KivDialog::SetState;
};
class KivDlgCheckButton : public KivDialog {
    KIV_DLG_WIDGET(KivDlgCheckButton, KivDialog)
    using KivDialog::SetState;
};
class KivDlgSelectorList : public KivDialog {
    KIV_DLG_WIDGET(KivDlgSelectorList, KivDialog)
    using KivDialog::SetVisibleTextHeight;
    using KivDialog::SetVisibleTextWidth;
};
class KivDlgMultiList : public KivDialog {
    KIV_DLG_WIDGET(KivDlgMultiList, KivDialog)
    using KivDialog::SetVisibleTextWidth;
    void SetVisibleColumnCount(int count) { Record(KivDlgSetter::VisibleColumnCount, count); }
    void SetVisibleLineCount(int count) { Record(KivDlgSetter::VisibleLineCount, count); }
    // Recorded as the count and the titles in brackets; a null array or a
    // count of 0 or below records the count with no titles.
    void SetColumnTitles(int count, const KivUnicodeString* titles);
    // KivDlgShow or KivDlgHide for a 0-based column.
    void SetColumnVisibility(int column, KivDlgStyle visibility) { Record(KivDlgSetter::ColumnVisibility, column, visibility); }
    void SetColumnTextWidth(int column, int width) { Record(KivDlgSetter::ColumnTextWidth, column, width); }
};
class KivDlgCombo : public KivDlgControl {
    KIV_DLG_WIDGET(KivDlgCombo, KivDlgControl)
    using KivDialog::SetVisibleTextHeight;
    using KivDialog::SetVisibleTextWidth;
};
class KivDlgEditor : public KivDlgControl {
    KIV_DLG_WIDGET(KivDlgEditor, KivDlgControl)
    using KivDialog::SetVisibleTextHeight;
    using KivDialog::SetVisibleTextWidth;
    void SetMaxCharacterWidth(int width) { Record(KivDlgSetter::MaxCharacterWidth, width); }
};
class KivDlgSpinner : public KivDlgControl {
    KIV_DLG_WIDGET(KivDlgSpinner, KivDlgControl)
    using KivDialog::SetVisibleTextWidth;
    void SetRange(float minimum, float maximum, float step_count, int notify = 1) {
        Record(KivDlgSetter::Range, minimum, maximum, step_count, notify);
    }
    void SetMinMaxStep(double minimum, double maximum, double step, int notify = 1) {
        Record(KivDlgSetter::MinMaxStep, minimum, maximum, step, notify);
    }
    // A null format is recorded as null.
    void SetFormat(const char* format) { Record(KivDlgSetter::Format, format); }
};
class KivDlgSlider : public KivDialog {
    KIV_DLG_WIDGET(KivDlgSlider, KivDialog)
    void SetRange(float minimum, float maximum, int step_count) { Record(KivDlgSetter::Range, minimum, maximum, step_count); }
    void SetDecimalPoint(int digits) { Record(KivDlgSetter::DecimalPoint, digits); }
};
class KivDlgScrollBar : public KivDialog {
    KIV_DLG_WIDGET(KivDlgScrollBar, KivDialog)
    void SetScrollRange(int minimum, int maximum) { Record(KivDlgSetter::ScrollRange, minimum, maximum); }
    void SetScrollBoxSize(int size) { Record(KivDlgSetter::ScrollBoxSize, size); }
};
class KivDlgSeparator : public KivDialog {
    KIV_DLG_WIDGET(KivDlgSeparator, KivDialog)
};
class KivDlgLabel : public KivDialog {
    KIV_DLG_WIDGET(KivDlgLabel, KivDialog)
};
class KivDlgProgress : public KivDialog {
    KIV_DLG_WIDGET(KivDlgProgress, KivDialog)
    void SetRange(int minimum, int maximum) { Record(KivDlgSetter::Range, minimum, maximum); }
    void SetStep(int step) { Record(KivDlgSetter::Step, step); }
};

// Menu items.
class KivDlgPushItem : public KivDialog {
    KIV_DLG_WIDGET(KivDlgPushItem, KivDialog)
};
class KivDlgRadioItem : public KivDialog {
    KIV_DLG_WIDGET(KivDlgRadioItem, KivDialog)
    using KivDialog::SetState;
};
class KivDlgCheckItem : public KivDialog {
    KIV_DLG_WIDGET(KivDlgCheckItem, KivDialog)
    using KivDialog::SetState;
};
class KivDlgSeparatorItem : public KivDialog {
    KIV_DLG_WIDGET(KivDlgSeparatorItem, KivDialog)
};
