// One description built into a Qt window: the tab page asked for shown,
// laid out offscreen, its boxes read back from Qt.
#include <QCoreApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <utility>
#include <vector>

#include "builder/dialog_generator.h"
#include "host/widgets.h"
#include "model/dialog_node.h"
#include "model/kinds.h"
#include "qt/kivdb_qt.h"
#include "qt_preview/qt_preview.h"

namespace {

struct ReleaseObject {
    void operator()(KivBaseUnknown* object) const {
        if (object) object->Release();
    }
};

QString Text(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

bool MadeByToolkit(const QObject* object) { return object->property("kivdbKind").isValid(); }

// The node path of a widget below the top window.
std::string PathOf(const QWidget* widget, const QWidget* top) {
    std::string path;
    for (const QWidget* w = widget; w && w != top; w = w->parentWidget()) {
        if (!MadeByToolkit(w)) continue;
        path.insert(0, path.empty() ? w->objectName().toStdString() : w->objectName().toStdString() + ".");
    }
    return path;
}

// Shows the tab page of that name in its container; false when none has it.
bool ShowPage(QWidget* top, const std::string& page) {
    for (QTabWidget* tabs : top->findChildren<QTabWidget*>())
        for (int k = 0; k < tabs->count(); ++k)
            if (tabs->widget(k)->objectName() == Text(page)) {
                tabs->setCurrentIndex(k);
                return true;
            }
    return false;
}

// The application's own components are made by its code, which the preview
// has not: a box of the HTML preview's size stands in for each custom
// component, in its place. (A parameter editor, a field in the HTML
// preview, is left out.)
constexpr int kStandInWidth = 120, kStandInHeight = 80;

struct StandIn {
    KivDialog* widget;
    int position;  // among its parent's children in the description
};

std::vector<StandIn> MakeStandIns(KivDBDialog& root, KivDialog* window, const KivDBDialogGenerator& generator) {
    std::vector<StandIn> made;
    std::vector<std::pair<KivDBDialog*, KivDialog*>> stack{{&root, window}};
    while (!stack.empty()) {
        auto [node, widget] = stack.back();
        stack.pop_back();
        for (int k = 1; k <= node->GetChildCount(); ++k) {
            KivDBDialog* child = node->GetChild(k);
            if (!child) continue;
            const int kind = child->GetKind();
            if (kind != kKivKindCustomComponent) {
                if (KivDialog* built = generator.GetDialog(child->GetName())) stack.push_back({child, built});
                continue;
            }
            auto* stand_in = new KivDialog(widget, child->GetName(), 0);  // its parent owns it
            short row = 0, column = 0, columns = 0, rows = 0;
            unsigned justification = 0;
            child->GetItemLayout(row, column, columns, rows, justification);
            if (columns != 0 && rows != 0) stand_in->SetGridConstraints(row, column, columns, rows, justification);
            made.push_back({stand_in, k - 1});
        }
    }
    return made;
}

// Sized and drawn as the HTML preview draws them (a dashed frame around the
// node's name); a splitter's pane moved to where the description has it
// (the builder made the others before it).
void PlaceStandIns(KivQtToolkit& toolkit, const std::vector<StandIn>& stand_ins) {
    for (const StandIn& s : stand_ins) {
        QWidget* widget = toolkit.Widget(s.widget);
        if (!widget) continue;
        widget->setMinimumSize(kStandInWidth, kStandInHeight);
        auto* name = new QLabel(widget->objectName(), widget);
        name->setAlignment(Qt::AlignCenter);
        name->setStyleSheet(QStringLiteral("border: 1px dashed #7d8590; background: #f7f8fa; color: #6b737e"));
        auto* fill = new QVBoxLayout(widget);
        fill->setContentsMargins(0, 0, 0, 0);
        fill->addWidget(name);
        QWidget* pane = widget->parentWidget();
        if (auto* splitter = pane ? qobject_cast<QSplitter*>(pane->parentWidget()) : nullptr)
            splitter->insertWidget(std::min(s.position, splitter->count() - 1), pane);
    }
}

}  // namespace

struct KivQtPreviewWindow::State {
    explicit State(const std::string& path) : catalog_path(path), toolkit(catalog_path.empty() ? nullptr : catalog_path.c_str()) {}
    std::string catalog_path;  // the toolkit keeps a pointer to it
    KivQtToolkit toolkit;      // outlives the window it made
    std::unique_ptr<KivDialog, ReleaseObject> window;
    QWidget* top = nullptr;
};

KivQtPreviewWindow::KivQtPreviewWindow(std::unique_ptr<State> state) : state_(std::move(state)) {}
KivQtPreviewWindow::~KivQtPreviewWindow() = default;

std::unique_ptr<KivQtPreviewWindow> KivQtPreviewWindow::Build(KivDBDialog& root, const KivQtPreviewSettings& settings,
                                                              std::string& error) {
    auto state = std::make_unique<State>(settings.catalog_path);
    state->window.reset(KivDBDialogGenerator::MakeDetachedWidget(&root));
    if (!state->window) {
        error = "the description's root makes no window";
        return nullptr;
    }
    state->toolkit.Attach(state->window.get(), settings.catalog_name.empty() ? nullptr : settings.catalog_name.c_str());
    KivDBDialogGenerator generator;
    generator.BuildDialogChildren(&root, state->window.get());
    const std::vector<StandIn> stand_ins = MakeStandIns(root, state->window.get(), generator);
    state->top = state->toolkit.Widget(state->window.get());
    PlaceStandIns(state->toolkit, stand_ins);
    if (!state->top) {
        error = "Qt made no window of the description's root";
        return nullptr;
    }
    if (!settings.page.empty() && !ShowPage(state->top, settings.page)) {
        error = "no tab page named '" + settings.page + "'";
        return nullptr;
    }
    if (settings.width > 0 && settings.height > 0) state->top->resize(settings.width, settings.height);
    state->top->show();
    // Layouts asked for while showing are done before anyone measures.
    QCoreApplication::processEvents();
    return std::unique_ptr<KivQtPreviewWindow>(new KivQtPreviewWindow(std::move(state)));
}

QWidget* KivQtPreviewWindow::Widget() const { return state_->top; }

std::vector<std::string> KivQtPreviewWindow::Warnings() const {
    std::vector<std::string> lines;
    for (const KivQtWarning& w : state_->toolkit.Warnings()) lines.push_back(w.Text());
    return lines;
}

std::vector<KivQtPreviewBox> KivQtPreviewWindow::Boxes() const {
    QWidget* top = state_->top;
    std::vector<KivQtPreviewBox> boxes;
    auto add = [&](const QWidget* w) {
        const QPoint at = w->mapTo(top, QPoint(0, 0));
        boxes.push_back({PathOf(w, top), w->metaObject()->className(), w->property("kivdbKind").toInt(), at.x(), at.y(),
                         w->width(), w->height()});
    };
    add(top);
    for (const QWidget* w : top->findChildren<QWidget*>())
        if (MadeByToolkit(w) && !w->isWindow() && w->isVisibleTo(top)) add(w);
    return boxes;
}

bool KivQtPreviewWindow::SavePng(const std::string& path, std::string& error) const {
    const QImage image = state_->top->grab().toImage();
    if (image.save(Text(path), "PNG")) return true;
    error = "cannot write " + path;
    return false;
}

std::string KivQtPreviewWindow::BoxesJson() const {
    const std::vector<KivQtPreviewBox> boxes = Boxes();
    auto object = [](const KivQtPreviewBox& b) {
        return QJsonObject{{"path", Text(b.path)}, {"class", Text(b.qt_class)}, {"kind", b.kind},
                           {"x", b.x},           {"y", b.y},                   {"width", b.width},
                           {"height", b.height}};
    };
    QJsonArray widgets;
    for (std::size_t k = 1; k < boxes.size(); ++k) widgets.append(object(boxes[k]));
    QJsonArray warnings;
    for (const std::string& w : Warnings()) warnings.append(Text(w));
    const QJsonObject all{{"window", object(boxes.front())}, {"widgets", widgets}, {"warnings", warnings}};
    return QJsonDocument(all).toJson(QJsonDocument::Indented).toStdString();
}
