// What each setter of the toolkit does to the Qt object of its widget.
#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QStyleOptionSpinBox>
#include <QTabWidget>
#include <QTreeWidget>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <iterator>

#include "host/toolkit_styles.h"
#include "host/toolkit_types.h"
#include "host/widgets.h"
#include "qt/qt_private.h"

namespace {

using Call = KivDlgSetterCall;

long long I(const Call& c, int at) { return at < c.integer_count ? c.integers[at] : 0; }
double R(const Call& c, int at) { return at < c.real_count ? c.reals[at] : 0; }
template <typename W>
W* As(KivQtNode& n) {
    return qobject_cast<W*>(n.object.data());
}
// Counts from a description are kept to what a window can show.
int Bounded(long long value, int most = 10000) { return static_cast<int>(std::clamp<long long>(value, 0, most)); }
// A slider position: Qt's are ints; a description's reals may be any size.
int Position(double value) { return static_cast<int>(std::clamp(value, -1e9, 1e9)); }
int Scale(const KivQtNode& n) {
    const QVariant scale = n.object->property("kivdbScale");
    return scale.isValid() ? scale.toInt() : 1;
}

void Grid(KivQtNode& n, const Call& c) {
    n.placement = {true, static_cast<int>(I(c, 0)), static_cast<int>(I(c, 1)), static_cast<int>(I(c, 3)),
                   static_cast<int>(I(c, 2)), static_cast<unsigned>(I(c, 4))};
}

// A window's size; the size a container prefers.
void Rect(KivQtNode& n, const Call& c) {
    auto* w = As<QWidget>(n);
    if (!w) return;
    const int height = Bounded(I(c, 2), 16384), width = Bounded(I(c, 3), 16384);
    if (w->isWindow()) w->resize(width, height);
    else KivQtPreferSize(w, width, height);
}

void Sensitivity(KivQtNode& n, const Call& c) {
    const bool enabled = !(I(c, 0) & KivDlgDisable);
    if (auto* w = As<QWidget>(n)) w->setEnabled(enabled);
    else if (auto* a = As<QAction>(n)) a->setEnabled(enabled);
}

void Stretch(std::vector<int>& lines, long long line) {
    if (line >= 0 && line < 512) lines.push_back(static_cast<int>(line));
}
void RowResizable(KivQtNode& n, const Call& c) {
    if (I(c, 1)) Stretch(n.stretch_rows, I(c, 0));
}
void ColumnResizable(KivQtNode& n, const Call& c) {
    if (I(c, 1)) Stretch(n.stretch_columns, I(c, 0));
}

void State(KivQtNode& n, const Call& c) {
    const bool on = (I(c, 0) & KivDlgCheck) != 0;
    if (auto* b = As<QAbstractButton>(n)) b->setChecked(on);
    else if (auto* a = As<QAction>(n)) a->setChecked(on);
}

// Sizes in characters and lines of the widget's own font, with room for its frame.
int Frame(QWidget* w) { return 2 * w->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, w) + 4; }
// A list's line: a text item with its focus frame's margins.
int Row(const QWidget* list) {
    return list->fontMetrics().height() + 2 * list->style()->pixelMetric(QStyle::PM_FocusFrameVMargin, nullptr, list);
}
void TextHeight(KivQtNode& n, const Call& c) {
    auto* w = As<QWidget>(n);
    if (!w) return;
    const int lines = Bounded(I(c, 0), 500);
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
        combo->setMaxVisibleItems(std::max(lines, 1));
    } else if (auto* list = qobject_cast<QListWidget*>(w)) {
        // At least its lines, and no more unless its cell grows.
        const int height = lines * Row(list) + 2 * list->frameWidth();
        list->setMinimumHeight(height);
        KivQtPreferSize(list, 0, height);
    } else {
        w->setMinimumHeight(lines * w->fontMetrics().lineSpacing() + Frame(w));
    }
}
// Room beside a field's characters: its frame, and a spinner's arrows.
int Chrome(QWidget* w) {
    int room = Frame(w);
    if (auto* spinner = qobject_cast<QAbstractSpinBox*>(w)) {
        QStyleOptionSpinBox option;
        option.initFrom(spinner);
        option.rect = QRect(0, 0, 100, spinner->fontMetrics().height() + 8);
        option.subControls = QStyle::SC_SpinBoxUp;
        room += spinner->style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxUp, spinner).width();
    }
    return room;
}
// A character is as wide as a digit of the widget's font, as the preview
// counts it.
int Characters(const QWidget* w, int count) {
    return static_cast<int>(std::ceil(count * QFontMetricsF(w->font()).horizontalAdvance(QLatin1Char('0')) - 1e-6));
}
void TextWidth(KivQtNode& n, const Call& c) {
    if (auto* w = As<QWidget>(n)) w->setMinimumWidth(Characters(w, Bounded(I(c, 0), 2000)) + Chrome(w));
}

