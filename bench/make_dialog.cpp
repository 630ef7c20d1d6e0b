// kivdb_make_dialog: writes a benchmark dialog of N widgets with its
// catalogs, to look at or to time with other tools.
//
//   kivdb_make_dialog WIDGETS DIRECTORY [NAME]
//
// writes DIRECTORY/NAME.KivDlg, .KivMsg and .KivRsc (NAME defaults to
// "Form" followed by WIDGETS).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/dialog_maker.h"

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: %s WIDGETS DIRECTORY [NAME]\n", argv[0]);
        return 2;
    }
    char* end = nullptr;
    long widgets = std::strtol(argv[1], &end, 10);
    if (*end != '\0' || widgets < 2 || widgets > 10000000) {
        std::fprintf(stderr, "%s: WIDGETS must be a number from 2 to 10000000\n", argv[0]);
        return 2;
    }
    std::string name = argc == 4 ? argv[3] : "Form" + std::to_string(widgets);
    for (char c : name) {
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) {
            std::fprintf(stderr, "%s: NAME must be letters and digits\n", argv[0]);
            return 2;
        }
    }
    KivBenchDialog dialog = MakeBenchDialog(name, static_cast<int>(widgets));
    if (!WriteBenchDialog(dialog, argv[2], name)) {
        std::fprintf(stderr, "%s: cannot write into %s\n", argv[0], argv[2]);
        return 1;
    }
    std::printf("%s/%s.KivDlg: %d widgets (%d frames), %zu bytes\n", argv[2], name.c_str(), dialog.widgets,
                dialog.frames, dialog.description.size());
    return 0;
}
