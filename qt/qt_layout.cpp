// A container's grid layout from its children's placements: cell, span and
// alignment from the justification bits, stretch from the resizable rows
// and columns.
#include <QGridLayout>
#include <QLabel>
#include <QSplitter>
#include <QWidget>

#include "host/toolkit_styles.h"
#include "host/widgets.h"
#include "model/kinds.h"
#include "qt/qt_private.h"

namespace {

// Cells beyond this are refused: no description needs them, and Qt keeps
// an entry for every row and column up to the last one used.
constexpr int kMostLines = 512;

// One direction of the justification: both sides fill the cell unless the
// size in that direction is constant; one side holds the widget there;
// neither centres it.
int Direction(unsigned j, unsigned first, unsigned second, unsigned constant, int at_first, int at_second,
              int centre) {
    const bool a = j & first, b = j & second;
    if (a && b) return (j & constant) ? centre : 0;
    if (a) return at_first;
    if (b) return at_second;
    return centre;
}

// A constant width or height keeps the widget at its size hint there.
void Constrain(QWidget* widget, unsigned j) {
    if ((j & KIVGRID_CST_SIZE) == KIVGRID_CST_SIZE)
        widget->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    else if (j & KIVGRID_CST_WIDTH)
        widget->setSizePolicy(QSizePolicy::Fixed, widget->sizePolicy().verticalPolicy());
    else if (j & KIVGRID_CST_HEIGHT)
        widget->setSizePolicy(widget->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
}

}  // namespace

int KivQtAlignment(unsigned j) {
    return Direction(j, KIVGRID_LEFT, KIVGRID_RIGHT, KIVGRID_CST_WIDTH, Qt::AlignLeft, Qt::AlignRight,
                     Qt::AlignHCenter) |
           Direction(j, KIVGRID_TOP, KIVGRID_BOTTOM, KIVGRID_CST_HEIGHT, Qt::AlignTop, Qt::AlignBottom,
                     Qt::AlignVCenter);
}

void KivQtSettleGrid(KivQtNode& container, const std::vector<KivQtNode*>& children,
                     std::vector<KivQtWarning>& warnings) {
    QWidget* content = container.content;
    if (!content) return;
    auto* grid = qobject_cast<QGridLayout*>(content->layout());
    if (!grid && content->layout()) return;  // a layout of the toolkit's own (a dialog's column)
    for (KivQtNode* child : children) {
        auto* widget = qobject_cast<QWidget*>(child->object.data());
        const KivQtPlacement& p = child->placement;
        if (!widget || !p.placed || widget->isWindow() || child->laid_out) continue;
        if (p.row < 0 || p.column < 0 || p.row_span < 1 || p.column_span < 1 || p.row + p.row_span > kMostLines ||
            p.column + p.column_span > kMostLines) {
            warnings.push_back({child->widget ? std::string(child->widget->GetName().View()) : std::string(),
                                "the grid cell (row " + std::to_string(p.row) + ", column " + std::to_string(p.column) +
                                    ", spans " + std::to_string(p.row_span) + " x " + std::to_string(p.column_span) +
                                    ") is outside the grid: the widget is left out"});
            widget->hide();
            continue;
        }
        if (!grid) grid = new QGridLayout(content);
        grid->addWidget(widget, p.row, p.column, p.row_span, p.column_span,
                        Qt::Alignment(KivQtAlignment(p.justification)));
        child->laid_out = true;
        Constrain(widget, p.justification);
    }
    if (!grid) return;
    for (int row : container.stretch_rows) grid->setRowStretch(row, 1);
    for (int column : container.stretch_columns) grid->setColumnStretch(column, 1);
    // Only the resizable lines grow: without any, the room left goes to an
    // empty line past the last, as the description keeps it unused. A
    // container names no resizable lines and grows in all of them.
    if (!container.kind->grows_in_every_line) {
        if (container.stretch_rows.empty()) grid->setRowStretch(grid->rowCount(), 1);
        if (container.stretch_columns.empty()) grid->setColumnStretch(grid->columnCount(), 1);
    }
    // A label's mnemonic goes to the field beside it.
    for (KivQtNode* child : children) {
        auto* label = qobject_cast<QLabel*>(child->object.data());
        const KivQtPlacement& p = child->placement;
        if (!label || !child->laid_out || !label->text().contains(QLatin1Char('&'))) continue;
        if (QLayoutItem* next = grid->itemAtPosition(p.row, p.column + p.column_span))
            if (QWidget* field = next->widget(); field && field->focusPolicy() != Qt::NoFocus) label->setBuddy(field);
    }
}

void KivQtSettlePanes(KivQtNode& splitter, const std::vector<KivQtNode*>& children) {
    auto* panes = qobject_cast<QSplitter*>(splitter.object.data());
    if (!panes) return;
    const bool first_grows = (splitter.widget->GetStyle() & KivDlgSplResizeFirstPane) != 0;
    for (int k = 0; k < panes->count(); ++k)
        panes->setStretchFactor(k, k == (first_grows ? 0 : panes->count() - 1) ? 1 : 0);
    for (KivQtNode* child : children) {
        auto* widget = qobject_cast<QWidget*>(child->object.data());
        QWidget* pane = widget ? widget->parentWidget() : nullptr;
        if (!pane || pane->objectName() != QLatin1String("kivdb_pane")) continue;
        auto* grid = qobject_cast<QGridLayout*>(pane->layout());
        if (!grid) {
            grid = new QGridLayout(pane);
            grid->setContentsMargins(0, 0, 0, 0);
            grid->addWidget(widget, 0, 0);
            child->laid_out = true;
        }
        // A pane without a placement is filled.
        const unsigned j = child->placement.placed ? child->placement.justification : KIVGRID_4SIDES;
        grid->setAlignment(widget, Qt::Alignment(KivQtAlignment(j)));
        Constrain(widget, j);
    }
}