// The unit shown after a value.
void Unit(KivQtNode& n, const Call& c) {
    const long long unit = I(c, 0);
    if (unit < 0 || unit > KivDlgControlValues::Percent) return;  // a name the toolkit lacks
    const QString suffix = QStringLiteral(" ") + QString::fromUtf8(KivDlgUnitSymbols[unit]);
    n.object->setProperty("kivdbUnit", QString::fromLatin1(KivDlgUnitNames[unit]));
    if (auto* s = As<QDoubleSpinBox>(n)) s->setSuffix(suffix);
}
void Magnitude(KivQtNode& n, const Call& c) {
    const long long magnitude = I(c, 0);
    if (magnitude >= 0 && magnitude <= KivDlgControlValues::Speed)
        n.object->setProperty("kivdbMagnitude", QString::fromLatin1(KivDlgMagnitudeNames[magnitude]));
}
void Precision(KivQtNode& n, const Call& c) {
    const int decimals = Bounded(I(c, 0), 15);
    if (auto* s = As<QDoubleSpinBox>(n)) s->setDecimals(decimals);
    else n.object->setProperty("kivdbPrecision", decimals);
}

// The window button a default-button bit names.
struct DefaultButton {
    long long bit;
    QDialogButtonBox::StandardButton button;
};
const DefaultButton kDefaultButtons[] = {
    {KivDlgWndOK, QDialogButtonBox::Ok},         {KivDlgWndAPPLY, QDialogButtonBox::Apply},
    {KivDlgWndCANCEL, QDialogButtonBox::Cancel}, {KivDlgWndHELP, QDialogButtonBox::Help},
    {KivDlgWndCLOSE, QDialogButtonBox::Close},
};
void Default(KivQtNode& n, const Call& c) {
    auto* dialog = As<QDialog>(n);
    auto* box = dialog ? dialog->findChild<QDialogButtonBox*>(QStringLiteral("kivdb_buttons"), Qt::FindDirectChildrenOnly)
                       : nullptr;
    if (!box) return;
    for (const DefaultButton& d : kDefaultButtons)
        if (I(c, 0) == d.bit)
            if (QPushButton* button = box->button(d.button)) button->setDefault(true);
}

void Text(KivQtNode& n, const Call& c) {
    if (auto* box = As<QMessageBox>(n); box && c.texts)
        box->setText(QString::fromUtf8(c.texts[0].View().data(), static_cast<qsizetype>(c.texts[0].View().size())));
}

// Pages are added after the container is made: the page is chosen when settled.
void Page(KivQtNode& n, const Call& c) {
    n.selected_page = static_cast<int>(std::clamp<long long>(I(c, 0), -1, 10000));
    n.has_selected_page = true;
}

void MaxCharacters(KivQtNode& n, const Call& c) {
    if (auto* e = As<QLineEdit>(n)) e->setMaxLength(std::max(Bounded(I(c, 0), 1 << 20), 1));
}

