// Inside kivdb::qt: what the toolkit keeps for each widget, and the tables
// that say what each kind becomes (qt_kinds.cpp), what each setter does
// (qt_setters.cpp) and which texts it shows (qt_texts.cpp).
#pragma once

#include <QIcon>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/catalogs.h"
#include "qt/kivdb_qt.h"

class KivDialog;
class QActionGroup;
class QObject;
class QWidget;

// An icon by its name: the theme's, or a placeholder where the theme has none.
struct KivQtIcon {
    QIcon icon;
    bool missing = false;
};

// The catalogs of one top window, loaded when a widget first asks.
struct KivQtCatalogs {
    std::string name;
    const char* path = nullptr;  // the toolkit's; null for KivMsgCatalogPath
    int messages_state = 0;      // 0 not yet tried, 1 loaded, -1 absent
    int resources_state = 0;
    KivMsgCatalog messages;
    KivRscCatalog resources;
    std::unordered_map<std::string, KivQtIcon> icons;
    std::string key;  // the key looked up last
};

// Where a widget's children go, by its kind.
enum class KivQtChildren {
    None,       // no children of its own
    Grid,       // a grid layout on its content, made when settled
    Splitter,   // QSplitter panes, each child in a pane of its own
    Tabs,       // QTabWidget pages
    ToolBar,    // QToolBar widgets
    StatusBar,  // QStatusBar widgets
    Menu,       // QMenuBar or QMenu: sub-menus and actions
};

struct KivQtKind;

// A cell of a grid, as the description gives it.
struct KivQtPlacement {
    bool placed = false;
    int row = 0, column = 0, row_span = 1, column_span = 1;
    unsigned justification = 0;
};

struct KivQtNode {
    KivDialog* widget = nullptr;
    const KivDialog* parent = nullptr;  // the widget's parent when it has a node
    const KivQtKind* kind = nullptr;    // null for the application's own classes
    int code = 0;
    int depth = 0;                      // 0 for a top window
    bool realized = false;
    bool refused = false;               // no Qt object, nor for its descendants
    QPointer<QObject> object;
    QPointer<QWidget> content;          // where its children's widgets go
    std::shared_ptr<KivQtCatalogs> catalogs;  // of its top window
    std::string key_prefix;                   // "Pages.General."; "" for a top window
    KivQtPlacement placement;
    std::vector<int> stretch_rows, stretch_columns;
    int selected_page = -1;
    bool has_selected_page = false;
    std::vector<const KivDialog*> children;   // in the order they were made
    bool unsettled = false;                    // in the toolkit's list of containers to settle
    bool laid_out = false;                     // in its parent's grid layout
    QPointer<QActionGroup> radio_group;
    QString title;                             // with its "&" mnemonic
};

// What a kind's maker gets and gives.
struct KivQtMaking {
    KivQtNode& node;
    KivQtNode* parent;          // null for a top window
    QWidget* parent_widget;     // the parent's content, or null
    QObject* parent_object;     // the parent's Qt object, or null
    QObject* made = nullptr;
    QWidget* content = nullptr;  // defaults to `made` when it is a widget
    bool no_content = false;     // its children are not widgets of it
    std::string refusal;         // why nothing was made
};

struct KivQtKind {
    int code;
    const char* qt_class;
    KivQtChildren children;
    // Makes the object under its parent (or refuses, with a reason).
    void (*make)(KivQtMaking& making);
    // The Qt property that shows the node's title ("text", "title",
    // "windowTitle"), or null.
    const char* title_property;
    // The Qt property that shows its icon, or null.
    const char* icon_property;
    // The style bit that hides its title (a frame's), or 0.
    std::uint64_t untitled_style = 0;
    // A grid that names no resizable lines shares its room out among all
    // of them (else only its resizable lines grow).
    bool grows_in_every_line = false;
};

const KivQtKind* KivQtFindKind(int code);
// A plain widget where a child of the parent goes: the place of the
// application's own component.
void KivQtMakePlace(KivQtMaking& making);

// Applies a setter's real effect to a realized node.
void KivQtApplySetter(KivQtNode& node, const KivDlgSetterCall& call);

// Applies the node's catalog texts and icons to its fresh object; icon names
// the theme lacks are added to `missing_icons`.
void KivQtApplyTexts(KivQtNode& node, std::vector<std::string>& missing_icons);
// The catalog text of a key word for the node, or an empty string.
QString KivQtCatalogText(KivQtNode& node, const char* word);
// The node's title with its mnemonic marked by "&" (a literal "&" doubled).
QString KivQtTitle(KivQtNode& node);

// The grid layout of a container, with its stretches, from its children's
// placements; children refused a cell are reported by name.
void KivQtSettleGrid(KivQtNode& container, const std::vector<KivQtNode*>& children,
                     std::vector<KivQtWarning>& warnings);

// Puts each child of a splitter into its pane, where the justification
// holds it as it would in a cell of a grid; the first pane or else the last
// takes the room, as the splitter's style says.
void KivQtSettlePanes(KivQtNode& splitter, const std::vector<KivQtNode*>& children);

// The size a widget prefers, where its description gives one (a list's
// lines, a container's WIDTH and HEIGHT) in place of Qt's own hint; 0 keeps
// Qt's in that direction. Only for the kinds made to prefer one (lists,
// containers); the others keep Qt's.
void KivQtPreferSize(QWidget* widget, int width, int height);

// Qt alignment flags of justification bits (0: the widget fills its cell).
int KivQtAlignment(unsigned justification);
