// The Qt preview tests' main: the preview's own application (offscreen,
// Fusion, DejaVu Sans at the preview's size, 96 dpi).
#include <gtest/gtest.h>

#include <cstdlib>

#include "geometry/font_metrics.h"
#include "qt_preview/qt_preview.h"
#include "tests/qt_preview/qt_preview_test_main.h"

namespace {
KivQtPreviewApplication* running = nullptr;
}

KivQtPreviewApplication& TestApplication() { return *running; }

int main(int argc, char** argv) {
    // Patterns without machine code compiled at run time, which memcheck
    // cannot follow (it reports its reads as uninitialised).
    setenv("QT_ENABLE_REGEXP_JIT", "0", 0);
    KivQtPreviewApplication application(true, kKivGeoDefaultFontPixels);
    running = &application;
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