void VisibleColumns(KivQtNode& n, const Call& c) { n.object->setProperty("kivdbVisibleColumns", Bounded(I(c, 0))); }
void VisibleLines(KivQtNode& n, const Call& c) {
    auto* t = As<QTreeWidget>(n);
    if (!t) return;
    const int lines = Bounded(I(c, 0), 500);
    const int height = t->header()->sizeHint().height() + lines * Row(t) + 2 * t->frameWidth();
    t->setMinimumHeight(height);
    KivQtPreferSize(t, 0, height);
}

// A column title missing from the call is the catalog's.
void ColumnTitles(KivQtNode& n, const Call& c) {
    auto* t = As<QTreeWidget>(n);
    if (!t) return;
    const int count = Bounded(I(c, 0), 256);
    QStringList titles;
    for (int i = 0; i < count; ++i) {
        QString title;
        if (c.texts && i < c.text_count)
            title = QString::fromUtf8(c.texts[i].View().data(), static_cast<qsizetype>(c.texts[i].View().size()));
        if (title.isEmpty())
            title = KivQtCatalogText(n, ("ColumnTitle" + std::to_string(i + 1)).c_str());
        titles << title;
    }
    t->setColumnCount(std::max(count, 1));
    t->setHeaderLabels(titles.isEmpty() ? QStringList{QString()} : titles);
}
void ColumnVisibility(KivQtNode& n, const Call& c) {
    auto* t = As<QTreeWidget>(n);
    const long long column = I(c, 0);
    if (t && column >= 0 && column < t->columnCount()) t->setColumnHidden(static_cast<int>(column), I(c, 1) == KivDlgHide);
}
void ColumnWidth(KivQtNode& n, const Call& c) {
    auto* t = As<QTreeWidget>(n);
    const long long column = I(c, 0);
    if (t && column >= 0 && column < t->columnCount())
        t->setColumnWidth(static_cast<int>(column), Characters(t, Bounded(I(c, 1), 2000)) + 8);
}

// A spinner's values are single floats in a description: only their
// significant digits are kept, whether they came as floats, as doubles
// computed from floats, or as the decimals of generated code.
double Significant(double value) { return std::isfinite(value) ? QString::number(value, 'g', 7).toDouble() : value; }

// A spinner's range in a number of steps; a slider's; a progress bar's.
void Range(KivQtNode& n, const Call& c) {
    if (auto* s = As<QDoubleSpinBox>(n)) {
        const double low = R(c, 0), high = R(c, 1), steps = R(c, 2);
        if (!std::isfinite(low) || !std::isfinite(high) || high < low) return;
        s->setRange(low, high);
        if (std::isfinite(steps) && steps >= 1) s->setSingleStep(Significant((high - low) / steps));
    } else if (auto* slider = As<QSlider>(n)) {
        const double low = R(c, 0), high = R(c, 1);
        if (!std::isfinite(low) || !std::isfinite(high) || high < low) return;
        const int scale = Scale(n);
        slider->setRange(Position(low * scale), Position(high * scale));
        const long long steps = I(c, 0);
        if (steps >= 1) {
            const int step = std::max(1, Position((high - low) * scale / static_cast<double>(steps)));
            slider->setSingleStep(step);
            slider->setPageStep(step);
            slider->setTickInterval(step);
        }
    } else if (auto* p = As<QProgressBar>(n)) {
        if (I(c, 1) >= I(c, 0)) p->setRange(static_cast<int>(I(c, 0)), static_cast<int>(I(c, 1)));
    }
}
void MinMaxStep(KivQtNode& n, const Call& c) {
    auto* s = As<QDoubleSpinBox>(n);
    const double low = Significant(R(c, 0)), high = Significant(R(c, 1)), step = Significant(R(c, 2));
    if (!s || !std::isfinite(low) || !std::isfinite(high) || high < low) return;
    s->setRange(low, high);
    if (std::isfinite(step) && step > 0) s->setSingleStep(step);
}

