#include "bench/qt_ui_file.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QStringList>
#include <QStyle>
#include <QXmlStreamWriter>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>

#include "bench/bench_support.h"
#include "host/toolkit_styles.h"
#include "model/component_node.h"
#include "model/container_node.h"
#include "model/dialog_node.h"
#include "model/kinds.h"
#include "qt/kivdb_qt.h"
#include "qt/qt_private.h"
#include "reader/resource_parser.h"

namespace kivdb_bench {
namespace {

QString Text(const KivUnicodeString& text) {
    const std::string_view view = text.View();
    return QString::fromUtf8(view.data(), static_cast<qsizetype>(view.size()));
}
QString Name(const KivDBDialog& node) {
    const KivString name = node.GetName();  // a copy: the view must not outlive it
    const std::string_view view = name.View();
    return QString::fromUtf8(view.data(), static_cast<qsizetype>(view.size()));
}

void Property(QXmlStreamWriter& xml, const char* name, const char* type, const QString& value) {
    xml.writeStartElement("property");
    xml.writeAttribute("name", name);
    xml.writeTextElement(type, value);
    xml.writeEndElement();
}

void Number(QXmlStreamWriter& xml, const char* name, const char* type, double value) {
    Property(xml, name, type, QString::number(value));
}

// A least width of a field's characters, in pixels as a designer saves it:
// digits of the application's font and the field's frame.
void MinimumWidth(QXmlStreamWriter& xml, int characters, int beside) {
    const QStyle* style = QApplication::style();
    const int width = static_cast<int>(std::ceil(characters * QFontMetricsF(QApplication::font()).horizontalAdvance(QLatin1Char('0')))) +
                      2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth) + 4 + beside;
    xml.writeStartElement("property");
    xml.writeAttribute("name", "minimumSize");
    xml.writeStartElement("size");
    xml.writeTextElement("width", QString::number(width));
    xml.writeTextElement("height", "0");
    xml.writeEndElement();
    xml.writeEndElement();
}

// What the description sets on a control beyond its texts: the same values
// the window built from it gets.
void Values(QXmlStreamWriter& xml, const KivDBDialog& node) {
    const int kind = node.GetKind();
    if (kind == kKivKindPushButton) Property(xml, "autoDefault", "bool", "false");
    if (kind != kKivKindEditor && kind != kKivKindSpinner) return;
    const auto& c = static_cast<const KivDBComponent&>(node);
    if (kind == kKivKindEditor) {
        if (c.GetMaxCharWidth() > 0) Number(xml, "maxLength", "number", c.GetMaxCharWidth());
        if (c.GetTextWidth() > 0) MinimumWidth(xml, c.GetTextWidth(), 0);
        return;
    }
    constexpr int kArrows = 14;  // the spinner's arrows in the fixed style and font
    if (c.GetTextWidth() > 0) MinimumWidth(xml, c.GetTextWidth(), kArrows);
    if (!(c.GetStyle() & KivDlgSpnDouble)) Number(xml, "decimals", "number", 0);
    const double low = c.GetFloatRangeMin(), high = c.GetFloatRangeMax(), steps = c.GetFloatRangeStepCount();
    Number(xml, "minimum", "double", low);
    Number(xml, "maximum", "double", high);
    if (steps >= 1) Number(xml, "singleStep", "double", (high - low) / steps);
}

// Qt's names of the alignment a justification gives in a grid cell.
QString AlignmentText(unsigned justification) {
    const struct {
        int flag;
        const char* name;
    } kNames[] = {{Qt::AlignLeft, "Qt::AlignLeft"},       {Qt::AlignRight, "Qt::AlignRight"},
                  {Qt::AlignHCenter, "Qt::AlignHCenter"}, {Qt::AlignTop, "Qt::AlignTop"},
                  {Qt::AlignBottom, "Qt::AlignBottom"},   {Qt::AlignVCenter, "Qt::AlignVCenter"}};
    const int alignment = KivQtAlignment(justification);
    QStringList names;
    for (const auto& n : kNames)
        if (alignment & n.flag) names << QString::fromLatin1(n.name);
    return names.join(QLatin1Char('|'));
}

// Selector and multi lists, combo, editor, spinner: what a label's mnemonic
// can take the focus to.
constexpr int kFieldKinds[] = {104, 105, 106, 107, 108};

// The field a label names: the focusable widget in the next cell of its row.
const KivDBDialog* FieldBeside(const KivDBDialog& parent, int row, int column) {
    for (int k = 1; k <= parent.GetChildCount(); ++k) {
        const KivDBDialog* child = parent.GetChild(k);
        short r = 0, c = 0, cs = 0, rs = 0;
        unsigned j = 0;
        child->GetItemLayout(r, c, cs, rs, j);
        const int kind = child->GetKind();
        if (r == row && c == column && std::find(std::begin(kFieldKinds), std::end(kFieldKinds), kind) != std::end(kFieldKinds))
            return child;
    }
    return nullptr;
}

void Widget(QXmlStreamWriter& xml, const KivDBDialog& node, const KivDBDialog* parent);

void Grid(QXmlStreamWriter& xml, const KivDBDialog& node) {
    xml.writeStartElement("layout");
    xml.writeAttribute("class", "QGridLayout");
    xml.writeAttribute("name", Name(node) + "_grid");
    if (IsDLGContainer(node.GetKind())) {
        // The resizable columns stretch.
        const auto& container = static_cast<const KivDBContainer&>(node);
        int columns = 0, rows = 0;
        container.GetLayout(columns, rows);
        if (columns > 0 && rows > 0) {
            std::vector<int> column_flags(static_cast<std::size_t>(columns)), row_flags(static_cast<std::size_t>(rows));
            container.GetResizeability(column_flags.data(), row_flags.data());
            QStringList stretch;
            for (int flag : column_flags) stretch << (flag ? QStringLiteral("1") : QStringLiteral("0"));
            xml.writeAttribute("columnstretch", stretch.join(QLatin1Char(',')));
        }
    }
    for (int k = 1; k <= node.GetChildCount(); ++k) {
        const KivDBDialog* child = node.GetChild(k);
        short row = 0, column = 0, column_span = 1, row_span = 1;
        unsigned justification = 0;
        child->GetItemLayout(row, column, column_span, row_span, justification);
        xml.writeStartElement("item");
        xml.writeAttribute("row", QString::number(row));
        xml.writeAttribute("column", QString::number(column));
        if (row_span > 1) xml.writeAttribute("rowspan", QString::number(row_span));
        if (column_span > 1) xml.writeAttribute("colspan", QString::number(column_span));
        if (const QString alignment = AlignmentText(justification); !alignment.isEmpty())
            xml.writeAttribute("alignment", alignment);
        Widget(xml, *child, &node);
        xml.writeEndElement();
    }
    xml.writeEndElement();
}

void Widget(QXmlStreamWriter& xml, const KivDBDialog& node, const KivDBDialog* parent) {
    xml.writeStartElement("widget");
    xml.writeAttribute("class", KivQtClassOf(node.GetKind()));
    xml.writeAttribute("name", Name(node));
    const QString title = Text(node.GetTitle());
    if (!title.isEmpty()) Property(xml, node.GetKind() == kKivKindFrame ? "title" : "text", "string", title);
    const KivString icon_name = node.GetIconName();
    const std::string_view icon = icon_name.View();
    if (!icon.empty()) {
        xml.writeStartElement("property");
        xml.writeAttribute("name", "icon");
        xml.writeStartElement("iconset");
        xml.writeAttribute("theme", QString::fromUtf8(icon.data(), static_cast<qsizetype>(icon.size())));
        xml.writeEndElement();
        xml.writeEndElement();
    }
    const QString help = Text(node.GetHelp());
    if (!help.isEmpty()) {
        Property(xml, "toolTip", "string", help);
        Property(xml, "statusTip", "string", help);
    }
    Values(xml, node);
    if (node.GetKind() == kKivKindLabel && parent) {
        short row = 0, column = 0, column_span = 1, row_span = 1;
        unsigned justification = 0;
        node.GetItemLayout(row, column, column_span, row_span, justification);
        if (const KivDBDialog* field = FieldBeside(*parent, row, column + column_span))
            Property(xml, "buddy", "cstring", Name(*field));
    }
    if (node.GetChildCount() > 0) Grid(xml, node);
    xml.writeEndElement();
}

}  // namespace

