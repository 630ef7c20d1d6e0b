// What each kind of node becomes: the widget class, what it is made on, its
// style flags, and exactly which setters are called with which values.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "builder/dialog_generator.h"
#include "builder_fixture.h"

namespace {

KivDBContainer& AsContainer(KivDBDialog& node) { return dynamic_cast<KivDBContainer&>(node); }
KivDBComponent& AsComponent(KivDBDialog& node) { return dynamic_cast<KivDBComponent&>(node); }

void Grid(KivDBDialog& node, short row, short column, short column_span, short row_span, unsigned justification) {
    node.SetItemLayout(row, column, column_span, row_span, justification);
}
void Size(KivDBDialog& node, int height, int width) {
    node.SetHeight(height);
    node.SetWidth(width);
}
// Columns 0 and 2 of three, rows 1 and 2 of three stretch.
void Stretch(KivDBDialog& node) {
    int columns[] = {1, 0, 1};
    int rows[] = {0, 1, 1};
    AsContainer(node).SetLayout(3, 3);
    AsContainer(node).SetResizeability(columns, rows);
}
void Range(KivDBDialog& node, float minimum, float maximum, float steps) {
    AsComponent(node).SetFloatRangeMin(minimum);
    AsComponent(node).SetFloatRangeMax(maximum);
    AsComponent(node).SetFloatRangeStepCount(steps);
}
void IntRange(KivDBDialog& node, int minimum, int maximum) {
    AsComponent(node).SetIntRangeMin(minimum);
    AsComponent(node).SetIntRangeMax(maximum);
}
void Values(KivDBDialog& node, const char* magnitude, const char* unit, int precision) {
    AsComponent(node).SetValMagnitude(magnitude);
    AsComponent(node).SetValUnit(unit);
    AsComponent(node).SetValPrecision(precision);
}

// Row 1, column 2, one cell, left-justified.
void InCell(KivDBDialog& node) { Grid(node, 1, 2, 1, 1, 2); }

constexpr const char* kStretched =
    "SetGridRowResizable(1, 1); SetGridRowResizable(2, 1); SetGridColumnResizable(0, 1); SetGridColumnResizable(2, 1)";

struct Row {
    const char* label;
    int kind;
    std::uint64_t node_style;
    std::function<void(KivDBDialog&)> setup;
    const char* widget_class;
    std::uint64_t widget_style;
    std::string calls;
};

std::vector<Row> Rows() {
    auto none = [](KivDBDialog&) {};
    return {
        // Windows.
        {"DocumentSizedAndStretched", 1, 0x10000, [](KivDBDialog& n) { Size(n, 200, 300); Stretch(n); },
         "KivDlgDocument", 0x10001, std::string("SetRectDimensions(1, 1, 200, 300, 0); ") + kStretched},
        {"DocumentWithoutHeightOrGrid", 1, 0, [](KivDBDialog& n) { Size(n, 0, 300); }, "KivDlgDocument", 0x1, ""},
        {"DialogStyleZeroGetsGridLayout", 2, 0, none, "KivDlgDialog", 0x1, "SetDefaultButton(0)"},
        {"DialogFull", 2, 0x200, [](KivDBDialog& n) { Size(n, 20, 30); AsContainer(n).SetDefaultButton(0x800); Stretch(n); },
         "KivDlgDialog", 0x201,
         std::string("SetRectDimensions(1, 1, 20, 30, 0); SetDefaultButton(2048); ") + kStretched},
        {"DialogGridIsNotApplied", 2, 0, InCell, "KivDlgDialog", 0x1, "SetDefaultButton(0)"},
        {"NotifyWithText", 3, 0x4000000, [](KivDBDialog& n) { Size(n, 5, 6); AsContainer(n).SetText("Sure?"); },
         "KivDlgNotify", 0x4000000, "SetRectDimensions(1, 1, 5, 6, 0); SetText(\"Sure?\")"},
        {"NotifyWithoutTextOrWidth", 3, 0, [](KivDBDialog& n) { Size(n, 5, 0); }, "KivDlgNotify", 0, ""},
        {"FileSized", 4, 0x800000, [](KivDBDialog& n) { Size(n, 7, 8); Grid(n, 1, 1, 1, 1, 0); },
         "KivDlgFile", 0x800000, "SetRectDimensions(1, 1, 7, 8, 0)"},
        {"FileHeightZero", 4, 0, [](KivDBDialog& n) { Size(n, 0, 8); }, "KivDlgFile", 0, ""},
        // Containers, bars, menus.
        {"ContainerGridThenRect", 11, 0x40000, [](KivDBDialog& n) { Grid(n, 1, 2, 3, 4, 30); Size(n, 9, 10); },
         "KivDlgContainer", 0, "SetGridConstraints(1, 2, 3, 4, 30); SetRectDimensions(1, 1, 9, 10, 0)"},
        {"ContainerRowSpanZero", 11, 0, [](KivDBDialog& n) { Grid(n, 1, 2, 3, 0, 30); }, "KivDlgContainer", 0, ""},
        {"Splitter", 12, 0x40000, InCell, "KivDlgSplitter", 0x40000, "SetGridConstraints(1, 2, 1, 1, 2)"},
        {"TabContainerNoPage", 13, 0x40000, InCell, "KivDlgTabContainer", 0,
         "SetGridConstraints(1, 2, 1, 1, 2); SetSelectedPage(-1, 0)"},
        {"TabContainerThirdPage", 13, 0,
         [](KivDBDialog& n) {
             for (const char* page : {"P1", "P2", "P3"}) AddNode(&n, 14, page);
             AsContainer(n).SetActiveTabPage(3);
         },
         "KivDlgTabContainer", 0, "SetSelectedPage(2, 0)"},
        {"TabPageAlwaysGridLayoutNoGrid", 14, 0x80000, [](KivDBDialog& n) { Grid(n, 1, 2, 1, 1, 2); Stretch(n); },
         "KivDlgTabPage", 0x1, kStretched},
        {"FrameGridThenStretch", 15, 0x40000, [](KivDBDialog& n) { Grid(n, 1, 2, 1, 1, 2); Stretch(n); },
         "KivDlgFrame", 0x40001, std::string("SetGridConstraints(1, 2, 1, 1, 2); ") + kStretched},
        {"FrameWithoutGridSize", 15, 0, [](KivDBDialog& n) { AsContainer(n).SetLayout(0, 2); }, "KivDlgFrame", 0x1, ""},
        {"IconBox", 16, 0x80000, InCell, "KivDlgIconBox", 0x80000, "SetGridConstraints(1, 2, 1, 1, 2)"},
        {"BlackBoxInItsCell", 19, 0x40000, InCell, "KivDlgBlackBox", 0, "SetGridConstraints(1, 2, 1, 1, 2)"},
        {"ToolBar", 21, 0x20000, InCell, "KivDlgToolBar", 0x20000, ""},
        {"StatusBar", 22, 0x20000, InCell, "KivDlgStatusBar", 0, ""},
        {"BarMenu", 31, 0x20000, InCell, "KivDlgBarMenu", 0, ""},
        {"SubMenu", 32, 0x40000, InCell, "KivDlgSubMenu", 0x40000, ""},
        {"ContextualMenu", 33, 0x20000, InCell, "KivDlgContextualMenu", 0x20000, ""},
        // Controls.
        {"PushButton", 101, 0x40000, InCell, "KivDlgPushButton", 0x40000, "SetGridConstraints(1, 2, 1, 1, 2)"},
        {"PushButtonColumnSpanZero", 101, 0, [](KivDBDialog& n) { Grid(n, 1, 2, 0, 1, 2); }, "KivDlgPushButton", 0, ""},
        {"RadioButtonStateThenGrid", 102, 0, [](KivDBDialog& n) { AsComponent(n).SetState(0x40000); Grid(n, 0, 0, 1, 1, 0); },
         "KivDlgRadioButton", 0, "SetState(262144, 1); SetGridConstraints(0, 0, 1, 1, 0)"},
        {"CheckButtonUnchecked", 103, 0x40000, none, "KivDlgCheckButton", 0x40000, "SetState(524288, 1)"},
        {"SelectorList", 104, 0x40000, [](KivDBDialog& n) { AsComponent(n).SetTextHeight(5); AsComponent(n).SetTextWidth(20); InCell(n); },
         "KivDlgSelectorList", 0x40000, "SetVisibleTextHeight(5); SetVisibleTextWidth(20); SetGridConstraints(1, 2, 1, 1, 2)"},
        {"SelectorListNothingSet", 104, 0, none, "KivDlgSelectorList", 0, ""},
        {"MultiListFull", 105, 0,
         [](KivDBDialog& n) {
             KivDBComponent& c = AsComponent(n);
             c.SetTextWidth(40);
             c.SetVisibleColumnCount(2);
             c.SetVisibleLineCount(6);
             c.SetColumnCount(2);
             KivUnicodeString titles[] = {"Name", "Size"};
             c.SetColumnTitles(titles);
             InCell(n);
         },
         "KivDlgMultiList", 0,
         "SetGridConstraints(1, 2, 1, 1, 2); SetVisibleTextWidth(40); SetVisibleColumnCount(2); SetVisibleLineCount(6); "
         "SetColumnTitles(2, [\"Name\", \"Size\"])"},
        {"MultiListColumnsWithoutTitles", 105, 0, [](KivDBDialog& n) { AsComponent(n).SetColumnCount(2); },
         "KivDlgMultiList", 0, "SetColumnTitles(2, [\"\", \"\"])"},
        {"MultiListNegativeColumnCount", 105, 0, [](KivDBDialog& n) { AsComponent(n).SetColumnCount(-3); },
         "KivDlgMultiList", 0, ""},
        {"ComboDropDownHasNoVisibleSize", 106, 0x40000,
         [](KivDBDialog& n) { AsComponent(n).SetTextHeight(5); AsComponent(n).SetTextWidth(20); Values(n, "Length", "Meter", 3); },
         "KivDlgCombo", 0x40000, ""},
        {"ComboWithoutDoubleHasNoValues", 106, 0,
         [](KivDBDialog& n) { AsComponent(n).SetTextHeight(5); AsComponent(n).SetTextWidth(20); Values(n, "Length", "Meter", 3); InCell(n); },
         "KivDlgCombo", 0, "SetGridConstraints(1, 2, 1, 1, 2); SetVisibleTextHeight(5); SetVisibleTextWidth(20)"},
        {"ComboDouble", 106, 0x20000, [](KivDBDialog& n) { Values(n, "Angle", "Meter", 3); }, "KivDlgCombo", 0x20000,
         "SetMagnitude(1, 0); SetUnit(2, 0); SetPrecision(3, 0)"},
        {"ComboDoubleDefaultPrecisionUnknownNames", 106, 0x20000, [](KivDBDialog& n) { Values(n, "Nope", "", 5); },
         "KivDlgCombo", 0x20000, "SetMagnitude(-1, 0)"},
        {"ComboDoubleNothingNamed", 106, 0x20000, none, "KivDlgCombo", 0x20000, "SetPrecision(0, 0)"},
        {"Editor", 107, 0x80000,
         [](KivDBDialog& n) { AsComponent(n).SetTextHeight(3); AsComponent(n).SetTextWidth(30); AsComponent(n).SetMaxCharWidth(12); Values(n, "Length", "Inch", 2); InCell(n); },
         "KivDlgEditor", 0x80000,
         "SetGridConstraints(1, 2, 1, 1, 2); SetVisibleTextHeight(3); SetVisibleTextWidth(30); SetMaxCharacterWidth(12)"},
        {"EditorDouble", 107, 0x20000, [](KivDBDialog& n) { Values(n, "Length", "Inch", 5); }, "KivDlgEditor", 0x20000,
         "SetMagnitude(0, 0); SetUnit(4, 0)"},
        {"SpinnerDoubleUnitWinsOverMagnitude", 108, 0x20000,
         [](KivDBDialog& n) { Range(n, 0, 10, 4); Values(n, "Length", "Meter", 5); AsComponent(n).SetTextWidth(8); InCell(n); },
         "KivDlgSpinner", 0x20000,
         "SetGridConstraints(1, 2, 1, 1, 2); SetVisibleTextWidth(8); SetMinMaxStep(0, 10, 2.5, 1); SetUnit(2, 0)"},
        {"SpinnerDoubleMagnitudeAlone", 108, 0x20000, [](KivDBDialog& n) { Range(n, 0, 10, 10); Values(n, "Mass", "", 1); },
         "KivDlgSpinner", 0x20000, "SetMagnitude(2, 0); SetPrecision(1, 0)"},
        {"SpinnerDoubleStepInSinglePrecision", 108, 0x20000, [](KivDBDialog& n) { Range(n, 0, 1, 3); Values(n, "", "", 5); },
         "KivDlgSpinner", 0x20000, "SetMinMaxStep(0, 1, 0.3333333432674408, 1)"},
        {"SpinnerDoubleEmptyRange", 108, 0x20000, [](KivDBDialog& n) { Range(n, 4, 4, 4); Values(n, "", "", 5); },
         "KivDlgSpinner", 0x20000, ""},
        {"SpinnerDoubleHalfStep", 108, 0x20000, [](KivDBDialog& n) { Range(n, 0, 10, 0.5f); Values(n, "", "", 5); },
         "KivDlgSpinner", 0x20000, ""},
        {"SpinnerDoubleNotANumber", 108, 0x20000, [](KivDBDialog& n) { Range(n, std::nanf(""), 10, 2); Values(n, "", "", 5); },
         "KivDlgSpinner", 0x20000, ""},
        {"SpinnerDoubleInitialRange", 108, 0x20000, [](KivDBDialog& n) { Values(n, "", "", 5); }, "KivDlgSpinner", 0x20000,
         "SetMinMaxStep(0, 100, 10, 1)"},
        {"SpinnerPlainUnsetRange", 108, 0, [](KivDBDialog& n) { Range(n, 0, 10, 10); Values(n, "Length", "Meter", 3); },
         "KivDlgSpinner", 0, ""},
        {"SpinnerPlainInitialRangeAndFormat", 108, 0x40000,
         [](KivDBDialog& n) { AsComponent(n).SetValueFormat("%5.2f"); },
         "KivDlgSpinner", 0x40000, "SetRange(0, 100, 10, 1); SetFormat(\"%5.2f\")"},
        {"SpinnerPlainNotANumber", 108, 0, [](KivDBDialog& n) { Range(n, 0, std::nanf(""), 10); },
         "KivDlgSpinner", 0, "SetRange(0, nan, 10, 1)"},
        {"SpinnerUserIncrement", 108, 0x80000,
         [](KivDBDialog& n) { Range(n, 1, 2, 3); AsComponent(n).SetValueFormat("%f"); AsComponent(n).SetTextWidth(4); },
         "KivDlgSpinner", 0x80000, "SetVisibleTextWidth(4)"},
        {"SliderDefaultRange", 109, 0x40000, InCell, "KivDlgSlider", 0x40000, "SetGridConstraints(1, 2, 1, 1, 2)"},
        {"SliderStepsAndDecimals", 109, 0,
         [](KivDBDialog& n) { AsComponent(n).SetIntRangeStepCount(20); AsComponent(n).SetDecimalPoint(2); },
         "KivDlgSlider", 0, "SetRange(0, 100, 20); SetDecimalPoint(2)"},
        {"ScrollBarDefaults", 110, 0x80000, none, "KivDlgScrollBar", 0x80000, ""},
        {"ScrollBarRangeAndBox", 110, 0, [](KivDBDialog& n) { IntRange(n, 5, 50); AsComponent(n).SetBoxSize(4); InCell(n); },
         "KivDlgScrollBar", 0, "SetGridConstraints(1, 2, 1, 1, 2); SetScrollRange(5, 50); SetScrollBoxSize(4)"},
        {"ScrollBarMinimumOnly", 110, 0, [](KivDBDialog& n) { IntRange(n, 1, 100); }, "KivDlgScrollBar", 0,
         "SetScrollRange(1, 100)"},
        {"Separator", 121, 0x40000, InCell, "KivDlgSeparator", 0x40000, "SetGridConstraints(1, 2, 1, 1, 2)"},
        {"Label", 122, 0x100000, InCell, "KivDlgLabel", 0x100000, "SetGridConstraints(1, 2, 1, 1, 2)"},
        {"ProgressAlwaysInsensitive", 123, 0x40000, none, "KivDlgProgress", 0, "SetSensitivity(16)"},
        {"ProgressRangeAndStep", 123, 0,
         [](KivDBDialog& n) { IntRange(n, 1, 50); AsComponent(n).SetIntRangeStep(5); InCell(n); },
         "KivDlgProgress", 0, "SetGridConstraints(1, 2, 1, 1, 2); SetSensitivity(16); SetRange(1, 50); SetStep(5)"},
        // Menu items.
        {"PushItem", 131, 0x40000, InCell, "KivDlgPushItem", 0, ""},
        {"RadioItemStateOnly", 132, 0x40000, [](KivDBDialog& n) { AsComponent(n).SetState(0x40000); InCell(n); },
         "KivDlgRadioItem", 0, "SetState(262144, 1)"},
        {"CheckItem", 133, 0, InCell, "KivDlgCheckItem", 0, "SetState(524288, 1)"},
        {"SeparatorItem", 134, 0x40000, InCell, "KivDlgSeparatorItem", 0, ""},
    };
}

class KindSettings : public testing::TestWithParam<Row> {};

TEST_P(KindSettings, ConstructionAndAttributeOperationApplyExactlyTheseSettings) {
    const Row& row = GetParam();
    Owned<KivDBDialog> node(NewNode(row.kind, row.label));
    node->SetStyle(row.node_style);
    row.setup(*node);

    const bool top_level = row.kind >= 1 && row.kind <= 4;
    auto frame = NewWidget<KivDlgFrame>("parent");
    auto tabs = NewWidget<KivDlgTabContainer>("tabs");
    KivDialog* parent = top_level ? nullptr : row.kind == 14 ? static_cast<KivDialog*>(tabs.get()) : frame.get();

    KivDBDialogGenerator generator;
    KivDialog* widget = generator.BuildDialog(node.get(), parent);
    ASSERT_NE(widget, nullptr);
    EXPECT_STREQ(widget->IsA(), row.widget_class);
    EXPECT_EQ(widget->GetName(), row.label);
    EXPECT_EQ(widget->GetStyle(), row.widget_style);
    EXPECT_EQ(widget->GetParent(), parent);
    EXPECT_EQ(widget->GetApplication(), top_level ? KivApplication::MainApplication() : nullptr);
    EXPECT_EQ(widget->GetCallsText(), row.calls);
    EXPECT_EQ(generator.GetDialog(row.label), widget);

    // Applied again to the existing widget, the same settings follow.
    EXPECT_EQ(generator.BuildDialogChildren(node.get(), widget), widget);
    EXPECT_EQ(widget->GetCallsText(), row.calls.empty() ? "" : row.calls + "; " + row.calls);

    if (top_level) CloseOnApplication(widget);
}

INSTANTIATE_TEST_SUITE_P(EveryKind, KindSettings, testing::ValuesIn(Rows()),
                         [](const testing::TestParamInfo<Row>& info) { return std::string(info.param.label); });

}  // namespace
