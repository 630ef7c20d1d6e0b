#include "builder/dialog_generator.h"

#include <vector>

#include "builder/kind_table_private.h"
#include "builder/name_table_private.h"
#include "host/widgets.h"
#include "model/dialog_node.h"

KivDBDialogGenerator::KivDBDialogGenerator() : names_(std::make_shared<KivDBNameTable>()) {}
KivDBDialogGenerator::KivDBDialogGenerator(const KivDBDialogGenerator& other) = default;
KivDBDialogGenerator& KivDBDialogGenerator::operator=(const KivDBDialogGenerator& other) = default;
KivDBDialogGenerator::~KivDBDialogGenerator() = default;

int KivDBDialogGenerator::GetCapacity() const { return names_->GetCapacity(); }
int KivDBDialogGenerator::GetRegisteredCount() const { return names_->GetCount(); }

KivDialog* KivDBDialogGenerator::GetDialog(const KivString& name) const { return names_->Find(name); }

KivDialog* KivDBDialogGenerator::MakeDetachedWidget(const KivDBDialog* node) {
    const KivDBWidgetKind* row = node ? FindWidgetKind(node->GetKind()) : nullptr;
    if (!row) return nullptr;
    try {
        return row->make_detached(*node);
    } catch (...) {
        return nullptr;
    }
}

std::uint64_t KivDBDialogGenerator::GetWidgetStyle(const KivDBDialog* node) {
    const KivDBWidgetKind* row = node ? FindWidgetKind(node->GetKind()) : nullptr;
    return row ? row->style(*node) : 0;
}

// One node: its widget, configured and registered; its children are not built.
KivDialog* KivDBDialogGenerator::BuildOne(KivDBDialog* node, KivDialog* parent) {
    if (!node) return nullptr;
    // Only the kinds made on the application are built without a parent;
    // the table's construction refuses every other one.
    const KivDBWidgetKind* row = FindWidgetKind(node->GetKind());
    if (!row) return nullptr;
    KivDialog* widget = row->build(node, parent);
    if (widget) names_->Register(node->GetName(), widget);
    return widget;
}

// The subtrees of the node's children, in pre-order, with an explicit stack.
void KivDBDialogGenerator::BuildChildren(KivDBDialog* node, KivDialog* widget) {
    struct Level {
        KivDBDialog* node;
        KivDialog* widget;
        int next;  // position of the next child to build
    };
    std::vector<Level> stack{{node, widget, 1}};
    while (!stack.empty()) {
        Level& top = stack.back();
        if (top.next > top.node->GetChildCount()) {
            stack.pop_back();
            continue;
        }
        KivDBDialog* child = top.node->GetChild(top.next++);
        KivDialog* built = BuildOne(child, top.widget);
        if (built) stack.push_back({child, built, 1});  // may move `top`
    }
}

KivDialog* KivDBDialogGenerator::BuildDialog(KivDBDialog* node, KivDialog* parent) {
    try {
        KivDialog* widget = BuildOne(node, parent);
        if (widget) BuildChildren(node, widget);
        return widget;
    } catch (...) {
        return nullptr;  // out of memory: what was built stays in the hierarchy
    }
}

KivDialog* KivDBDialogGenerator::BuildDialogChildren(KivDBDialog* node, KivDialog* parent) {
    if (!node || !parent) return nullptr;
    try {
        const int kind = node->GetKind();
        if (kind == 0) return parent;
        const KivDBWidgetKind* row = FindWidgetKind(kind);
        if (row && row->apply && !row->apply(node, parent)) return nullptr;
        BuildChildren(node, parent);
        return parent;
    } catch (...) {
        return nullptr;
    }
}
