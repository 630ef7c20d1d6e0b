// The widget generator's table of kinds: for each kind code, how its widget
// is made and which settings it takes from its node.
#pragma once

#include <cstdint>

class KivDialog;
class KivDBDialog;
class KivMetaClass;

struct KivDBWidgetKind {
    int code;
    // The widget class of the kind.
    const KivMetaClass* (*widget_class)();
    // Makes the node's widget under the parent and applies the node's
    // settings; null when the node is not of the class its settings are read
    // from, or when there is no parent the class can be made on.
    KivDialog* (*build)(KivDBDialog* node, KivDialog* parent);
    // Applies the node's settings to an existing widget: 0 (nothing applied)
    // when the node or the widget is not of the expected class. Null for the
    // kinds that take no settings.
    int (*apply)(KivDBDialog* node, KivDialog* widget);
    // The style flags the node's widget is made with.
    std::uint64_t (*style)(const KivDBDialog& node);
    // Makes the node's widget with neither parent nor application, so that
    // the caller owns it; no settings are applied.
    KivDialog* (*make_detached)(const KivDBDialog& node);
};

// The row of a kind code, or null for a code without a widget.
const KivDBWidgetKind* FindWidgetKind(int code);
// Every row in code order, and their number.
const KivDBWidgetKind* AllWidgetKinds(int& count);
