#include "bench/dialog_maker.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <fstream>

namespace {

constexpr int kFrameColumns = 4;   // frames per row of the dialog's grid
constexpr int kFrameRows = 6;      // rows of controls in a frame
constexpr int kRowControls = 4;    // controls per row
constexpr int kFrameControls = kFrameRows * kRowControls;

void Append(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
void Append(std::string& out, const char* format, ...) {
    char line[512];
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    if (n > 0) out.append(line, static_cast<std::size_t>(std::min<int>(n, sizeof line - 1)));
}

// One control of a frame row: its class, name stem and the key lines the
// writer emits for it between the head and the GRID line.
struct ControlShape {
    const char* class_name;
    const char* stem;
    const char* style;   // empty: no STYLE line
    const char* lines;   // key lines, canonical order
    const char* justification;
    bool has_title_only; // false: the value controls also get a help text
};

constexpr ControlShape kLabel{"KivDlgLabel", "Label", "KivDlgLabLeft", "", "KIVGRID_LEFT", true};
constexpr ControlShape kEditor{"KivDlgEditor", "Entry", "", "  TW = 20;\n  MaxCharW = 64;\n",
                               "KIVGRID_LEFT|KIVGRID_RIGHT", false};
constexpr ControlShape kCombo{"KivDlgCombo", "Choice", "KivDlgCmbDropDown", "", "KIVGRID_LEFT", false};
constexpr ControlShape kSpinner{"KivDlgSpinner", "Amount", "KivDlgSpnEntry",
                                "  MIN = 0.000000;\n  MAX = 1000.000000;\n  STEP = 100.000000;\n"
                                "  FORM = \"%4.0f\";\n  TW = 6;\n",
                                "KIVGRID_LEFT", false};
constexpr ControlShape kCheck{"KivDlgCheckButton", "Flag", "", "", "KIVGRID_LEFT", true};
constexpr ControlShape kPush{"KivDlgPushButton", "Apply", "", "", "KIVGRID_RIGHT", true};

// Column c of frame row r (0-based).
const ControlShape& ShapeAt(int row, int column) {
    switch (column) {
    case 0: return kLabel;
    case 1: return kEditor;
    case 2: return row % 2 == 0 ? kCombo : kSpinner;
    default: return row % 2 == 0 ? kCheck : kPush;
    }
}

void AppendDialog(KivBenchDialog& d, const std::string& name) {
    Append(d.description,
           "KivDlgDialog %s\n{\n"
           "  STYLE = KivDlgWndModal|KivDlgWndOK|KivDlgWndCANCEL|KivDlgGridLayout;\n"
           "  HEIGHT = 600;\n  WIDTH = 800;\n  DEFAULTBUTTON = KivDlgWndOK;\n",
           name.c_str());
    // Only columns that some frame occupies keep their stretch flag.
    int columns = std::min(d.frames, kFrameColumns);
    if (columns > 0) {
        d.description += "  COLRES = { ";
        for (int c = 0; c < columns; ++c) Append(d.description, c + 1 < columns ? "%d, " : "%d };\n", c);
    }
    d.description += "}\n\n";
    Append(d.messages, "Title = \"Data entry, %d widgets\";\nBOK = \"OK\";\nBCancel = \"Cancel\";\n", d.widgets);
}

void AppendFrame(KivBenchDialog& d, const std::string& root, int frame, int controls) {
    std::string name = "Section" + std::to_string(frame + 1);
    Append(d.description,
           "KivDlgFrame %s\n{\n  FATHER = %s;\n  STYLE = KivDlgGridLayout;\n"
           "  GRID = { %d, %d, 1, 1, KIVGRID_4SIDES };\n",
           name.c_str(), root.c_str(), frame / kFrameColumns, frame % kFrameColumns);
    // The editors' column stretches; it exists once a frame reaches it.
    if (controls >= 2) d.description += "  COLRES = { 1 };\n";
    d.description += "}\n\n";
    Append(d.messages, "%s.Title = \"Section %d\";\n", name.c_str(), frame + 1);
    d.names.push_back(name);

    for (int i = 0; i < controls; ++i) {
        int row = i / kRowControls, column = i % kRowControls;
        const ControlShape& shape = ShapeAt(row, column);
        std::string control = std::string(shape.stem) + std::to_string(frame + 1) + "x" + std::to_string(row + 1);
        Append(d.description, "%s %s\n{\n  FATHER = %s;\n", shape.class_name, control.c_str(), name.c_str());
        if (*shape.style) Append(d.description, "  STYLE = %s;\n", shape.style);
        d.description += shape.lines;
        Append(d.description, "  GRID = { %d, %d, 1, 1, %s };\n}\n\n", row, column, shape.justification);

        Append(d.messages, "%s.%s.Title = \"%s %d.%d\";\n", name.c_str(), control.c_str(), shape.stem, frame + 1,
               row + 1);
        if (!shape.has_title_only)
            Append(d.messages, "%s.%s.Help = \"Value %d of section %d\";\n", name.c_str(), control.c_str(), row + 1,
                   frame + 1);
        if (&shape == &kPush)
            Append(d.resources, "%s.%s.Icon = \"apply_%d\";\n", name.c_str(), control.c_str(), (frame + row) % 8);
        d.names.push_back(control);
    }
}

bool WriteFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    return static_cast<bool>(out);
}

}  // namespace

KivBenchDialog MakeBenchDialog(const std::string& name, int widgets) {
    KivBenchDialog d;
    d.widgets = std::max(widgets, 2);
    // The fewest frames whose 24 places hold the remaining widgets.
    d.frames = (d.widgets - 1 + kFrameControls) / (kFrameControls + 1);
    int controls = d.widgets - 1 - d.frames;
    d.names.reserve(static_cast<std::size_t>(d.widgets));
    d.description.reserve(static_cast<std::size_t>(d.widgets) * 110);
    d.messages.reserve(static_cast<std::size_t>(d.widgets) * 60);
    AppendDialog(d, name);
    for (int f = 0; f < d.frames; ++f)
        AppendFrame(d, name, f, std::min(kFrameControls, controls - f * kFrameControls));
    return d;
}

bool WriteBenchDialog(const KivBenchDialog& dialog, const std::string& directory, const std::string& name) {
    std::string stem = directory + "/" + name;
    return WriteFile(stem + ".KivDlg", dialog.description) && WriteFile(stem + ".KivMsg", dialog.messages) &&
           WriteFile(stem + ".KivRsc", dialog.resources);
}
