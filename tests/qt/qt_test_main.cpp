// The Qt tests' main: one QApplication on the offscreen platform, with the
// style, font and resolution fixed so that boxes repeat from machine to
// machine.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QStyleFactory>

#include <cstdlib>

namespace {
QtMessageHandler qt_handler = nullptr;
// The offscreen platform says what it cannot do (raise a window, grab the
// keyboard) at every window: only the other messages are shown.
void Messages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.startsWith(QLatin1String("This plugin does not support"))) return;
    qt_handler(type, context, message);
}
}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("QT_FONT_DPI", "96", 0);
    // Patterns without machine code compiled at run time, which memcheck
    // cannot follow (it reports its reads as uninitialised).
    setenv("QT_ENABLE_REGEXP_JIT", "0", 0);
    qt_handler = qInstallMessageHandler(Messages);
    QApplication application(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(13);
    QApplication::setFont(font);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
