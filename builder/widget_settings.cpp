#include "builder/widget_settings_private.h"

#include <cstdint>
#include <vector>

#include "host/widgets.h"
#include "model/component_node.h"
#include "model/container_node.h"
#include "model/conversions.h"

namespace {
constexpr int kDefaultPrecision = 5;

// Placement in the parent's grid; a node without spans has none.
void GridStep(KivDBDialog* node, KivDialog* widget) {
    short row = 0, column = 0, column_span = 0, row_span = 0;
    unsigned justification = 0;
    node->GetItemLayout(row, column, column_span, row_span, justification);
    if (column_span != 0 && row_span != 0)
        widget->SetGridConstraints(row, column, column_span, row_span, justification);
}

void RectangleStep(KivDBDialog* node, KivDialog* widget) {
    const int height = node->GetHeight();
    const int width = node->GetWidth();
    if (height != 0 && width != 0) widget->SetRectDimensions(1, 1, height, width, 0);
}

// The stretchable rows, then columns, of a window, tab page or frame.
template <typename Widget>
void ResizableStep(KivDBContainer* node, Widget* widget) {
    int columns = 0, rows = 0;
    node->GetLayout(columns, rows);
    // A negative count is as empty as 0 (and no array can be made for it).
    if (columns <= 0 || rows <= 0) return;
    std::vector<int> column_flags(static_cast<std::size_t>(columns));
    std::vector<int> row_flags(static_cast<std::size_t>(rows));
    node->GetResizeability(column_flags.data(), row_flags.data());
    for (int row = 0; row < rows; ++row)
        if (row_flags[static_cast<std::size_t>(row)]) widget->SetGridRowResizable(static_cast<short>(row), 1);
    for (int column = 0; column < columns; ++column)
        if (column_flags[static_cast<std::size_t>(column)])
            widget->SetGridColumnResizable(static_cast<short>(column), 1);
}

void ValueStep(KivDBComponent* node, KivDlgControl* widget) {
    const KivString magnitude = node->GetValMagnitude();
    const KivString unit = node->GetValUnit();
    const int precision = node->GetValPrecision();
    if (!magnitude.IsEmpty()) widget->SetMagnitude(CastMagnitude(magnitude));
    if (!unit.IsEmpty()) widget->SetUnit(CastUnit(unit));
    if (precision != kDefaultPrecision) widget->SetPrecision(precision, 0);
}

template <typename Widget>
void StateThenGrid(KivDBComponent* node, Widget* widget) {
    widget->SetState(node->GetState(), 1);
    GridStep(node, widget);
}
}  // namespace

void SetLabelAttributes(KivDBDialog* node, KivDialog* widget) { GridStep(node, widget); }

void SetDocumentAttributes(KivDBContainer* node, KivDlgDocument* widget) {
    RectangleStep(node, widget);
    ResizableStep(node, widget);
}

void SetDialogAttributes(KivDBContainer* node, KivDlgDialog* widget) {
    RectangleStep(node, widget);
    widget->SetDefaultButton(node->GetDefaultButton());
    ResizableStep(node, widget);
}

void SetNotifyAttributes(KivDBContainer* node, KivDlgNotify* widget) {
    RectangleStep(node, widget);
    const KivUnicodeString text = node->GetText();
    if (!text.IsEmpty()) widget->SetText(text);
}

void SetFileAttributesW(KivDBDialog* node, KivDlgFile* widget) { RectangleStep(node, widget); }

void SetContainerAttributes(KivDBDialog* node, KivDlgContainer* widget) {
    GridStep(node, widget);
    RectangleStep(node, widget);
}

void SetTabContainerAttributes(KivDBContainer* node, KivDlgTabContainer* widget) {
    GridStep(node, widget);
    // The node counts pages from 1, the widget from 0: no active page selects -1.
    widget->SetSelectedPage(node->GetActiveTabPage() - 1, 0);
}

void SetTabPageAttributes(KivDBContainer* node, KivDlgTabPage* widget) { ResizableStep(node, widget); }

void SetFrameAttributes(KivDBContainer* node, KivDlgFrame* widget) {
    GridStep(node, widget);
    ResizableStep(node, widget);
}

void SetCheckButtonAttributes(KivDBComponent* node, KivDlgCheckButton* widget) { StateThenGrid(node, widget); }
void SetRadioButtonAttributes(KivDBComponent* node, KivDlgRadioButton* widget) { StateThenGrid(node, widget); }
void SetCheckItemAttributes(KivDBComponent* node, KivDlgCheckItem* widget) { widget->SetState(node->GetState(), 1); }
void SetRadioItemAttributes(KivDBComponent* node, KivDlgRadioItem* widget) { widget->SetState(node->GetState(), 1); }

void SetSelectorListAttributes(KivDBComponent* node, KivDlgSelectorList* widget) {
    if (const int height = node->GetTextHeight()) widget->SetVisibleTextHeight(height);
    if (const int width = node->GetTextWidth()) widget->SetVisibleTextWidth(width);
    GridStep(node, widget);
}

