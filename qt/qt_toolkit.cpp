// The toolkit's widgets followed by Qt objects: made when the widget's class
// is known (at its first call, its first child, or when asked for), given
// each setter's effect, laid out when settled, destroyed with the widget.
#include <QMenu>
#include <QTabWidget>
#include <QWidget>
#include <QtGlobal>

#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "host/application.h"
#include "host/widgets.h"
#include "model/kinds.h"
#include "qt/kivdb_qt.h"
#include "qt/qt_private.h"

namespace {

// The kind code of a toolkit class, or 0 for the application's own classes.
int KindOfWidget(const KivDialog& widget) {
    const char* name = widget.IsA();
    const KivKindInfo* kinds = AllKinds();
    for (int i = 0; i < KindCount(); ++i)
        if (kinds[i].class_name && std::strcmp(kinds[i].class_name, name) == 0) return kinds[i].code;
    return 0;
}

// Qt lays out, paints and destroys a widget tree by recursion: deeper trees
// than this (no dialog has them) could exhaust the stack.
constexpr int kDeepest = 100;

std::string NameOf(const KivDialog& widget) { return std::string(widget.GetName().View()); }

}  // namespace

struct KivQtToolkit::State {
    std::string path;
    bool has_path = false;
    std::unordered_map<const KivDialog*, std::unique_ptr<KivQtNode>> nodes;
    std::vector<const KivDialog*> unrealized;
    std::vector<const KivDialog*> unsettled;  // containers that got children or stretches since
    std::vector<KivQtWarning> warnings;
    std::unordered_map<const KivDialog*, std::string> catalog_of;  // given to Attach
    std::vector<KivApplication*> applications;
    // Kind codes by the class names' own pointers, met once each.
    std::unordered_map<const char*, int> kind_of_class;

    int KindOf(const KivDialog& widget) {
        const char* name = widget.IsA();
        auto [it, added] = kind_of_class.try_emplace(name, 0);
        if (added) it->second = KindOfWidget(widget);
        return it->second;
    }

    KivQtNode* Find(const KivDialog* widget) {
        auto it = nodes.find(widget);
        return it == nodes.end() ? nullptr : it->second.get();
    }

    // Printed once a message (an icon missing for a thousand buttons is
    // told once); every one is kept.
    std::unordered_set<std::string> printed;
    void Warn(const KivQtNode& node, std::string message) {
        KivQtWarning warning{NameOf(*node.widget), std::move(message)};
        if (printed.insert(warning.message).second) qWarning("kivdb: %s", warning.Text().c_str());
        warnings.push_back(std::move(warning));
    }

    void Unsettled(KivQtNode& container) {
        if (container.unsettled) return;
        container.unsettled = true;
        unsettled.push_back(container.widget);
    }

    void Realize(KivQtNode& node);
    void RealizePending();
    void Settle();
};

