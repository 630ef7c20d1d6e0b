// The preview's application: one fixed style, font and resolution, so that
// a window's boxes and pixels repeat from machine to machine.
#include <QApplication>
#include <QFont>
#include <QStyleFactory>

#include <cstdlib>

#include "qt_preview/qt_preview.h"

namespace {

QtMessageHandler qt_handler = nullptr;

// The offscreen platform says at every window what it cannot do (raise it,
// grab the keyboard), and Qt where it keeps its runtime files: only the other
// messages are shown. kivdb::qt's warnings are reported by the preview in the
// command's own form.
void Messages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    for (const char* noise : {"This plugin does not support", "QStandardPaths: ", "kivdb: "})
        if (message.startsWith(QLatin1String(noise))) return;
    if (qt_handler) qt_handler(type, context, message);
}

}  // namespace

KivQtPreviewApplication::KivQtPreviewApplication(bool offscreen, int font_pixels) {
    if (offscreen) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("QT_FONT_DPI", "96", 1);
    qt_handler = qInstallMessageHandler(Messages);
    application_ = std::make_unique<QApplication>(argc_, argv_);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(font_pixels);
    QApplication::setFont(font);
}

KivQtPreviewApplication::~KivQtPreviewApplication() = default;

int KivQtPreviewApplication::Run() { return QApplication::exec(); }

bool KivQtPreviewHasDisplay() {
    // Qt aborts when its platform finds no display, so it is asked first.
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    return (x && *x) || (wayland && *wayland) || (platform && *platform);
}
