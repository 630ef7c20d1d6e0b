// The Qt preview: a description tree built into a real Qt window (through
// kivdb::qt), drawn offscreen to a PNG, measured widget by widget, or
// shown as a live window that is rebuilt when its files change.
//
// Conventions:
// - The application is fixed so that windows repeat from machine to
//   machine: Fusion style, DejaVu Sans at the preview's pixel size, 96 dpi,
//   and Qt's offscreen platform unless a live window is asked for.
// - Boxes are in pixels of the window's client area (the window's own
//   widget; an offscreen window has no title bar), one per widget kivdb::qt
//   made and Qt shows, in pre-order. A widget is named by its path: the
//   node names from below the top window down to it, joined by "." (empty
//   for the window itself), the same path the catalogs' keys use.
// - Errors travel as text; nothing here exits or aborts.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

class KivDBDialog;
class QApplication;
class QWidget;

// The one application of a Qt preview; made before any window.
class KivQtPreviewApplication {
public:
    // `offscreen`: Qt's offscreen platform (no display needed).
    KivQtPreviewApplication(bool offscreen, int font_pixels);
    ~KivQtPreviewApplication();
    KivQtPreviewApplication(const KivQtPreviewApplication&) = delete;
    KivQtPreviewApplication& operator=(const KivQtPreviewApplication&) = delete;
    // Runs the event loop until the last window is closed.
    int Run();

private:
    int argc_ = 1;
    char name_[8] = "kivdb";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> application_;
};

// Whether a live window can be opened here: a desktop to show it on.
bool KivQtPreviewHasDisplay();

struct KivQtPreviewSettings {
    std::string catalog_name;   // the catalogs' name (the description's)
    std::string catalog_path;   // ";"-separated; empty for KivMsgCatalogPath
    int width = 0;              // the window's size; 0 keeps its WIDTH / HEIGHT
    int height = 0;
    std::string page;           // the tab page to show; empty for each container's own
};

struct KivQtPreviewBox {
    std::string path;           // "Pages.General.Identity"; empty for the window
    std::string qt_class;       // "QGroupBox"
    int kind = 0;
    int x = 0, y = 0, width = 0, height = 0;
};

// One description built into a Qt window.
class KivQtPreviewWindow {
public:
    ~KivQtPreviewWindow();
    // Builds the tree (read, not kept) into a window, at the settings' size
    // and page, laid out and shown offscreen; null with the reason in
    // `error` when the tree makes no window or names no such page.
    static std::unique_ptr<KivQtPreviewWindow> Build(KivDBDialog& root, const KivQtPreviewSettings& settings,
                                                     std::string& error);
    QWidget* Widget() const;
    // What Qt could not do, one "NAME: MESSAGE" a line.
    std::vector<std::string> Warnings() const;
    // Every shown widget's box, the window first.
    std::vector<KivQtPreviewBox> Boxes() const;
    // The window as Qt paints it.
    bool SavePng(const std::string& path, std::string& error) const;
    // The boxes as JSON: {"window": {...}, "widgets": [{"path", "class",
    // "kind", "x", "y", "width", "height"}, ...]}.
    std::string BoxesJson() const;

    struct State;

private:
    explicit KivQtPreviewWindow(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

// A live window: `load` reads the description anew (null, with the reason
// in its argument, when it is broken); the window is rebuilt whenever one of
// `watched` (the description and its catalog files, which need not exist
// yet) changes, and the last good window stays while the file is broken.
// Problems go to `report`. Gives the event loop's exit status, or 1 when the
// first load already fails.
using KivQtPreviewLoader = std::function<KivDBDialog*(std::string& error)>;
int KivQtPreviewLive(KivQtPreviewApplication& application, const KivQtPreviewLoader& load,
                     const KivQtPreviewSettings& settings, const std::vector<std::string>& watched,
                     const std::function<void(const std::string&)>& report);
