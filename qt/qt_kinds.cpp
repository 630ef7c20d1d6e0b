// Kind code -> Qt class, where its children go, how it is made and
// configured from its style flags, and which properties show its texts.
#include <QAction>
#include <QActionGroup>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRegularExpressionValidator>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

#include "host/toolkit_styles.h"
#include "host/widgets.h"
#include "model/kinds.h"
#include "qt/qt_private.h"

namespace {

using C = KivQtChildren;

std::uint64_t Style(const KivQtMaking& m) { return m.node.widget->GetStyle(); }
bool Has(const KivQtMaking& m, std::uint64_t bit) { return (Style(m) & bit) != 0; }

// A Qt value a style bit chooses.
template <typename V>
struct ByStyle {
    std::uint64_t bit;
    V value;
};
// The value of the last bit of the table that the style has, else `otherwise`.
template <typename V, std::size_t N>
V Chosen(const KivQtMaking& m, const ByStyle<V> (&table)[N], V otherwise) {
    for (const ByStyle<V>& row : table)
        if (Has(m, row.bit)) otherwise = row.value;
    return otherwise;
}

// A widget that prefers the size its description gives (KivQtPreferSize)
// to Qt's own hint: a list as high as its lines, not Qt's default box; a
// container as its WIDTH and HEIGHT say, and as small as its children allow.
// It stays its Qt class to every query (it adds no meta-object).
template <typename W>
class Preferring : public W {
public:
    using W::W;
    QSize sizeHint() const override {
        QSize hint = W::sizeHint();
        const QVariant given = this->property("kivdbHint");
        if (!given.isValid()) return hint;
        const QSize size = given.toSize();
        if (size.width() > 0) hint.setWidth(std::max(size.width(), this->minimumSizeHint().width()));
        if (size.height() > 0) hint.setHeight(std::max(size.height(), this->minimumSizeHint().height()));
        return hint;
    }
};

// A widget that takes a place among its parent's children: it is made in the
// parent's content, and the parent's kind says how it is added there.
template <typename W>
W* Child(KivQtMaking& m) {
    if (!m.parent) {  // described alone: a window of its own
        auto* w = new W();
        m.made = w;
        return w;
    }
    if (!m.parent_widget) {
        m.refusal = "has no widget to be made in";
        return nullptr;
    }
    if (auto* splitter = qobject_cast<QSplitter*>(m.parent_object)) {
        // A pane of its own, in which the widget keeps its justification
        // (laid out when the splitter is settled).
        auto* pane = new QWidget(splitter);
        pane->setObjectName(QStringLiteral("kivdb_pane"));
        splitter->addWidget(pane);
        auto* w = new W(pane);
        m.made = w;
        return w;
    }
    auto* w = new W(m.parent_widget);
    if (auto* bar = qobject_cast<QToolBar*>(m.parent_object)) bar->addWidget(w);
    // The first field of a status bar takes the room the others leave.
    else if (auto* status = qobject_cast<QStatusBar*>(m.parent_object))
        status->addWidget(w, m.parent->children.front() == m.node.widget ? 1 : 0);
    m.made = w;
    return w;
}

// A window: with a parent widget it is a window of its own above it.
template <typename W>
W* Window(KivQtMaking& m) {
    auto* w = new W(m.parent_widget);
    m.made = w;
    return w;
}

// Windows.
void MakeDocument(KivQtMaking& m) {
    auto* window = Window<QMainWindow>(m);
    auto* central = new QWidget(window);
    central->setObjectName(QStringLiteral("kivdb_content"));
    window->setCentralWidget(central);
    m.content = central;
}

// The dialog's buttons from its style flags, each with its catalog title.
struct DialogButton {
    std::uint64_t bits;
    QDialogButtonBox::StandardButton button;
    const char* title_word;
};
const DialogButton kDialogButtons[] = {
    {KivDlgWndOK | KivDlgWndBtnOKCancel | KivDlgWndBtnOKCancelPreview | KivDlgWndBtnOKApplyClose,
     QDialogButtonBox::Ok, "BOK"},
    {KivDlgWndAPPLY | KivDlgWndBtnOKApplyClose, QDialogButtonBox::Apply, "BApply"},
    {KivDlgWndCANCEL | KivDlgWndBtnOKCancel | KivDlgWndBtnOKCancelPreview, QDialogButtonBox::Cancel, "BCancel"},
    {KivDlgWndBtnClose | KivDlgWndBtnOKApplyClose, QDialogButtonBox::Close, "BCancel"},
    {KivDlgWndHELP, QDialogButtonBox::Help, "BHelp"},
};

void MakeDialog(KivQtMaking& m) {
    auto* dialog = Window<QDialog>(m);
    dialog->setModal(Has(m, KivDlgWndModal));
    auto* column = new QVBoxLayout(dialog);
    auto* body = new QWidget(dialog);
    body->setObjectName(QStringLiteral("kivdb_content"));
    column->addWidget(body, 1);
    m.content = body;
    if (Has(m, KivDlgWndNoButton)) return;
    auto* buttons = new QDialogButtonBox(dialog);
    buttons->setObjectName(QStringLiteral("kivdb_buttons"));
    for (const DialogButton& b : kDialogButtons) {
        if (!(Style(m) & b.bits)) continue;
        QPushButton* button = buttons->addButton(b.button);
        QString title = KivQtCatalogText(m.node, b.title_word);
        if (!title.isEmpty()) button->setText(title);
    }
    if (Has(m, KivDlgWndBtnOKCancelPreview)) {
        QString title = KivQtCatalogText(m.node, "BPreview");
        buttons->addButton(title.isEmpty() ? QStringLiteral("Preview") : title, QDialogButtonBox::ActionRole);
    }
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    column->addWidget(buttons);
}

const ByStyle<QMessageBox::Icon> kNotifyIcons[] = {
    {KivDlgNfyInformation, QMessageBox::Information}, {KivDlgNfyWarning, QMessageBox::Warning},
    {KivDlgNfyAction, QMessageBox::Question},         {KivDlgNfyError, QMessageBox::Critical},
};
const ByStyle<QMessageBox::StandardButtons> kNotifyButtons[] = {
    {KivDlgNfyAbortRetryIgnore, QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore},
    {KivDlgNfyOK, QMessageBox::Ok},
    {KivDlgNfyOKCancel, QMessageBox::Ok | QMessageBox::Cancel},
    {KivDlgNfyYesNo, QMessageBox::Yes | QMessageBox::No},
    {KivDlgNfyYesNoCancel, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel},
    {KivDlgNfyRetryCancel, QMessageBox::Retry | QMessageBox::Cancel},
};

void MakeNotify(KivQtMaking& m) {
    auto* box = Window<QMessageBox>(m);
    box->setModal(Has(m, KivDlgWndModal));
    box->setIcon(Chosen(m, kNotifyIcons, QMessageBox::NoIcon));
    box->setStandardButtons(Chosen(m, kNotifyButtons, QMessageBox::StandardButtons(QMessageBox::Ok)));
}

struct FileLabel {
    const char* word;
    QFileDialog::DialogLabel label;
};
const FileLabel kFileLabels[] = {
    {"FilterLabel", QFileDialog::FileType}, {"DirectoriesLabel", QFileDialog::LookIn},
    {"FilesLabel", QFileDialog::FileName},  {"BOK", QFileDialog::Accept},
    {"BCancel", QFileDialog::Reject},
};

void MakeFile(KivQtMaking& m) {
    auto* dialog = Window<QFileDialog>(m);
    // The same window on every desktop, and one the tests can look into.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setModal(Has(m, KivDlgWndModal));
    if (Has(m, KivDlgFolderChooser)) dialog->setFileMode(QFileDialog::Directory);
    else if (Has(m, KivDlgFileMultisel)) dialog->setFileMode(QFileDialog::ExistingFiles);
    if (Has(m, KivDlgFileSave)) dialog->setAcceptMode(QFileDialog::AcceptSave);
    for (const FileLabel& l : kFileLabels) {
        QString text = KivQtCatalogText(m.node, l.word);
        if (!text.isEmpty()) dialog->setLabelText(l.label, text);
    }
    // Children of a file window are not its own Qt widgets.
    m.no_content = true;
}

// Containers.
void MakeContainer(KivQtMaking& m) { Child<Preferring<QWidget>>(m); }

void MakeSplitter(KivQtMaking& m) {
    if (auto* s = Child<QSplitter>(m)) s->setOrientation(Has(m, KivDlgCtrVertical) ? Qt::Vertical : Qt::Horizontal);
}

void MakeTabContainer(KivQtMaking& m) { Child<QTabWidget>(m); }

void MakeTabPage(KivQtMaking& m) {
    auto* tabs = qobject_cast<QTabWidget*>(m.parent_object);
    if (!tabs) {
        m.refusal = "a tab page outside a tab container is left out";
        return;
    }
    auto* page = new QWidget(tabs);
    tabs->addTab(page, KivQtTitle(m.node));
    m.made = page;
}

void MakeFrame(KivQtMaking& m) {
    if (auto* box = Child<QGroupBox>(m)) box->setFlat(Has(m, KivDlgFraNoFrame));
}

// The application's own box: room for it even before it is filled.
constexpr int kBlackBoxWidth = 120, kBlackBoxHeight = 80;
void MakeBlackBox(KivQtMaking& m) {
    if (auto* frame = Child<QFrame>(m)) {
        frame->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        frame->setMinimumSize(kBlackBoxWidth, kBlackBoxHeight);
    }
}

// A bar or menu described alone is a window of its own (a pop-up for a menu).
template <typename W>
bool Alone(KivQtMaking& m) {
    if (m.parent) return false;
    m.made = new W();
    return true;
}

// Bars belong to a main window, or stand above and below a dialog's body.
QMainWindow* MainWindowOf(const KivQtMaking& m) { return qobject_cast<QMainWindow*>(m.parent_object); }
QBoxLayout* DialogColumnOf(const KivQtMaking& m) {
    auto* dialog = qobject_cast<QDialog*>(m.parent_object);
    return dialog && !qobject_cast<QMessageBox*>(dialog) && !qobject_cast<QFileDialog*>(dialog)
               ? qobject_cast<QBoxLayout*>(dialog->layout())
               : nullptr;
}

const ByStyle<Qt::ToolBarArea> kDocks[] = {
    {KivDlgTlbDockOnTop, Qt::TopToolBarArea},     {KivDlgTlbDockOnBottom, Qt::BottomToolBarArea},
    {KivDlgTlbDockOnLeft, Qt::LeftToolBarArea},   {KivDlgTlbDockOnRight, Qt::RightToolBarArea},
};

// A bar of a main window where the window keeps it, else above or below a
// dialog's body; refused anywhere else.
template <typename Bar>
void WindowBar(KivQtMaking& m, void (*into_window)(const KivQtMaking&, QMainWindow*, Bar*),
               void (*into_dialog)(QBoxLayout*, Bar*), const char* refusal) {
    if (Alone<Bar>(m)) return;
    QMainWindow* window = MainWindowOf(m);
    QBoxLayout* column = window ? nullptr : DialogColumnOf(m);
    if (!window && !column) {
        m.refusal = refusal;
        return;
    }
    auto* bar = new Bar(static_cast<QWidget*>(m.parent_object));
    if (window) into_window(m, window, bar);
    else into_dialog(column, bar);
    m.made = bar;
}

void MakeToolBar(KivQtMaking& m) {
    WindowBar<QToolBar>(
        m,
        [](const KivQtMaking& made, QMainWindow* window, QToolBar* bar) {
            window->addToolBar(Chosen(made, kDocks, Qt::TopToolBarArea), bar);
            bar->setMovable(!Has(made, KivDlgTlbUnDock));
        },
        [](QBoxLayout* column, QToolBar* bar) { column->insertWidget(0, bar); }, "a tool bar outside a window is left out");
}

void MakeStatusBar(KivQtMaking& m) {
    WindowBar<QStatusBar>(
        m, [](const KivQtMaking&, QMainWindow* window, QStatusBar* bar) { window->setStatusBar(bar); },
        [](QBoxLayout* column, QStatusBar* bar) { column->addWidget(bar); }, "a status bar outside a window is left out");
}

void MakeBarMenu(KivQtMaking& m) {
    WindowBar<QMenuBar>(
        m, [](const KivQtMaking&, QMainWindow* window, QMenuBar* bar) { window->setMenuBar(bar); },
        [](QBoxLayout* column, QMenuBar* bar) { column->setMenuBar(bar); }, "a bar menu outside a window is left out");
}

void MakeSubMenu(KivQtMaking& m) {
    if (Alone<QMenu>(m)) return;
    auto* bar = qobject_cast<QMenuBar*>(m.parent_object);
    auto* menu = qobject_cast<QMenu*>(m.parent_object);
    if (!bar && !menu) {
        m.refusal = "a sub-menu outside a menu is left out";
        return;
    }
    auto* sub = new QMenu(static_cast<QWidget*>(m.parent_object));
    if (bar) bar->addMenu(sub);
    else menu->addMenu(sub);
    m.made = sub;
}

void MakeContextualMenu(KivQtMaking& m) {
    if (Alone<QMenu>(m)) return;
    auto* owner = qobject_cast<QWidget*>(m.parent_object);
    if (!owner || qobject_cast<QMenu*>(owner) || qobject_cast<QMenuBar*>(owner)) {
        m.refusal = "a contextual menu needs a widget to belong to, and is left out";
        return;
    }
    auto* menu = new QMenu(owner);
    // The menu opens where its owner is clicked for one.
    owner->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(owner, &QWidget::customContextMenuRequested, menu,
                     [owner, menu](const QPoint& at) { menu->popup(owner->mapToGlobal(at)); });
    m.made = menu;
}

// Controls.
void MakePushButton(KivQtMaking& m) {
    if (auto* b = Child<QPushButton>(m)) {
        b->setAutoRepeat(Has(m, KivDlgPusRepetitive));
        b->setFlat(Has(m, KivDlgPusNoShadow));
        b->setAutoDefault(false);
    }
}

template <typename Button>
void MakeTwoStateButton(KivQtMaking& m) {
    // The text before the box instead of after it.
    if (auto* b = Child<Button>(m); b && Has(m, KivDlgLabLeftTEXT)) b->setLayoutDirection(Qt::RightToLeft);
}

void MakeSelectorList(KivQtMaking& m) {
    if (auto* l = Child<Preferring<QListWidget>>(m))
        l->setSelectionMode(Has(m, KivDlgLstMultisel) ? QAbstractItemView::ExtendedSelection
                                                      : QAbstractItemView::SingleSelection);
}

void MakeMultiList(KivQtMaking& m) {
    if (auto* t = Child<Preferring<QTreeWidget>>(m)) {
        t->setRootIsDecorated(false);
        t->setColumnCount(1);
        t->setHeaderLabels({QString()});
        t->setSelectionMode(Has(m, KivDlgLstMultisel) ? QAbstractItemView::ExtendedSelection
                                                      : QAbstractItemView::SingleSelection);
    }
}

void MakeCombo(KivQtMaking& m) {
    if (auto* c = Child<QComboBox>(m)) c->setEditable(Has(m, KivDlgCmbEntry));
}

void MakeEditor(KivQtMaking& m) {
    if (Has(m, KivDlgEdtMultiline)) {
        if (auto* e = Child<QPlainTextEdit>(m)) {
            e->setReadOnly(Has(m, KivDlgEdtReadOnly));
            if (Has(m, KivDlgEdtNoScrollBar)) e->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            e->setLineWrapMode(Has(m, KivDlgEdtWrap) ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
        }
        return;
    }
    auto* e = Child<QLineEdit>(m);
    if (!e) return;
    e->setReadOnly(Has(m, KivDlgEdtReadOnly));
    if (Has(m, KivDlgEdtPassword)) e->setEchoMode(QLineEdit::Password);
    // What may be typed, as a pattern the line accepts.
    struct Typing {
        std::uint64_t bit;
        const char* pattern;
    };
    static const Typing kTypings[] = {
        {KivDlgEdtInteger, "[-+]?[0-9]*"},
        {KivDlgEdtFloat | KivDlgEdtDouble, "[-+]?[0-9]*[.,]?[0-9]*([eE][-+]?[0-9]*)?"},
        {KivDlgEdtAlphabetical, "[^0-9]*"},
        {KivDlgEdtNumerical, "[0-9]*"},
        {KivDlgEdtAlphanumerical, "[\\w ]*"},
    };
    for (const Typing& t : kTypings)
        if (Has(m, t.bit))
            e->setValidator(new QRegularExpressionValidator(QRegularExpression(QString::fromLatin1(t.pattern)), e));
}

void MakeSpinner(KivQtMaking& m) {
    if (auto* s = Child<QDoubleSpinBox>(m)) {
        // The toolkit's spinner before any range is given: 0 to 10 in steps
        // of 1 (Qt's step, arrows and editing are already the toolkit's; each
        // change rewrites the field), a double one with the toolkit's 5
        // decimals (a precision of 5 is never set).
        s->setDecimals(Has(m, KivDlgSpnDouble) ? 5 : 0);
        s->setMaximum(10);
    }
}

void MakeSlider(KivQtMaking& m) {
    if (auto* s = Child<QSlider>(m)) {
        s->setOrientation(Has(m, KivDlgCtrVertical) ? Qt::Vertical : Qt::Horizontal);
        s->setRange(0, 100);
        s->setSingleStep(10);
        s->setPageStep(10);
        s->setTickPosition(Has(m, KivDlgSldNoValue) ? QSlider::NoTicks : QSlider::TicksBelow);
        s->setTickInterval(10);
    }
}

void MakeScrollBar(KivQtMaking& m) {
    if (auto* s = Child<QScrollBar>(m)) {
        s->setOrientation(Has(m, KivDlgCtrVertical) ? Qt::Vertical : Qt::Horizontal);
        s->setRange(0, 100);
        s->setPageStep(10);
    }
}

void MakeSeparator(KivQtMaking& m) {
    if (auto* f = Child<QFrame>(m)) {
        f->setFrameShape(Has(m, KivDlgCtrVertical) ? QFrame::VLine : QFrame::HLine);
        f->setFrameShadow(QFrame::Sunken);
    }
}

const ByStyle<Qt::Alignment> kLabelAlignments[] = {
    {KivDlgLabLeft, Qt::AlignLeft}, {KivDlgLabCenter, Qt::AlignHCenter}, {KivDlgLabRight, Qt::AlignRight}};

void MakeLabel(KivQtMaking& m) {
    auto* l = Child<QLabel>(m);
    if (!l) return;
    l->setAlignment(Chosen(m, kLabelAlignments, Qt::Alignment(Qt::AlignLeft)) | Qt::AlignVCenter);
    if (Has(m, KivDlgLabFramed)) l->setFrameStyle(QFrame::Box | QFrame::Plain);
}

void MakeProgress(KivQtMaking& m) {
    if (auto* p = Child<QProgressBar>(m)) {
        p->setRange(0, 100);
        p->setValue(0);
    }
}

// Menu items are actions of the menu (or bar) they are in.
QAction* Item(KivQtMaking& m) {
    auto* menu = qobject_cast<QMenu*>(m.parent_object);
    auto* bar = qobject_cast<QMenuBar*>(m.parent_object);
    if (!menu && !bar) {
        m.refusal = "a menu item outside a menu is left out";
        return nullptr;
    }
    auto* action = new QAction(m.parent_object);
    static_cast<QWidget*>(m.parent_object)->addAction(action);
    m.made = action;
    return action;
}

void MakePushItem(KivQtMaking& m) { Item(m); }
void MakeCheckItem(KivQtMaking& m) {
    if (QAction* a = Item(m)) a->setCheckable(true);
}
// The radio items of one menu exclude one another.
void MakeRadioItem(KivQtMaking& m) {
    QAction* a = Item(m);
    if (!a) return;
    a->setCheckable(true);
    if (!m.parent->radio_group) m.parent->radio_group = new QActionGroup(m.parent_object);
    m.parent->radio_group->addAction(a);
}
void MakeSeparatorItem(KivQtMaking& m) {
    if (QAction* a = Item(m)) a->setSeparator(true);
}

const KivQtKind kKinds[] = {
    // code, Qt class, its children, maker, title property, icon property,
    // style without a title, grows in every line
    {kKivKindDocument, "QMainWindow", C::Grid, MakeDocument, "windowTitle", "windowIcon"},
    {kKivKindDialog, "QDialog", C::Grid, MakeDialog, "windowTitle", nullptr},
    {kKivKindNotify, "QMessageBox", C::None, MakeNotify, "windowTitle", nullptr},
    {kKivKindFile, "QFileDialog", C::None, MakeFile, "windowTitle", nullptr},
    {kKivKindContainer, "QWidget", C::Grid, MakeContainer, nullptr, nullptr, 0, true},
    {kKivKindSplitter, "QSplitter", C::Splitter, MakeSplitter, nullptr, nullptr},
    {kKivKindTabContainer, "QTabWidget", C::Tabs, MakeTabContainer, nullptr, nullptr},
    {kKivKindTabPage, "QWidget", C::Grid, MakeTabPage, nullptr, nullptr},
    {kKivKindFrame, "QGroupBox", C::Grid, MakeFrame, "title", nullptr, KivDlgFraNoTitle},
    {kKivKindIconBox, "QWidget", C::Grid, MakeContainer, nullptr, nullptr, 0, true},
    {kKivKindBlackBox, "QFrame", C::Grid, MakeBlackBox, nullptr, nullptr},
    {kKivKindToolBar, "QToolBar", C::ToolBar, MakeToolBar, "windowTitle", nullptr},
    {kKivKindStatusBar, "QStatusBar", C::StatusBar, MakeStatusBar, nullptr, nullptr},
    {kKivKindBarMenu, "QMenuBar", C::Menu, MakeBarMenu, nullptr, nullptr},
    {kKivKindSubMenu, "QMenu", C::Menu, MakeSubMenu, "title", nullptr},
    {kKivKindContextualMenu, "QMenu", C::Menu, MakeContextualMenu, "title", nullptr},
    {kKivKindPushButton, "QPushButton", C::None, MakePushButton, "text", "icon"},
    {kKivKindRadioButton, "QRadioButton", C::None, MakeTwoStateButton<QRadioButton>, "text", "icon"},
    {kKivKindCheckButton, "QCheckBox", C::None, MakeTwoStateButton<QCheckBox>, "text", "icon"},
    {kKivKindSelectorList, "QListWidget", C::None, MakeSelectorList, nullptr, nullptr},
    {kKivKindMultiList, "QTreeWidget", C::None, MakeMultiList, nullptr, nullptr},
    {kKivKindCombo, "QComboBox", C::None, MakeCombo, nullptr, nullptr},
    {kKivKindEditor, "QLineEdit", C::None, MakeEditor, nullptr, nullptr},  // QPlainTextEdit when multi-line
    {kKivKindSpinner, "QDoubleSpinBox", C::None, MakeSpinner, nullptr, nullptr},
    {kKivKindSlider, "QSlider", C::None, MakeSlider, nullptr, nullptr},
    {kKivKindScrollBar, "QScrollBar", C::None, MakeScrollBar, nullptr, nullptr},
    {kKivKindSeparator, "QFrame", C::None, MakeSeparator, nullptr, nullptr},
    {kKivKindLabel, "QLabel", C::None, MakeLabel, "text", nullptr},
    {kKivKindProgress, "QProgressBar", C::None, MakeProgress, nullptr, nullptr},
    {kKivKindPushItem, "QAction", C::None, MakePushItem, "text", "icon"},
    {kKivKindRadioItem, "QAction", C::None, MakeRadioItem, "text", "icon"},
    {kKivKindCheckItem, "QAction", C::None, MakeCheckItem, "text", "icon"},
    {kKivKindSeparatorItem, "QAction", C::None, MakeSeparatorItem, nullptr, nullptr},
};

}  // namespace

void KivQtMakePlace(KivQtMaking& making) { Child<Preferring<QWidget>>(making); }

const KivQtKind* KivQtFindKind(int code) {
    auto it = std::lower_bound(std::begin(kKinds), std::end(kKinds), code,
                               [](const KivQtKind& row, int c) { return row.code < c; });
    return it != std::end(kKinds) && it->code == code ? &*it : nullptr;
}

const char* KivQtClassOf(int kind) {
    const KivQtKind* row = KivQtFindKind(kind);
    return row ? row->qt_class : nullptr;
}

void KivQtPreferSize(QWidget* widget, int width, int height) {
    QSize size = widget->property("kivdbHint").toSize();
    if (width > 0) size.setWidth(width);
    if (height > 0) size.setHeight(height);
    widget->setProperty("kivdbHint", size);
    widget->updateGeometry();
}
