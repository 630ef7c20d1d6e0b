// kivdb preview NAME|FILE: the dialog drawn as one self-contained HTML page
// (or a PNG of it), in the language of --path, with the texts that do not
// fit outlined and reported. The geometry is geometry/, the page render/.
// With --toolkit qt the same dialog is a real Qt window instead (qt_preview/).
#include <charconv>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "geometry/geometry.h"
#include "geometry/pseudo_locale.h"
#include "host/catalog_names.h"
#include "host/catalogs.h"
#include "model/dialog_node.h"
#include "render/html_page.h"
#include "render/png_snapshot.h"
#include "session/file_write.h"
#include "tools/command.h"
#include "tools/description.h"
#include "tools/fit_report.h"
#include "tools/messages.h"
#include "tools/process_heap.h"
#ifdef KIVDB_HAVE_QT_PREVIEW
#include "qt_preview/qt_preview.h"
#endif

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
    std::string toolkit = "html";
    std::string boxes;
    bool window = false;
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

#ifdef KIVDB_HAVE_QT_PREVIEW
// The real window: drawn offscreen to --png, measured to --boxes, or shown
// live with --window.
int RunQtPreview(const PreviewOptions& options, const KivGeoOptions& geometry) {
    const DescriptionSource source = Resolve(options.argument, options.common);
    KivQtPreviewSettings settings;
    settings.catalog_name = source.name;
    settings.catalog_path = source.has_search_path ? source.search_path : std::string();
    settings.width = geometry.width;
    settings.height = geometry.height;
    settings.page = options.page;
    auto report = [&](const std::string& message) { PrintMessage(Severity::kWarning, source.Shown(), message); };
    if (options.window) {
        if (source.standard_input) {
            PrintMessage(Severity::kError, "kivdb preview", "--window watches a file: it cannot read standard input");
            return kUsage;
        }
        if (!KivQtPreviewHasDisplay()) {
            PrintMessage(Severity::kError, "kivdb preview", "--window needs a desktop to show the window on (no DISPLAY)");
            return kFailure;
        }
        KivQtPreviewApplication application(false, kKivGeoDefaultFontPixels);
        std::vector<std::string> watched{source.file};
        for (const std::string& folder : kiv_catalog_names::SplitSearchPath(settings.catalog_path))
            for (kiv_catalog_names::Catalog catalog : kiv_catalog_names::kCatalogs)
                watched.push_back(folder + "/" + kiv_catalog_names::CatalogFileName(source.name, catalog));
        auto load = [&](std::string& error) -> KivDBDialog* {
            Loaded loaded = Load(source, 0);
            error = loaded.line > 0 ? "line " + std::to_string(loaded.line) + ": " + loaded.message : loaded.message;
            return loaded.root.release();
        };
        return KivQtPreviewLive(application, load, settings, watched, report);
    }
    TreePtr root = LoadOrReport(source, 0);
    if (!root) return kFailure;
    KivQtPreviewApplication application(true, kKivGeoDefaultFontPixels);
    std::string error;
    std::unique_ptr<KivQtPreviewWindow> window = KivQtPreviewWindow::Build(*root, settings, error);
    if (!window) {
        PrintMessage(Severity::kError, source.Shown(), error);
        return kFailure;
    }
    for (const std::string& warning : window->Warnings()) report(warning);
    if (!options.png.empty() && !window->SavePng(options.png, error)) {
        PrintMessage(Severity::kError, "kivdb preview", error);
        return kFailure;
    }
    if (!options.boxes.empty() && !WriteOutput(options.boxes, window->BoxesJson())) return kFailure;
    return kSuccess;
}
#endif

int RunPreview(const PreviewOptions& options) {
    KivGeoOptions geometry;
    if (!options.size.empty() && !ParseSize(options.size, geometry.width, geometry.height)) {
        PrintMessage(Severity::kError, "kivdb preview", "--size takes WIDTHxHEIGHT in pixels (1 to 16384), not '" + options.size + "'");
        return kUsage;
    }
    if (options.toolkit == "qt") {
        if (!options.pseudo.empty() || !options.output.empty()) {
            PrintMessage(Severity::kError, "kivdb preview", "--toolkit qt takes neither -o nor --pseudo: they are the HTML preview's");
            return kUsage;
        }
        if (options.png.empty() && options.boxes.empty() && !options.window) {
            PrintMessage(Severity::kError, "kivdb preview", "--toolkit qt needs --png OUT.png, --boxes OUT.json or --window");
            return kUsage;
        }
#ifdef KIVDB_HAVE_QT_PREVIEW
        return RunQtPreview(options, geometry);
#else
        PrintMessage(Severity::kError, "kivdb preview", "this kivdb was built without Qt: --toolkit qt is not available");
        return kFailure;
#endif
    }
    if (!options.boxes.empty() || options.window) {
        PrintMessage(Severity::kError, "kivdb preview", "--boxes and --window draw the real window: add --toolkit qt");
        return kUsage;
    }
    if (!options.pseudo.empty() && options.pseudo != "accents" && options.pseudo != "rtl") {
        PrintMessage(Severity::kError, "kivdb preview", "--pseudo takes no value or 'rtl', not '" + options.pseudo + "'");
        return kUsage;
    }
    DescriptionSource source = Resolve(options.argument, options.common);
    // The tree and where its blocks begin, for the misfits' lines: no
    // source map, no text kept.
    std::vector<KivDBBlockLine> block_lines;
    Loaded loaded = LoadTree(source, options.common.Mode(1), &block_lines);
    if (!loaded.ok()) {
        PrintLoadError(source, loaded);
        return kFailure;
    }
    // Nothing is loaded again: the catalogs the host keeps for later loads
    // would stay beside the layout and the page.
    KivForgetParsedCatalogs();
    ReturnFreedHeap();
    KivDBDialog* root = loaded.root.get();
    KivGeoFont font;
    if (!OpenPreviewFont(font)) return kFailure;
    std::string origin = MessageCatalogShown(source, *root);
    // Said on the page, and on stderr where the path lacks a catalog.
    CatalogSurvey catalogs;
    if (options.common.Mode(1) == 1) catalogs = SurveyCatalogs(source, *root);
    for (const std::string& note : catalogs.missing) PrintMessage(Severity::kNote, source.Shown(), note);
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
    const int misfits = PrintMisfits(source, LinesFrom(std::move(block_lines)), layout, origin);

    KivRenderOptions render;
    render.title = source.name + " (kivdb preview)";
    render.font_path = font.Path();
    render.notes = std::move(catalogs.notes);
    std::string error;
    if (options.png.empty() && (options.output.empty() || options.output == "-")) {
        // Straight to standard output as it is made: the page of a large
        // dialog is never held whole.
        auto write = [](std::string_view piece) { return std::fwrite(piece.data(), 1, piece.size(), stdout) == piece.size(); };
        if (!KivWriteHtml(layout, render, error, write)) {
            PrintMessage(Severity::kError, "kivdb preview", error);
            return kFailure;
        }
        return misfits > 0 && options.werror ? kFailure : kSuccess;
    }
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
    app->add_option("--toolkit", options->toolkit, "html: the drawn preview (default); qt: the real Qt window")
        ->check(CLI::IsMember({"html", "qt"}))
        ->type_name("html|qt");
    app->add_option("--boxes", options->boxes, "With --toolkit qt: write every widget's box from Qt as JSON")
        ->type_name("OUT.json");
    app->add_flag("--window", options->window,
                  "With --toolkit qt: open the window on the desktop, rebuilt when the file or its catalogs change");
    return {app, [options] { return RunPreview(*options); }};
}

}  // namespace kivdb_tool
