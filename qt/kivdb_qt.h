// kivdb::qt: the dialog toolkit's widgets as real Qt 6 widgets.
//
// The builder and the generated creation code make the toolkit's widgets
// (host/widgets.h) as always; a KivQtToolkit given to the top window makes
// each of them, as it is made, a real Qt object too, and gives every setter
// its real effect there. One visible step chooses Qt:
//
//     QApplication app(argc, argv);
//     KivQtToolkit qt;                          // owns the Qt widgets it makes
//     SettingsDialog dialog(...);               // a KivDlgDialog, as before
//     qt.Attach(&dialog, "Settings");           // the step: this window is real
//     builder.Build(&dialog);                   // or the generated Build()
//     qt.Widget(&dialog)->show();
//
// Windows made on an application instead of under a parent become real when
// the application has the toolkit: qt.AttachApplication(app) (the running
// application when none is given).
//
// What the Qt side holds:
// - Classes: one table, qt/qt_kinds.cpp, gives each kind its Qt class and how
//   it is configured (KivQtClassOf answers it for a kind code).
// - Names: every Qt object is named after its node (objectName) and carries
//   the kind code as the dynamic property "kivdbKind".
// - Texts and icons come from the window's catalogs (<catalog>.KivMsg and
//   .KivRsc along the catalog path) under each node's key: the dotted path of
//   the names below the top window, then the reader's key words for the kind.
//   Title (with Mnemonic as its "&" letter), Accelerator as a shortcut,
//   ShortHelp as tool tip, Help as status tip, LongHelp as "what's this"
//   (each standing in for a missing other), the title and help texts as the
//   accessible name and description (set where Qt's own, the shown title
//   and the tool tip, differ), Icon as a theme icon, or a visible
//   placeholder (and a warning) when the theme has none.
// - Layouts are made lazily: a widget's grid placement is kept until its
//   container is settled, which Widget(), Object() and Settle() do for every
//   container that got children since; Qt lays the window out when shown.
//
// Refusals: a widget Qt cannot hold where the description puts it (a tab page
// outside a tab container, a menu item outside a menu, a bar outside a
// window, a grid cell outside 0..511 or a span below 1, a widget nested more
// than 100 levels deep, where Qt's recursive layout and painting could
// exhaust the stack) gets a warning and no Qt object (a refused cell: a
// hidden one), nor do its descendants; the rest of the window is built.
//
// Lifetime: the toolkit must outlive the Qt objects' use; destroying a
// toolkit widget destroys its Qt object, and destroying the toolkit destroys
// every Qt object it made and detaches itself from the widgets still alive.
// Use it on the thread of the QApplication, which must exist before the first
// widget is made.
#pragma once

#include <QString>

#include <memory>
#include <string>
#include <vector>

#include "host/widget_backend.h"

class KivApplication;
class KivDialog;
class QObject;
class QWidget;

// One thing Qt was asked for and could not do, by the widget's node name.
struct KivQtWarning {
    std::string name;
    std::string message;
    // "NAME: MESSAGE".
    std::string Text() const { return name + ": " + message; }
};

class KivQtToolkit final : public KivDlgBackend {
public:
    // Catalogs are looked for along `catalog_path` (";"-separated), or
    // KivMsgCatalogPath when it is null.
    explicit KivQtToolkit(const char* catalog_path = nullptr);
    ~KivQtToolkit() override;
    KivQtToolkit(const KivQtToolkit&) = delete;
    KivQtToolkit& operator=(const KivQtToolkit&) = delete;

    // Makes the window real, and every widget made below it from now on; its
    // texts come from the catalogs named `catalog` (the window's own name
    // when null). Call it before the window's children are built.
    void Attach(KivDialog* window, const char* catalog = nullptr);
    // Windows made on the application from now on are real (null: the
    // running application); null detaches. Their catalogs are named after
    // the windows.
    void AttachApplication(KivApplication* application = nullptr);
    void DetachApplication(KivApplication* application = nullptr);

    // The Qt object of a widget: a QWidget, or a QAction for a menu item;
    // null for a widget this toolkit holds nothing for. Settles first.
    QObject* Object(const KivDialog* widget);
    // The QWidget of a widget (null for menu items and refused widgets).
    QWidget* Widget(const KivDialog* widget);
    // Makes the grid layouts of every container that got children since
    // the last settle.
    void Settle();

    // What Qt could not do, in the order it was met. Each is also printed
    // through qWarning, once a message.
    const std::vector<KivQtWarning>& Warnings() const;

    // KivDlgBackend.
    void Created(KivDialog& widget) override;
    void Called(KivDialog& widget, const KivDlgSetterCall& call) override;
    void Destroyed(KivDialog& widget) override;

    struct State;

private:
    std::unique_ptr<State> state_;
};

// The Qt class a kind code becomes ("QPushButton"), or null for a kind the
// toolkit does not make (custom components, parameter editors, unknown).
const char* KivQtClassOf(int kind);

// The Qt tree below (and with) a top Qt widget, one object a line in
// pre-order, indented by two blanks a level: the Qt class, the object name,
// then its values (geometry, texts, states, ranges, placement in the
// parent's grid, ...) as name=value. Only the objects a KivQtToolkit made
// are listed. Two builds of one description give equal texts when they
// made the same window.
std::string KivQtDescribeTree(const QWidget* top);
