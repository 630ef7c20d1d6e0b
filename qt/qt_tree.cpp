// The Qt tree a toolkit made, as text: what two builds of one description
// are compared on.
#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QKeySequence>
#include <QMetaProperty>
#include <QPushButton>
#include <QRect>
#include <QTabWidget>
#include <QTreeWidget>
#include <QWidget>

#include <iterator>

#include "qt/kivdb_qt.h"

namespace {

// The values shown, where the object's class has them.
const char* const kProperties[] = {
    "geometry",  "minimumSize", "windowTitle", "title",        "text",        "toolTip",     "statusTip",
    "whatsThis", "accessibleName", "accessibleDescription", "shortcut", "enabled", "modal",   "checkable",
    "checked",   "flat",        "autoRepeat",  "orientation",  "minimum",     "maximum",     "value",
    "singleStep", "pageStep",   "decimals",    "prefix",       "suffix",      "currentIndex", "editable",
    "readOnly",  "echoMode",    "maxLength",   "selectionMode", "separator",  "icon",        "standardButtons",
    "fileMode",  "acceptMode",  "alignment",
};

// Tries exact types first, so that a rectangle reads "10,20 80x24" and a size "80x24". An empty
// result means nothing to show: Describe drops such a value, while Parts still writes its name
// with nothing after the "=".
QString ValueText(const QVariant& value) {
    if (value.metaType().id() == QMetaType::QRect) {
        const QRect r = value.toRect();
        return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    }
    if (value.metaType().id() == QMetaType::QSize) {
        const QSize s = value.toSize();
        return QStringLiteral("%1x%2").arg(s.width()).arg(s.height());
    }
    if (value.metaType().id() == QMetaType::QKeySequence)
        return value.value<QKeySequence>().toString(QKeySequence::PortableText);
    if (value.metaType().id() == QMetaType::QIcon) return QString();  // shown by its name instead
    // Text is tried before a number, so a bool reads "true" or "false" and a false one is not lost
    // as empty.
    if (value.canConvert<QString>()) return value.toString();
    if (value.canConvert<int>()) return QString::number(value.toInt());
    return QString();
}

void Add(QStringList& values, const char* name, const QString& text) {
    QString shown = text;
    // Backslashes are doubled before newlines are turned into "\n"; the other way round, the
    // backslash just put in for a newline would be doubled too. With both done, a value with line
    // breaks stays on its object's one line.
    shown.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('\n'), QLatin1String("\\n"));
    values << QString::fromLatin1(name) + QLatin1Char('=') + shown;
}

// Where the object sits in its parent's grid, and its own grid's stretches.
void Grid(const QObject* object, QStringList& values) {
    auto* widget = qobject_cast<const QWidget*>(object);
    if (!widget) return;
    if (QWidget* parent = widget->parentWidget())
        if (auto* grid = qobject_cast<QGridLayout*>(parent->layout())) {
            // Gives -1 for a widget that shares the parent but is not an item of this very grid,
            // for example one in a nested layout; no cell is written then.
            const int at = grid->indexOf(widget);
            if (at >= 0) {
                int row = 0, column = 0, rows = 0, columns = 0;
                // Fills row, column, row span and column span in that order: a widget in row 2,
                // column 0, one row high and three columns wide, without alignment, gives
                // "cell=2,0 1x3 align=0".
                grid->getItemPosition(at, &row, &column, &rows, &columns);
                Add(values, "cell",
                    QStringLiteral("%1,%2 %3x%4 align=%5")
                        .arg(row)
                        .arg(column)
                        .arg(rows)
                        .arg(columns)
                        .arg(static_cast<int>(grid->itemAt(at)->alignment())));
            }
        }
    // Where a direct child of this name exists, the grid is looked for on it, not on the widget
    // itself.
    const QWidget* content = widget->findChild<QWidget*>(QStringLiteral("kivdb_content"), Qt::FindDirectChildrenOnly);
    if (!content) content = widget;
    if (auto* grid = qobject_cast<QGridLayout*>(content->layout())) {
        // Names just the rows and columns with a nonzero stretch, as in "r1 c0"; the factors
        // themselves are not written, so 1 and 2 read the same.
        QStringList stretch;
        for (int r = 0; r < grid->rowCount(); ++r)
            if (grid->rowStretch(r)) stretch << QStringLiteral("r%1").arg(r);
        for (int c = 0; c < grid->columnCount(); ++c)
            if (grid->columnStretch(c)) stretch << QStringLiteral("c%1").arg(c);
        if (!stretch.isEmpty()) Add(values, "stretch", stretch.join(QLatin1Char(' ')));
    }
}

