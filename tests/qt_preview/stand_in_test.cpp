// A custom component is the application's own: the Qt preview shows a stand-in
// in its place, drawn as the HTML preview draws it, a framed box with the
// node's name.
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QWidget>

#include <memory>
#include <string>

#include "model/dialog_node.h"
#include "qt_preview/qt_preview.h"
#include "reader/resource_parser.h"

namespace {

TEST(QtPreviewStandIn, CustomComponentsShowAFramedName) {
    const std::string examples = std::string(KIVDB_SOURCE_DIR) + "/examples";
    KivDBResourceParser reader;
    reader.SetMode(KivDBResourceParser::KivDBParserWithCatalogs);
    ASSERT_TRUE(reader.LoadDialogResources(KivString("Drawing"), examples.c_str()));
    std::unique_ptr<KivDBDialog, void (*)(KivDBDialog*)> root(reader.GetDBDialog(), [](KivDBDialog* d) { d->Release(); });
    KivQtPreviewSettings settings;
    settings.catalog_name = "Drawing";
    settings.catalog_path = examples;
    std::string error;
    std::unique_ptr<KivQtPreviewWindow> window = KivQtPreviewWindow::Build(*root, settings, error);
    ASSERT_TRUE(window) << error;
    auto* canvas = window->Widget()->findChild<QWidget*>(QStringLiteral("Canvas"));
    ASSERT_TRUE(canvas);
    auto* name = canvas->findChild<QLabel*>();
    ASSERT_TRUE(name);
    EXPECT_EQ(name->text(), QStringLiteral("Canvas"));
    EXPECT_EQ(name->geometry(), canvas->rect());
    // Painted: the frame's dashes differ from the fill inside.
    const QImage image = canvas->grab().toImage();
    const QRgb fill = image.pixel(image.width() / 4, image.height() / 2);
    int dashes = 0;
    for (int y = 0; y < image.height(); ++y) dashes += image.pixel(0, y) != fill;
    EXPECT_GT(dashes, image.height() / 4);
}

}  // namespace
