// The Settings dialog in French, as a Qt application shows it: the dialog
// fills itself from examples/Settings.KivDlg at run time, and its texts come
// from the French catalogs in examples/fr.
//
//     settings_in_french [EXAMPLES_DIR] [--screenshot OUT.png]
#include <QApplication>
#include <QPixmap>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "builder/dialog_builder.h"
#include "host/widgets.h"
#include "qt/kivdb_qt.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    std::string examples = KIVDB_EXAMPLES_DIR;
    const char* screenshot = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc) screenshot = argv[++i];
        else examples = argv[i];
    }
    // The description along the search path, the French catalogs first.
    const std::string path = examples + "/fr;" + examples;
    setenv("KivMsgCatalogPath", path.c_str(), 1);

    KivQtToolkit qt;  // outlives the dialog
    KivDlgDialog dialog(static_cast<KivInteractiveApplication*>(nullptr), "Settings",
                        KivDlgWndModal | KivDlgWndOK | KivDlgWndAPPLY | KivDlgWndCANCEL | KivDlgWndHELP |
                            KivDlgGridLayout);
    qt.Attach(&dialog, "Settings");  // the one step: this dialog is a real Qt dialog
    KivDialogBuilder builder("Settings");
    if (!builder.Build(&dialog)) {
        std::fprintf(stderr, "settings_in_french: Settings.KivDlg is not on %s\n", path.c_str());
        return 1;
    }
    QWidget* window = qt.Widget(&dialog);
    if (screenshot) {
        window->show();
        return window->grab().save(QString::fromLocal8Bit(screenshot)) ? 0 : 1;
    }
    window->show();
    return application.exec();
}