std::string MakeUiFile(const SizedDialog& dialog) {
    KivDBResourceParser reader;
    reader.SetMode(KivDBResourceParser::KivDBParserWithCatalogs);
    if (!reader.LoadDialogResources(KivString(dialog.name.c_str()), dialog.directory.c_str())) return {};
    std::unique_ptr<KivDBDialog, void (*)(KivDBDialog*)> root(reader.GetDBDialog(),
                                                              [](KivDBDialog* n) { if (n) n->Release(); });
    if (!root) return {};
    QString text;
    QXmlStreamWriter xml(&text);
    xml.writeStartDocument();
    xml.writeStartElement("ui");
    xml.writeAttribute("version", "4.0");
    xml.writeTextElement("class", Name(*root));
    // The dialog: its body's grid above a row of OK and Cancel, as kivdb::qt
    // makes it.
    xml.writeStartElement("widget");
    xml.writeAttribute("class", "QDialog");
    xml.writeAttribute("name", Name(*root));
    Property(xml, "windowTitle", "string", Text(root->GetTitle()));
    if (root->GetWidth() > 0 && root->GetHeight() > 0) {
        xml.writeStartElement("property");
        xml.writeAttribute("name", "geometry");
        xml.writeStartElement("rect");
        xml.writeTextElement("x", "0");
        xml.writeTextElement("y", "0");
        xml.writeTextElement("width", QString::number(root->GetWidth()));
        xml.writeTextElement("height", QString::number(root->GetHeight()));
        xml.writeEndElement();
        xml.writeEndElement();
    }
    Property(xml, "modal", "bool", "true");
    xml.writeStartElement("layout");
    xml.writeAttribute("class", "QVBoxLayout");
    xml.writeAttribute("name", "column");
    xml.writeStartElement("item");
    xml.writeStartElement("widget");
    xml.writeAttribute("class", "QWidget");
    xml.writeAttribute("name", "kivdb_content");
    Grid(xml, *root);
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeStartElement("item");
    xml.writeStartElement("widget");
    xml.writeAttribute("class", "QDialogButtonBox");
    xml.writeAttribute("name", "kivdb_buttons");
    Property(xml, "standardButtons", "set", "QDialogButtonBox::Ok|QDialogButtonBox::Cancel");
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndElement();  // layout
    xml.writeEndElement();  // widget
    xml.writeEndElement();  // ui
    xml.writeEndDocument();
    return text.toStdString();
}

}  // namespace kivdb_bench
