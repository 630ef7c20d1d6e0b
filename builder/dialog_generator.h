// The widget generator: builds the dialog toolkit's widgets from a tree of
// description nodes and finds them again by node name.
//
// Each node becomes the widget of its kind under its parent's widget,
// configured from the node (layout, size, state, range, format, unit and
// selection settings; texts, icons and callbacks are not passed on), and is
// registered under its node name before its children are built, so the
// registration runs in pre-order. Trees of any depth are built without
// recursion.
//
// Refusals (null, nothing built for that node or below it):
// - a null node; a kind without a widget; a kind other than the top-level
//   windows (1 to 4) without a parent; a tab page whose parent is not a tab
//   container;
// - a node whose kind reads settings of a node class it is not of: kinds
//   1, 2, 3, 13, 14 and 15 need a KivDBContainer, kinds 102 to 110, 123, 132
//   and 133 a KivDBComponent;
// - in BuildDialogChildren, a parent widget that is not of the class of the
//   node's kind, for the kinds whose settings apply to it.
//
// Names: a name registered twice is found with the widget registered last.
// Widgets belong to the toolkit's hierarchy; the generator never destroys
// one, and keeps its entry also after the toolkit has destroyed it.
//
// Copies share one name table (what either registers, both find); the table
// goes with the last of them.
#pragma once

#include <cstdint>
#include <memory>

#include "host/strings.h"

class KivDialog;
class KivDBDialog;
class KivDBNameTable;

class KivDBDialogGenerator {
public:
    KivDBDialogGenerator();
    KivDBDialogGenerator(const KivDBDialogGenerator& other);
    KivDBDialogGenerator& operator=(const KivDBDialogGenerator& other);
    virtual ~KivDBDialogGenerator();

    // Builds the node's widget under the parent (the running application for
    // a top-level window without parent), registers it and builds the
    // node's subtree under it. Gives the node's widget, or null (see above);
    // a child that gives null is skipped with its subtree, its siblings are
    // still built.
    KivDialog* BuildDialog(KivDBDialog* node, KivDialog* parent);
    // Applies the node's settings to an existing widget, the parent, and
    // builds the node's children under it; the parent is not registered.
    // Gives the parent; null for a null node or parent, or a parent of
    // another class than the node's kind stands for (nothing applied or
    // built). A node of kind 0 gives the parent at once.
    KivDialog* BuildDialogChildren(KivDBDialog* node, KivDialog* parent);
    // The widget registered under the name last, or null.
    KivDialog* GetDialog(const KivString& name) const;

    // The widget a dialog of the node's kind is: made with neither parent
    // nor application (the caller owns it and releases it), with the style
    // flags BuildDialog gives that kind, and no settings applied; ready for
    // BuildDialogChildren. Null for a null node or a kind without widget.
    static KivDialog* MakeDetachedWidget(const KivDBDialog* node);
    // The style flags BuildDialog makes the node's widget with; 0 for a null
    // node or a kind without widget.
    static std::uint64_t GetWidgetStyle(const KivDBDialog* node);

    // The table's capacity, in steps of 50; 0 before the first registration.
    int GetCapacity() const;
    // The number of widgets registered.
    int GetRegisteredCount() const;

private:
    KivDialog* BuildOne(KivDBDialog* node, KivDialog* parent);
    void BuildChildren(KivDBDialog* node, KivDialog* widget);

    std::shared_ptr<KivDBNameTable> names_;
};
