// The live window: rebuilt when the description or its catalogs change,
// the last good window kept while the file is broken.
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTimer>
#include <QWidget>

#include <set>

#include "model/dialog_node.h"
#include "qt_preview/qt_preview.h"

namespace {

// Editors save by writing a new file over the old one, which ends a watch
// on the file: the files are watched again after every change, and their
// folders too, so that a file made later is seen.
void WatchAgain(QFileSystemWatcher& watcher, const std::vector<std::string>& watched) {
    std::set<QString> folders;
    for (const std::string& file : watched) {
        const QString path = QString::fromStdString(file);
        if (QFileInfo::exists(path) && !watcher.files().contains(path)) watcher.addPath(path);
        const QString folder = QFileInfo(path).absolutePath();
        if (QFileInfo(folder).isDir()) folders.insert(folder);
    }
    for (const QString& folder : folders)
        if (!watcher.directories().contains(folder)) watcher.addPath(folder);
}

struct ReleaseNode {
    void operator()(KivDBDialog* node) const {
        if (node) node->Release();
    }
};

}  // namespace

int KivQtPreviewLive(KivQtPreviewApplication& application, const KivQtPreviewLoader& load,
                     const KivQtPreviewSettings& settings, const std::vector<std::string>& watched,
                     const std::function<void(const std::string&)>& report) {
    std::unique_ptr<KivQtPreviewWindow> shown;
    // A new window takes the place and size of the one it replaces.
    auto rebuild = [&]() {
        std::string error;
        std::unique_ptr<KivDBDialog, ReleaseNode> root(load(error));
        std::unique_ptr<KivQtPreviewWindow> made;
        if (root) made = KivQtPreviewWindow::Build(*root, settings, error);
        if (!made) {
            report(error + (shown ? " (the last good window stays)" : ""));
            return false;
        }
        for (const std::string& warning : made->Warnings()) report(warning);
        if (shown) made->Widget()->setGeometry(shown->Widget()->geometry());
        made->Widget()->show();
        shown = std::move(made);
        return true;
    };
    // Watched before the first build, so that a save during it is not missed.
    QFileSystemWatcher watcher;
    WatchAgain(watcher, watched);
    // Saves come in bursts (truncate, write, rename): one rebuild after the
    // last of them.
    QTimer settle;
    settle.setSingleShot(true);
    settle.setInterval(200);
    QObject::connect(&settle, &QTimer::timeout, [&]() {
        rebuild();
        WatchAgain(watcher, watched);
    });
    auto changed = [&](const QString&) { settle.start(); };
    QObject::connect(&watcher, &QFileSystemWatcher::fileChanged, changed);
    QObject::connect(&watcher, &QFileSystemWatcher::directoryChanged, changed);
    if (!rebuild()) return 1;
    return application.Run();
}
