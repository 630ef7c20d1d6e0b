// Kind codes: the toolkit class each description node stands for, with its
// names, its group and whether it is placed in its parent's grid.
#pragma once

#include <string_view>

#include "host/strings.h"

enum class KivKindGroup { Window, Container, Bar, Menu, Control, PassiveControl, MenuItem };

// Who makes a kind's widget: the toolkit class of the kind, or the custom
// code of the node (an application class, declared as KivDialog); a
// parameter editor's declaration also carries guard lines.
enum class KivKindMaker { Toolkit, CustomCode, ParameterEditor };

struct KivKindInfo {
    int code;
    const char* class_name;
    const char* icon_name;
    KivKindGroup group;
    // Counted among its parent's layout children and kept ahead of the
    // others (all but tool, status, bar and contextual menus).
    bool layout_child;
    bool own_grid;           // lays its children out on a grid of its own, styled KivDlgGridLayout
    bool sized_by_children;  // a load sizes its grid from its children's placements
    // Takes a cell of its parent's grid: its placement is built and saved,
    // so it counts when a load sizes the parent's grid.
    bool placed_on_grid;
    KivKindMaker maker;
};

// Every kind code by its class name (KivDlgLitteralEditor: kKivKindLiteralEditor).
inline constexpr int kKivKindDocument = 1, kKivKindDialog = 2, kKivKindNotify = 3, kKivKindFile = 4;
inline constexpr int kKivKindContainer = 11, kKivKindSplitter = 12, kKivKindTabContainer = 13, kKivKindTabPage = 14;
inline constexpr int kKivKindFrame = 15, kKivKindIconBox = 16, kKivKindBlackBox = 19;
inline constexpr int kKivKindToolBar = 21, kKivKindStatusBar = 22;
inline constexpr int kKivKindBarMenu = 31, kKivKindSubMenu = 32, kKivKindContextualMenu = 33;
inline constexpr int kKivKindPushButton = 101, kKivKindRadioButton = 102, kKivKindCheckButton = 103;
inline constexpr int kKivKindSelectorList = 104, kKivKindMultiList = 105, kKivKindCombo = 106, kKivKindEditor = 107;
inline constexpr int kKivKindSpinner = 108, kKivKindSlider = 109, kKivKindScrollBar = 110;
inline constexpr int kKivKindCustomComponent = 111, kKivKindLiteralEditor = 112;
inline constexpr int kKivKindSeparator = 121, kKivKindLabel = 122, kKivKindProgress = 123;
inline constexpr int kKivKindPushItem = 131, kKivKindRadioItem = 132, kKivKindCheckItem = 133;
inline constexpr int kKivKindSeparatorItem = 134;

// The facts of a kind code, or null for a code that names no kind (0 included).
const KivKindInfo* FindKind(int code);
// The class name of a kind code, its length known; "Unknown" for a code
// that names no kind.
std::string_view KindClassName(int code);
// The facts of a code that names no kind: no class, no grid, no place on
// one, made by the toolkit.
const KivKindInfo& KindOrNone(int code);
// Every kind, in code order, and their number.
const KivKindInfo* AllKinds();
int KindCount();

// True for the kinds kept behind the layout children (21, 22, 31, 33).
bool IsNonLayoutKind(int code);
// Whether a node of `kind` that holds `layout_children` children in its
// layout takes a child of `child_kind` (1) or not (0).
int CanKindHaveSuchAChild(int kind, int layout_children, int child_kind);

KivString GetDLGString(int code);  // class name, or "Unknown"
KivString GetDLGIcon(int code);    // icon name, or "Unknown"
int IsDLGComponent(int code);      // code above 100
int IsDLGContainer(int code);      // code below 100 other than 0