void KivQtToolkit::State::Realize(KivQtNode& node) {
    if (node.realized) return;
    node.realized = true;
    KivQtNode* parent = Find(node.parent);
    if (parent) {
        Realize(*parent);
        node.catalogs = parent->catalogs;
        const std::string_view name = node.widget->GetName().View();
        node.key_prefix.reserve(parent->key_prefix.size() + name.size() + 1);
        node.key_prefix.append(parent->key_prefix).append(name).push_back('.');
        if (parent->refused || !parent->object) {
            node.refused = true;  // left out with the ancestor already reported
            return;
        }
        node.depth = parent->depth + 1;
        if (node.depth > kDeepest) {
            node.refused = true;
            Warn(node, "nested more than " + std::to_string(kDeepest) + " levels deep, where Qt's layouts and "
                       "painting recurse: it is left out");
            return;
        }
    } else {
        auto catalogs = std::make_shared<KivQtCatalogs>();
        auto given = catalog_of.find(node.widget);
        catalogs->name = given != catalog_of.end() ? given->second : NameOf(*node.widget);
        catalogs->path = has_path ? path.c_str() : nullptr;
        node.catalogs = std::move(catalogs);
    }
    node.code = KindOf(*node.widget);
    node.kind = KivQtFindKind(node.code);
    KivQtMaking making{node,    parent, parent ? parent->content.data() : nullptr,
                       parent ? parent->object.data() : nullptr,
                       nullptr, nullptr, false, std::string()};
    if (node.kind) {
        node.kind->make(making);
    } else if (making.parent_widget) {
        // The application's own component: a place for it in the window.
        KivQtMakePlace(making);
    }
    if (!making.made) {
        node.refused = true;
        Warn(node, making.refusal.empty() ? "Qt has no widget for it: it is left out" : making.refusal);
        return;
    }
    node.object = making.made;
    node.content = making.no_content ? nullptr : making.content ? making.content : qobject_cast<QWidget*>(making.made);
    const std::string_view name = node.widget->GetName().View();
    node.object->setObjectName(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
    node.object->setProperty("kivdbKind", node.code);
    std::vector<std::string> problems;
    KivQtApplyTexts(node, problems);
    for (std::string& problem : problems) Warn(node, std::move(problem));
    if (parent) Unsettled(*parent);
}

void KivQtToolkit::State::RealizePending() {
    std::vector<const KivDialog*> pending;
    pending.swap(unrealized);
    for (const KivDialog* widget : pending)
        if (KivQtNode* node = Find(widget)) Realize(*node);
}

void KivQtToolkit::State::Settle() {
    RealizePending();
    std::vector<const KivDialog*> containers;
    containers.swap(unsettled);
    for (const KivDialog* widget : containers) {
        KivQtNode* container = Find(widget);
        if (!container) continue;
        container->unsettled = false;
        if (!container->object || !container->kind) continue;
        const KivQtChildren takes = container->kind->children;
        if (takes == KivQtChildren::Grid || takes == KivQtChildren::Splitter) {
            std::vector<KivQtNode*> children;
            for (const KivDialog* child : container->children)
                if (KivQtNode* node = Find(child)) children.push_back(node);
            if (takes == KivQtChildren::Grid) KivQtSettleGrid(*container, children, warnings);
            else KivQtSettlePanes(*container, children);
        } else if (auto* tabs = qobject_cast<QTabWidget*>(container->object.data());
                   tabs && container->has_selected_page && container->selected_page >= 0 &&
                   container->selected_page < tabs->count()) {
            tabs->setCurrentIndex(container->selected_page);
        }
    }
}

KivQtToolkit::KivQtToolkit(const char* catalog_path) : state_(std::make_unique<State>()) {
    if (catalog_path) {
        state_->path = catalog_path;
        state_->has_path = true;
    }
}

KivQtToolkit::~KivQtToolkit() {
    for (KivApplication* application : state_->applications)
        if (application->GetBackend() == this) application->SetBackend(nullptr);
    std::vector<KivDialog*> widgets;
    for (auto& [widget, node] : state_->nodes) widgets.push_back(node->widget);
    // Each detach destroys its Qt object; a window's goes first with its
    // children inside it, then the children's find theirs gone.
    for (KivDialog* widget : widgets)
        if (state_->Find(widget)) widget->SetBackend(nullptr);
}

void KivQtToolkit::Attach(KivDialog* window, const char* catalog) {
    if (!window) return;
    if (catalog) state_->catalog_of[window] = catalog;
    window->SetBackend(this);
    if (KivQtNode* node = state_->Find(window)) state_->Realize(*node);
}

void KivQtToolkit::AttachApplication(KivApplication* application) {
    if (!application) application = KivApplication::MainApplication();
    application->SetBackend(this);
    if (std::find(state_->applications.begin(), state_->applications.end(), application) == state_->applications.end())
        state_->applications.push_back(application);
}

void KivQtToolkit::DetachApplication(KivApplication* application) {
    if (!application) application = KivApplication::MainApplication();
    if (application->GetBackend() == this) application->SetBackend(nullptr);
    std::erase(state_->applications, application);
}

QObject* KivQtToolkit::Object(const KivDialog* widget) {
    Settle();
    KivQtNode* node = state_->Find(widget);
    return node ? node->object.data() : nullptr;
}

QWidget* KivQtToolkit::Widget(const KivDialog* widget) { return qobject_cast<QWidget*>(Object(widget)); }

void KivQtToolkit::Settle() { state_->Settle(); }

const std::vector<KivQtWarning>& KivQtToolkit::Warnings() const { return state_->warnings; }

void KivQtToolkit::Created(KivDialog& widget) {
    // Every widget made before this one is complete now: their Qt objects are
    // made first, so that Qt's order of children (a menu's actions, a
    // splitter's panes) is the order the widgets were made in.
    state_->RealizePending();
    auto node = std::make_unique<KivQtNode>();
    node->widget = &widget;
    if (KivQtNode* parent = state_->Find(widget.GetParent())) {
        node->parent = parent->widget;
        parent->children.push_back(&widget);
    }
    state_->unrealized.push_back(&widget);
    state_->nodes[&widget] = std::move(node);
}

void KivQtToolkit::Called(KivDialog& widget, const KivDlgSetterCall& call) {
    KivQtNode* node = state_->Find(&widget);
    if (!node) return;
    state_->Realize(*node);
    if (node->refused || !node->object) return;
    KivQtApplySetter(*node, call);
    // What a settle has to do again: the parent's grid for a placement, the
    // widget's own grid or page for a stretch or a selection.
    if (call.setter == KivDlgSetter::GridConstraints)
        if (KivQtNode* parent = state_->Find(node->parent)) state_->Unsettled(*parent);
    if (call.setter == KivDlgSetter::GridRowResizable || call.setter == KivDlgSetter::GridColumnResizable ||
        call.setter == KivDlgSetter::SelectedPage)
        state_->Unsettled(*node);
}

void KivQtToolkit::Destroyed(KivDialog& widget) {
    auto it = state_->nodes.find(&widget);
    if (it == state_->nodes.end()) return;
    std::unique_ptr<KivQtNode> node = std::move(it->second);
    state_->nodes.erase(it);
    if (KivQtNode* parent = state_->Find(node->parent)) std::erase(parent->children, &widget);
    if (node->unsettled) std::erase(state_->unsettled, &widget);
    std::erase(state_->unrealized, &widget);
    state_->catalog_of.erase(&widget);
    delete node->object.data();
}