// What a few classes hold outside their properties.
void Parts(const QObject* object, QStringList& values) {
    if (auto* tree = qobject_cast<const QTreeWidget*>(object)) {
        QStringList columns;
        for (int c = 0; c < tree->columnCount(); ++c)
            columns << QStringLiteral("%1%2:%3")
                           .arg(tree->headerItem()->text(c))
                           .arg(tree->isColumnHidden(c) ? QStringLiteral("(hidden)") : QString())
                           .arg(tree->columnWidth(c));
        Add(values, "columns", columns.join(QLatin1String(", ")));
    }
    if (auto* tabs = qobject_cast<const QTabWidget*>(object)) {
        QStringList pages;
        for (int i = 0; i < tabs->count(); ++i) pages << tabs->tabText(i);
        Add(values, "tabs", pages.join(QLatin1String(", ")));
    }
    // Looks at direct children alone, so a button box deeper down is not listed for its ancestors
    // as well.
    if (auto* buttons = object->findChild<QDialogButtonBox*>(QStringLiteral("kivdb_buttons"), Qt::FindDirectChildrenOnly)) {
        QStringList texts;
        for (QAbstractButton* b : buttons->buttons()) {
            // Null for a button that is not a push button, which then gets no "*"; a default OK
            // beside Cancel reads "OK*, Cancel".
            auto* push = qobject_cast<QPushButton*>(b);
            texts << b->text() + (push && push->isDefault() ? QStringLiteral("*") : QString());
        }
        Add(values, "buttons", texts.join(QLatin1String(", ")));
    }
    // Tells the widget's own hidden state: a child that is unseen just because its parent is not
    // shown still gives 0.
    if (auto* widget = qobject_cast<const QWidget*>(object)) Add(values, "hidden", widget->isHidden() ? "1" : "0");
    // Qt lists dynamic properties in the order they were first set, so that order is part of the
    // compared text.
    for (const QByteArray& name : object->dynamicPropertyNames())
        if (name.startsWith("kivdb")) Add(values, name.constData(), ValueText(object->property(name.constData())));
}

// Walks the objects depth first, parent before children. An object without kivdbKind writes no
// line and adds no depth, but its children are still visited: a marked widget inside an unmarked
// one inside a marked one is indented one step, not two.
void Describe(const QObject* object, int depth, QString& text) {
    const bool ours = object->property("kivdbKind").isValid();
    if (ours) {
        QStringList values;
        const QMetaObject* meta = object->metaObject();
        for (const char* name : kProperties) {
            // Inherited properties are found too; -1 means the class has none of that name. Values
            // come out in the order of kProperties, whatever the class.
            const int at = meta->indexOfProperty(name);
            if (at < 0) continue;
            const QString value = ValueText(meta->property(at).read(object));
            if (!value.isEmpty()) Add(values, name, value);
        }
        Grid(object, values);
        Parts(object, values);
        text += QString(2 * depth, QLatin1Char(' ')) + QString::fromLatin1(meta->className()) + QLatin1Char(' ') +
                QLatin1Char('"') + object->objectName() + QLatin1Char('"');
        if (!values.isEmpty()) text += QLatin1String(": ") + values.join(QLatin1String("; "));
        text += QLatin1Char('\n');
    }
    // Siblings follow Qt's child list, normally the order of creation, so two builds that make the
    // same children in another order give different text.
    for (const QObject* child : object->children()) Describe(child, ours ? depth + 1 : depth, text);
}

}  // namespace

// A null window gives an empty string; otherwise the text is UTF-8, one line for each marked
// object.
std::string KivQtDescribeTree(const QWidget* top) {
    QString text;
    if (top) Describe(top, 0, text);
    return text.toStdString();
}
