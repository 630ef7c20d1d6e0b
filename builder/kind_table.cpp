// Kind code -> widget class, what it is made on, its style flags, and the
// settings it takes from its node.
#include "builder/kind_table_private.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <type_traits>

#include "builder/widget_settings_private.h"
#include "host/application.h"
#include "host/widgets.h"
#include "model/component_node.h"
#include "model/container_node.h"

namespace {

enum class On {
    Parent,               // a parent is required
    ParentOrApplication,  // the running application stands in for a null parent
    Application,          // always the running application
    TabContainer,         // the parent, which must be a tab container
};

enum class Flags {
    Node,          // the node's style flags unchanged
    NodeWithGrid,  // the node's flags with KivDlgGridLayout (0x1) added
    Zero,
    Grid,  // KivDlgGridLayout alone
};

template <Flags flags>
std::uint64_t StyleFlags(const KivDBDialog& node) {
    if constexpr (flags == Flags::Node) return node.GetStyle();
    if constexpr (flags == Flags::NodeWithGrid) return node.GetStyle() | KivDlgGridLayout;
    if constexpr (flags == Flags::Zero) return 0;
    if constexpr (flags == Flags::Grid) return KivDlgGridLayout;
}

// The widget belongs to the parent or to the application from here on.
template <typename Widget, On on>
Widget* Make(KivDialog* parent, const KivString& name, std::uint64_t style) {
    if constexpr (on == On::Application) {
        return new Widget(KivApplication::MainApplication(), name, style);
    } else if constexpr (on == On::ParentOrApplication) {
        return parent ? new Widget(parent, name, style) : new Widget(KivApplication::MainApplication(), name, style);
    } else if constexpr (on == On::TabContainer) {
        auto* tabs = dynamic_cast<KivDlgTabContainer*>(parent);
        return tabs ? new Widget(tabs, name, style) : nullptr;
    } else {
        return parent ? new Widget(parent, name, style) : nullptr;
    }
}

// The node class a settings function reads.
template <typename F>
struct SettingsOf;
template <typename Node, typename Widget>
struct SettingsOf<void (*)(Node*, Widget*)> {
    using NodeClass = Node;
};
template <>
struct SettingsOf<std::nullptr_t> {
    using NodeClass = KivDBDialog;
};

template <auto settings>
constexpr bool kHasSettings = !std::is_same_v<decltype(settings), std::nullptr_t>;

// The constructor's first argument of a widget made on nothing.
template <On on>
auto Nothing() {
    if constexpr (on == On::Application || on == On::ParentOrApplication)
        return static_cast<KivInteractiveApplication*>(nullptr);
    else if constexpr (on == On::TabContainer)
        return static_cast<KivDlgTabContainer*>(nullptr);
    else
        return static_cast<KivDialog*>(nullptr);
}

template <typename Widget, On on, Flags flags>
KivDialog* MakeDetached(const KivDBDialog& node) {
    return new Widget(Nothing<on>(), node.GetName(), StyleFlags<flags>(node));
}

template <typename Widget, On on, Flags flags, auto settings>
KivDialog* Build(KivDBDialog* node, KivDialog* parent) {
    using Node = typename SettingsOf<decltype(settings)>::NodeClass;
    auto* typed = dynamic_cast<Node*>(node);
    if (!typed) return nullptr;
    Widget* widget = Make<Widget, on>(parent, node->GetName(), StyleFlags<flags>(*node));
    if constexpr (kHasSettings<settings>) {
        if (widget) settings(typed, widget);
    }
    return widget;
}

template <typename Widget, auto settings>
int Apply(KivDBDialog* node, KivDialog* widget) {
    using Node = typename SettingsOf<decltype(settings)>::NodeClass;
    auto* typed_node = dynamic_cast<Node*>(node);
    auto* typed_widget = dynamic_cast<Widget*>(widget);
    if (!typed_node || !typed_widget) return 0;
    settings(typed_node, typed_widget);
    return 1;
}

template <int code, typename Widget, On on, Flags flags, auto settings = nullptr>
constexpr KivDBWidgetKind Kind() {
    if constexpr (kHasSettings<settings>)
        return {code, &Widget::MetaObject, &Build<Widget, on, flags, settings>, &Apply<Widget, settings>,
                &StyleFlags<flags>, &MakeDetached<Widget, on, flags>};
    else
        return {code, &Widget::MetaObject, &Build<Widget, on, flags, settings>, nullptr, &StyleFlags<flags>,
                &MakeDetached<Widget, on, flags>};
}

using enum On;
using enum Flags;

const KivDBWidgetKind kWidgetKinds[] = {
    // code, class, made on, style flags, settings
    Kind<1, KivDlgDocument, Application, NodeWithGrid, SetDocumentAttributes>(),
    Kind<2, KivDlgDialog, ParentOrApplication, NodeWithGrid, SetDialogAttributes>(),
    Kind<3, KivDlgNotify, ParentOrApplication, Node, SetNotifyAttributes>(),
    Kind<4, KivDlgFile, ParentOrApplication, Node, SetFileAttributesW>(),
    Kind<11, KivDlgContainer, Parent, Zero, SetContainerAttributes>(),
    Kind<12, KivDlgSplitter, Parent, Node, SetSplitterAttributes>(),
    Kind<13, KivDlgTabContainer, Parent, Zero, SetTabContainerAttributes>(),
    Kind<14, KivDlgTabPage, TabContainer, Grid, SetTabPageAttributes>(),
    Kind<15, KivDlgFrame, Parent, NodeWithGrid, SetFrameAttributes>(),
    Kind<16, KivDlgIconBox, Parent, Node, SetIconBoxAttributes>(),
    Kind<19, KivDlgBlackBox, Parent, Zero, SetBlackBoxAttributes>(),
    Kind<21, KivDlgToolBar, Parent, Node>(),
    Kind<22, KivDlgStatusBar, Parent, Zero>(),
    Kind<31, KivDlgBarMenu, Parent, Zero>(),
    Kind<32, KivDlgSubMenu, Parent, Node>(),
    Kind<33, KivDlgContextualMenu, Parent, Node>(),
    Kind<101, KivDlgPushButton, Parent, Node, SetPushButtonAttributes>(),
    Kind<102, KivDlgRadioButton, Parent, Node, SetRadioButtonAttributes>(),
    Kind<103, KivDlgCheckButton, Parent, Node, SetCheckButtonAttributes>(),
    Kind<104, KivDlgSelectorList, Parent, Node, SetSelectorListAttributes>(),
    Kind<105, KivDlgMultiList, Parent, Node, SetMultiListAttributes>(),
    Kind<106, KivDlgCombo, Parent, Node, SetComboAttributes>(),
    Kind<107, KivDlgEditor, Parent, Node, SetEditorAttributes>(),
    Kind<108, KivDlgSpinner, Parent, Node, SetSpinnerAttributes>(),
    Kind<109, KivDlgSlider, Parent, Node, SetSliderAttributes>(),
    Kind<110, KivDlgScrollBar, Parent, Node, SetScrollBarAttributes>(),
    Kind<121, KivDlgSeparator, Parent, Node, SetSeparatorAttributes>(),
    Kind<122, KivDlgLabel, Parent, Node, SetLabelAttributes>(),
    Kind<123, KivDlgProgress, Parent, Zero, SetProgressAttributes>(),
    Kind<131, KivDlgPushItem, Parent, Zero>(),
    Kind<132, KivDlgRadioItem, Parent, Zero, SetRadioItemAttributes>(),
    Kind<133, KivDlgCheckItem, Parent, Zero, SetCheckItemAttributes>(),
    Kind<134, KivDlgSeparatorItem, Parent, Zero>(),
};

}  // namespace

const KivDBWidgetKind* FindWidgetKind(int code) {
    auto it = std::lower_bound(std::begin(kWidgetKinds), std::end(kWidgetKinds), code,
                               [](const KivDBWidgetKind& row, int c) { return row.code < c; });
    return it != std::end(kWidgetKinds) && it->code == code ? &*it : nullptr;
}

const KivDBWidgetKind* AllWidgetKinds(int& count) {
    count = static_cast<int>(std::size(kWidgetKinds));
    return kWidgetKinds;
}
