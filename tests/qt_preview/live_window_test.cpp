// The live window: rebuilt when its description changes, the last good
// window kept while the file is broken.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTimer>
#include <QWidget>

#include <string>
#include <vector>

#include "model/dialog_node.h"
#include "qt_preview/qt_preview.h"
#include "reader/resource_parser.h"
#include "tests/qt_preview/qt_preview_test_main.h"
#include "tests/support/temp_dir.h"

namespace {

const char* const kGood = "KivDlgDialog T { STYLE = KivDlgGridLayout; }\n"
                          "KivDlgLabel A { FATHER = T; GRID = { 0, 0, 1, 1, KIVGRID_LEFT }; }\n";
const char* const kBroken = "KivDlgDialog T { STYLE = \n";
const char* const kRenamed = "KivDlgDialog T { STYLE = KivDlgGridLayout; }\n"
                             "KivDlgLabel B { FATHER = T; GRID = { 0, 0, 1, 1, KIVGRID_LEFT }; }\n";

// The label names of the window shown, "" when none is.
std::string ShownLabels() {
    std::string names;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible())
            for (QLabel* label : top->findChildren<QLabel*>()) names += label->objectName().toStdString();
    return names;
}

TEST(LiveWindow, RebuildsOnChangeAndKeepsTheLastGoodWindow) {
    TempDir dir;
    dir.Write("T.KivDlg", kGood);
    const std::string file = dir.Path() + "/T.KivDlg";
    auto load = [&](std::string& error) -> KivDBDialog* {
        KivDBResourceParser reader;
        if (reader.LoadDialogResources(KivString("T"), dir.Path().c_str()) && reader.GetDBDialog())
            return reader.GetDBDialog();
        error = "broken";
        return nullptr;
    };
    std::vector<std::string> reports, seen;
    KivQtPreviewSettings settings;
    settings.catalog_name = "T";
    settings.catalog_path = dir.Path();
    // Each step waits for what the last change should bring, looks at the
    // window and makes the next change; a deadline ends a test that hangs.
    int step = 0;
    QTimer poll;
    QElapsedTimer since;
    since.start();
    QObject::connect(&poll, &QTimer::timeout, [&] {
        const bool late = since.elapsed() > 20000;
        if (step == 0 && ShownLabels() == "A") {
            seen.push_back(ShownLabels());
            dir.Write("T.KivDlg", kBroken);
            ++step;
        } else if (step == 1 && !reports.empty()) {
            seen.push_back(ShownLabels());
            dir.Write("T.KivDlg", kRenamed);
            ++step;
        } else if ((step == 2 && ShownLabels() == "B") || late) {
            seen.push_back(ShownLabels());
            for (QWidget* top : QApplication::topLevelWidgets()) top->close();
            poll.stop();
        }
    });
    poll.start(20);
    const int status = KivQtPreviewLive(TestApplication(), load, settings, {file},
                                        [&](const std::string& message) { reports.push_back(message); });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(seen, (std::vector<std::string>{"A", "A", "B"}));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], "broken (the last good window stays)");
}

}  // namespace