void SetMultiListAttributes(KivDBComponent* node, KivDlgMultiList* widget) {
    const int width = node->GetTextWidth();
    const int visible_columns = node->GetVisibleColumnCount();
    const int visible_lines = node->GetVisibleLineCount();
    const int columns = node->GetColumnCount();
    // A negative count has no titles to fetch or pass.
    std::vector<KivUnicodeString> titles(columns > 0 ? static_cast<std::size_t>(columns) : 0);
    if (columns > 0) node->GetColumnTitles(titles.data());
    GridStep(node, widget);
    if (width) widget->SetVisibleTextWidth(width);
    if (visible_columns) widget->SetVisibleColumnCount(visible_columns);
    if (visible_lines) widget->SetVisibleLineCount(visible_lines);
    if (columns > 0) widget->SetColumnTitles(columns, titles.data());
}

void SetComboAttributes(KivDBComponent* node, KivDlgCombo* widget) {
    const std::uint64_t style = node->GetStyle();
    const int height = node->GetTextHeight();
    const int width = node->GetTextWidth();
    GridStep(node, widget);
    if (!(style & KivDlgCmbDropDown)) {
        if (height) widget->SetVisibleTextHeight(height);
        if (width) widget->SetVisibleTextWidth(width);
    }
    if (style & KivDlgCmbDouble) ValueStep(node, widget);
}

void SetEditorAttributes(KivDBComponent* node, KivDlgEditor* widget) {
    const std::uint64_t style = node->GetStyle();
    GridStep(node, widget);
    if (const int height = node->GetTextHeight()) widget->SetVisibleTextHeight(height);
    if (const int width = node->GetTextWidth()) widget->SetVisibleTextWidth(width);
    if (const int characters = node->GetMaxCharWidth()) widget->SetMaxCharacterWidth(characters);
    if (style & KivDlgEdtDouble) ValueStep(node, widget);
}

void SetSpinnerAttributes(KivDBComponent* node, KivDlgSpinner* widget) {
    const std::uint64_t style = node->GetStyle();
    const float minimum = node->GetFloatRangeMin();
    const float maximum = node->GetFloatRangeMax();
    const float steps = node->GetFloatRangeStepCount();
    const KivString format = node->GetValueFormat();
    const KivString magnitude = node->GetValMagnitude();
    const KivString unit = node->GetValUnit();
    const int precision = node->GetValPrecision();
    const bool default_range = minimum == 0.0f && maximum == 10.0f && steps == 10.0f;
    GridStep(node, widget);
    if (const int width = node->GetTextWidth()) widget->SetVisibleTextWidth(width);
    if (style & KivDlgSpnDouble) {
        if (!default_range && maximum > minimum && steps >= 1.0f) {
            const float step = (maximum - minimum) / steps;
            widget->SetMinMaxStep(minimum, maximum, step, 1);
        }
        if (!unit.IsEmpty())
            widget->SetUnit(CastUnit(unit));
        else if (!magnitude.IsEmpty())
            widget->SetMagnitude(CastMagnitude(magnitude));
        if (precision != kDefaultPrecision) widget->SetPrecision(precision, 0);
    } else if (!(style & KivDlgSpnUserIncrement)) {
        if (!default_range) widget->SetRange(minimum, maximum, steps, 1);
        if (!format.IsEmpty()) widget->SetFormat(format.CastToCharPtr());
    }
}

void SetSliderAttributes(KivDBComponent* node, KivDlgSlider* widget) {
    const float minimum = node->GetFloatRangeMin();
    const float maximum = node->GetFloatRangeMax();
    const int steps = node->GetIntRangeStepCount();
    const int decimals = node->GetDecimalPoint();
    GridStep(node, widget);
    if (!(minimum == 0.0f && maximum == 100.0f && steps == 10)) widget->SetRange(minimum, maximum, steps);
    if (decimals) widget->SetDecimalPoint(decimals);
}

void SetScrollBarAttributes(KivDBComponent* node, KivDlgScrollBar* widget) {
    const int minimum = node->GetIntRangeMin();
    const int maximum = node->GetIntRangeMax();
    const int box = node->GetBoxSize();
    GridStep(node, widget);
    if (!(minimum == 0 && maximum == 100)) widget->SetScrollRange(minimum, maximum);
    if (box != 10) widget->SetScrollBoxSize(box);
}

void SetProgressAttributes(KivDBComponent* node, KivDlgProgress* widget) {
    const int minimum = node->GetIntRangeMin();
    const int maximum = node->GetIntRangeMax();
    const int step = node->GetIntRangeStep();
    GridStep(node, widget);
    widget->SetSensitivity(KivDlgDisable);  // a progress bar only shows
    if (!(minimum == 0 && maximum == 100)) widget->SetRange(minimum, maximum);
    if (step != 10) widget->SetStep(step);
}
