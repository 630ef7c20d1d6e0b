// kivdb preview NAME|FILE: the dialog drawn as one self-contained HTML page
// (or a PNG of it), in the language of --path, with the texts that do not
// fit outlined and reported. The geometry is geometry/, the page render/.
#include <charconv>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "geometry/geometry.h"
#include "geometry/pseudo_locale.h"
#include "model/dialog_node.h"
#include "render/html_page.h"
#include "render/png_snapshot.h"
#include "session/file_write.h"
#include "tools/command.h"
#include "tools/description.h"
#include "tools/fit_report.h"
#include "tools/messages.h"

namespace kivdb_tool {

namespace {

struct PreviewOptions {
    CommonOptions common;
    std::string argument;
    std::string output;
    std::string png;
    std::string size;
    std::string page;
    std::string pseudo;  // empty, "accents" or "rtl"
    bool werror = false;
};

// "640x480" gives 640 and 480.
bool ParseSize(const std::string& text, int& width, int& height) {
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    auto number = [](std::string_view digits, int& value) {
        auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        return error == std::errc() && end == digits.data() + digits.size() && value >= 1 && value <= 16384;
    };
    const std::string_view all(text);
    return number(all.substr(0, x), width) && number(all.substr(x + 1), height);
}

bool WriteOutput(const std::string& path, const std::string& text) {
    if (path.empty() || path == "-") return std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    std::string error = kivdb_session::WriteFileSafely(path, text);
    if (error.empty()) return true;
    PrintMessage(Severity::kError, path, error);
    return false;
}

int RunPreview(const PreviewOptions& options) {
    KivGeoOptions geometry;
    if (!options.size.empty() && !ParseSize(options.size, geometry.width, geometry.height)) {
        PrintMessage(Severity::kError, "kivdb preview", "--size takes WIDTHxHEIGHT in pixels (1 to 16384), not '" + options.size + "'");
        return kUsage;
    }
    if (!options.pseudo.empty() && options.pseudo != "accents" && options.pseudo != "rtl") {
        PrintMessage(Severity::kError, "kivdb preview", "--pseudo takes no value or 'rtl', not '" + options.pseudo + "'");
        return kUsage;
    }
    DescriptionSource source = Resolve(options.argument, options.common);
    Loaded loaded = LoadMappedOrReport(source, options.common.Mode(1));
    if (!loaded.ok()) return kFailure;
    KivDBDialog* root = loaded.root.get();
    KivGeoFont font;
    if (!OpenPreviewFont(font)) return kFailure;
    std::string origin = MessageCatalogShown(source, *root);
    if (!options.pseudo.empty()) {
        KivGeoPseudoLocalize(*root);
        geometry.right_to_left = options.pseudo == "rtl";
        origin = geometry.right_to_left ? "the right-to-left pseudo-locale" : "the pseudo-locale";
    }
    geometry.page = options.page;
    const KivGeoLayout layout = KivGeoLayOut(*root, font, geometry);
    if (!layout.page_found) {
        PrintMessage(Severity::kError, source.Shown(), "no tab page named '" + options.page + "'");
        return kFailure;
    }
    const int misfits = PrintMisfits(source, *loaded.map, layout, origin);

    KivRenderOptions render;
    render.title = source.name + " (kivdb preview)";
    render.font_path = font.Path();
    std::string error;
    const std::string html = KivRenderHtml(layout, render, error);
    if (html.empty()) {
        PrintMessage(Severity::kError, "kivdb preview", error);
        return kFailure;
    }
    if (!options.png.empty()) {
        std::string png;
        if (!KivRenderPng(html, layout.page.width, layout.page.height, png, error)) {
            PrintMessage(Severity::kError, "kivdb preview", error);
            return kFailure;
        }
        if (!WriteOutput(options.png, png)) return kFailure;
        if (!options.output.empty() && !WriteOutput(options.output, html)) return kFailure;
    } else if (!WriteOutput(options.output, html)) {
        return kFailure;
    }
    return misfits > 0 && options.werror ? kFailure : kSuccess;
}

}  // namespace

Command AddPreviewCommand(CLI::App& tool) {
    auto options = std::make_shared<PreviewOptions>();
    CLI::App* app = tool.add_subcommand("preview", "Draw the dialog as a self-contained HTML page or a PNG");
    app->add_option("description", options->argument, "Description to draw")->required()->type_name("NAME|FILE|-");
    AddCommonOptions(*app, options->common, 1);
    AddStandardInputOption(*app, options->common);
    app->add_option("-o,--output", options->output, "Write the HTML page there (default: standard output)")
        ->type_name("OUT.html");
    app->add_option("--png", options->png, "Write a screenshot taken by headless Chromium")->type_name("OUT.png");
    app->add_option("--size", options->size, "The window's size (default: its WIDTH and HEIGHT)")->type_name("WxH");
    app->add_option("--page", options->page, "The tab page to show")->type_name("NAME");
    // A flag that may take a value: "--pseudo" alone, or "--pseudo=rtl".
    app->add_flag("--pseudo{accents}", options->pseudo,
                  "Pseudo-localize: texts 30% longer with accented letters; --pseudo=rtl also mirrors right to left")
        ->type_name("[=rtl]");
    app->add_flag("--werror", options->werror, "Exit 1 when a text does not fit");
    return {app, [options] { return RunPreview(*options); }};
}

}  // namespace kivdb_tool
