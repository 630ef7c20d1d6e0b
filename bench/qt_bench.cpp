// Real Qt dialogs of 1 000 and 10 000 widgets: built from their description
// through kivdb::qt, beside Qt's own form loader loading the same dialog
// from a .ui file, in the same run. Three figures each: the build (text to
// configured widgets, before the first layout), the build with the first
// layout and paint, and finding every widget by name.
#include <QBuffer>
#include <QCoreApplication>
#include <QPixmap>
#include <QUiLoader>
#include <QWidget>

#include <map>
#include <memory>

#include "bench/bench_registry.h"
#include "bench/bench_support.h"
#include "bench/built_dialog.h"
#include "bench/qt_ui_file.h"
#include "builder/dialog_builder.h"
#include "geometry/font_metrics.h"
#include "qt/kivdb_qt.h"
#include "qt_preview/qt_preview.h"

namespace kivdb_bench {
namespace {

enum class Stage { Build, Shown, Find };

// What Qt left for the event loop (deferred deletions, layout requests),
// done outside the timed part: left to pile up, every later object's
// destruction would search them all.
void Drain() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// The first layout and paint: what showing the window costs before its
// first frame is on screen.
void ShowAndPaint(QWidget* top) {
    top->show();
    benchmark::DoNotOptimize(top->grab());
}

void Kivdb(benchmark::State& state, Stage stage) {
    const SizedDialog& d = DialogOf(static_cast<int>(state.range(0)));
    Stopwatch watch;
    for (auto _ : state) {
        auto qt = std::make_unique<KivQtToolkit>();
        KivDlgDialog* window = MakeDialogWindow(d);
        watch.Start();
        qt->Attach(window, d.name.c_str());
        KivDialogBuilder builder(KivString(d.name.c_str()));
        const int built = builder.Build(window);
        QWidget* top = qt->Widget(window);
        if (stage == Stage::Shown && top) ShowAndPaint(top);
        watch.Stop(state);
        window->Release();
        qt.reset();
        Drain();
        if (!built || !top) {
            state.SkipWithError("the dialog is not built whole");
            break;
        }
    }
    Report(state, watch);
}

// Every widget's Qt object by its node name, in one dialog built once.
void KivdbFind(benchmark::State& state, Stage) {
    const SizedDialog& d = DialogOf(static_cast<int>(state.range(0)));
    const std::vector<KivString> names = NodeNames(d);
    KivQtToolkit qt;
    KivDlgDialog* window = MakeDialogWindow(d);
    qt.Attach(window, d.name.c_str());
    KivDialogBuilder builder(KivString(d.name.c_str()));
    const int built = builder.Build(window);
    qt.Settle();
    Stopwatch watch;
    std::size_t found = 0;
    for (auto _ : state) {
        watch.Start();
        for (const KivString& name : names) found += qt.Object(builder.GetDialog(name)) != nullptr;
        watch.Stop(state);
    }
    window->Release();
    Drain();
    if (!built || found != names.size() * static_cast<std::size_t>(state.iterations()))
        state.SkipWithError("a widget is not found");
    Report(state, watch);
}

const QByteArray& UiFileOf(const SizedDialog& d) {
    static std::map<int, QByteArray> files;
    QByteArray& file = files[d.widgets];
    if (file.isEmpty()) file = QByteArray::fromStdString(MakeUiFile(d));
    return file;
}

void Loader(benchmark::State& state, Stage stage) {
    const SizedDialog& d = DialogOf(static_cast<int>(state.range(0)));
    QByteArray ui = UiFileOf(d);
    QUiLoader loader;
    Stopwatch watch;
    for (auto _ : state) {
        QBuffer buffer(&ui);
        buffer.open(QIODevice::ReadOnly);
        watch.Start();
        std::unique_ptr<QWidget> top(loader.load(&buffer));
        if (stage == Stage::Shown && top) ShowAndPaint(top.get());
        watch.Stop(state);
        const bool whole = top != nullptr;
        top.reset();
        Drain();
        if (!whole) {
            state.SkipWithError(qPrintable(QStringLiteral("the loader made no dialog: ") + loader.errorString()));
            break;
        }
    }
    Report(state, watch);
}

// Every widget by its name with Qt's own search, in one loaded dialog.
void LoaderFind(benchmark::State& state, Stage) {
    const SizedDialog& d = DialogOf(static_cast<int>(state.range(0)));
    QByteArray ui = UiFileOf(d);
    QStringList names;
    for (const KivString& name : NodeNames(d))
        names.append(QString::fromUtf8(name.View().data(), static_cast<qsizetype>(name.View().size())));
    QUiLoader loader;
    QBuffer buffer(&ui);
    buffer.open(QIODevice::ReadOnly);
    std::unique_ptr<QWidget> top(loader.load(&buffer));
    if (!top) {
        state.SkipWithError("the loader made no dialog");
        return;
    }
    Stopwatch watch;
    qsizetype found = 0;
    for (auto _ : state) {
        watch.Start();
        for (const QString& name : names) found += top->findChild<QWidget*>(name) != nullptr;
        watch.Stop(state);
    }
    top.reset();
    Drain();
    if (found != names.size() * static_cast<qsizetype>(state.iterations())) state.SkipWithError("a widget is not found");
    Report(state, watch);
}

}  // namespace

void RegisterQtBenchmarks() {
    // Offscreen, at the preview's fixed style and font: made once, before any
    // widget, and kept to the end of the process (Qt's own globals go first).
    static KivQtPreviewApplication* application = new KivQtPreviewApplication(true, kKivGeoDefaultFontPixels);
    (void)application;
    const struct {
        const char* name;
        void (*run)(benchmark::State&, Stage);
        Stage stage;
    } kRoads[] = {
        {"QtBuild", Kivdb, Stage::Build},          {"QtLoaderBuild", Loader, Stage::Build},
        {"QtBuildShown", Kivdb, Stage::Shown},     {"QtLoaderBuildShown", Loader, Stage::Shown},
        {"QtFindEveryWidget", KivdbFind, Stage::Find}, {"QtLoaderFindEveryWidget", LoaderFind, Stage::Find},
    };
    for (const auto& road : kRoads) {
        auto* b = benchmark::RegisterBenchmark(road.name, road.run, road.stage);
        b->UseManualTime()->Unit(benchmark::kMillisecond);
        for (int n : Sizes())
            if (n >= 1000 && n <= 10000) b->Arg(n);
        if (Sizes().back() < 1000) b->Arg(Sizes().back());
    }
}

}  // namespace kivdb_bench