// A printf format of one number: what comes before it is the prefix, what
// follows the suffix, and its precision the decimals.
void Format(KivQtNode& n, const Call& c) {
    auto* s = As<QDoubleSpinBox>(n);
    if (!s || !c.text) return;
    const QString format = QString::fromUtf8(c.text);
    static const QRegularExpression conversion(QStringLiteral("%[-+ #0]*[0-9]*(\\.([0-9]+))?[lhL]*([diufFeEgG])"));
    const QRegularExpressionMatch match = conversion.match(format);
    auto literal = [](QString text) { return text.replace(QLatin1String("%%"), QLatin1String("%")); };
    // Each change rewrites the spinner's field: only what differs is set.
    auto prefix = [s](const QString& text) {
        if (s->prefix() != text) s->setPrefix(text);
    };
    if (!match.hasMatch()) {
        prefix(literal(format));
        return;
    }
    prefix(literal(format.left(match.capturedStart())));
    if (const QString suffix = literal(format.mid(match.capturedEnd())); s->suffix() != suffix) s->setSuffix(suffix);
    // Without a precision a fixed or exponent conversion has six decimals, as printf's.
    int decimals = s->decimals();
    if (match.capturedLength(2) > 0) decimals = std::min(match.captured(2).toInt(), 15);
    else if (QStringLiteral("fFeE").contains(match.captured(3))) decimals = 6;
    if (s->decimals() != decimals) s->setDecimals(decimals);
}

// A slider shows tenths, hundredths, ...: its integer range is scaled.
void DecimalPoint(KivQtNode& n, const Call& c) {
    auto* s = As<QSlider>(n);
    if (!s) return;
    const int digits = Bounded(I(c, 0), 4);
    const int scale = static_cast<int>(std::pow(10, digits));
    const double by = static_cast<double>(scale) / Scale(n);
    n.object->setProperty("kivdbScale", scale);
    s->setRange(Position(s->minimum() * by), Position(s->maximum() * by));
    s->setSingleStep(std::max(1, Position(s->singleStep() * by)));
    s->setPageStep(std::max(1, Position(s->pageStep() * by)));
    s->setTickInterval(std::max(1, Position(s->tickInterval() * by)));
}

void ScrollRange(KivQtNode& n, const Call& c) {
    if (auto* s = As<QScrollBar>(n); s && I(c, 1) >= I(c, 0))
        s->setRange(static_cast<int>(I(c, 0)), static_cast<int>(I(c, 1)));
}
void ScrollBox(KivQtNode& n, const Call& c) {
    if (auto* s = As<QScrollBar>(n)) s->setPageStep(std::max(Bounded(I(c, 0), 1 << 30), 1));
}
// Qt's progress bar has no step: it is kept for the application.
void Step(KivQtNode& n, const Call& c) { n.object->setProperty("kivdbStep", static_cast<qlonglong>(I(c, 0))); }

using Effect = void (*)(KivQtNode&, const Call&);
// Indexed by KivDlgSetter.
const Effect kEffects[] = {
    Grid,           Rect,           Sensitivity,    RowResizable, ColumnResizable, State,       TextHeight,
    TextWidth,      Magnitude,      Unit,           Precision,    Default,         Text,        Page,
    MaxCharacters,  VisibleColumns, VisibleLines,   ColumnTitles, ColumnVisibility, ColumnWidth, Range,
    MinMaxStep,     Format,         DecimalPoint,   ScrollRange,  ScrollBox,       Step,
};
static_assert(std::size(kEffects) == static_cast<std::size_t>(KivDlgSetter::Step) + 1);

}  // namespace

void KivQtApplySetter(KivQtNode& node, const KivDlgSetterCall& call) {
    const auto at = static_cast<std::size_t>(call.setter);
    if (node.object && at < std::size(kEffects)) kEffects[at](node, call);
}
