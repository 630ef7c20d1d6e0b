// A real toolkit behind the recording widgets.
//
// A widget may carry a backend: then, besides recording, it tells the
// backend when it is made, what is set on it (as a typed call, never as the
// recorded text) and when it goes. A widget takes the backend of its parent,
// or of the application it is made on, so a backend given to a top window
// (KivDialog::SetBackend) or to an application (KivApplication::SetBackend)
// reaches every widget made below it afterwards. Without a backend a widget
// pays one untaken branch per call.
//
// Notifications arrive in the order the calls are made: Created when the
// widget has its parent, name and style (its own class is not yet complete
// then: read IsA() at the first call or when a child arrives, not in
// Created), Called after each setter, Destroyed when its destructor begins.
// A backend outlives every widget that carries it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>

class KivDialog;
class KivUnicodeString;

// Every setter of the toolkit; the recorded method name is KivDlgSetterName.
enum class KivDlgSetter : std::uint8_t {
    GridConstraints,      // integers: row, column, column span, row span, justification
    RectDimensions,       // integers: x, y, height, width, mode
    Sensitivity,          // integers: KivDlgEnable or KivDlgDisable
    GridRowResizable,     // integers: row, resizable
    GridColumnResizable,  // integers: column, resizable
    State,                // integers: state, notify
    VisibleTextHeight,    // integers: lines
    VisibleTextWidth,     // integers: characters
    Magnitude,            // integers: KivDlgMagnitude, notify
    Unit,                 // integers: KivDlgUnit, notify
    Precision,            // integers: decimals, notify
    DefaultButton,        // integers: the button's style bit
    Text,                 // texts: one
    SelectedPage,         // integers: 0-based page, notify
    MaxCharacterWidth,    // integers: characters
    VisibleColumnCount,   // integers: count
    VisibleLineCount,     // integers: count
    ColumnTitles,         // integers: count; texts: the titles (null when none)
    ColumnVisibility,     // integers: column, KivDlgShow or KivDlgHide
    ColumnTextWidth,      // integers: column, characters
    Range,                // spinner: reals minimum, maximum, step count, integers notify;
                          // slider: reals minimum, maximum, integers step count;
                          // progress: integers minimum, maximum
    MinMaxStep,           // reals: minimum, maximum, step; integers: notify
    Format,               // text: the printf format (null when none)
    DecimalPoint,         // integers: digits
    ScrollRange,          // integers: minimum, maximum
    ScrollBoxSize,        // integers: size
    Step,                 // integers: step
};

// "SetGridConstraints" and so on: the toolkit's own method names (inline:
// every recorded call names its method).
inline const char* KivDlgSetterName(KivDlgSetter setter) {
    static constexpr const char* kNames[] = {
        "SetGridConstraints",     "SetRectDimensions",    "SetSensitivity",       "SetGridRowResizable",
        "SetGridColumnResizable", "SetState",             "SetVisibleTextHeight", "SetVisibleTextWidth",
        "SetMagnitude",           "SetUnit",              "SetPrecision",         "SetDefaultButton",
        "SetText",                "SetSelectedPage",      "SetMaxCharacterWidth", "SetVisibleColumnCount",
        "SetVisibleLineCount",    "SetColumnTitles",      "SetColumnVisibility",  "SetColumnTextWidth",
        "SetRange",               "SetMinMaxStep",        "SetFormat",            "SetDecimalPoint",
        "SetScrollRange",         "SetScrollBoxSize",     "SetStep",
    };
    static_assert(std::size(kNames) == static_cast<std::size_t>(KivDlgSetter::Step) + 1);
    const auto at = static_cast<std::size_t>(setter);
    return at < std::size(kNames) ? kNames[at] : "";
}

// One setter call with its arguments by type, in call order within each type.
struct KivDlgSetterCall {
    KivDlgSetter setter;
    int integer_count = 0;
    int real_count = 0;
    int text_count = 0;
    long long integers[5] = {};
    double reals[3] = {};
    const char* text = nullptr;                // narrow text argument
    const KivUnicodeString* texts = nullptr;   // user-visible texts, text_count of them
};

class KivDlgBackend {
public:
    virtual ~KivDlgBackend() = default;
    virtual void Created(KivDialog& widget) = 0;
    virtual void Called(KivDialog& widget, const KivDlgSetterCall& call) = 0;
    virtual void Destroyed(KivDialog& widget) = 0;
};
