#include "tools/fit_report.h"

#include <algorithm>
#include <cstdio>

#include "check/checker.h"
#include "geometry/translation_fit.h"
#include "host/catalog_names.h"
#include "host/environment.h"
#include "host/input_file.h"
#include "model/dialog_node.h"
#include "reader/source_map.h"
#include "session/fit_code.h"
#include "tools/messages.h"

namespace kivdb_tool {

bool OpenPreviewFont(KivGeoFont& font) {
    std::string error;
    if (font.Open(kKivGeoDefaultFontPath, kKivGeoDefaultFontPixels, error)) return true;
    PrintMessage(Severity::kError, "kivdb", error + " (Debian: apt-get install fonts-dejavu-core)");
    return false;
}

namespace {

// The directories the reader searches for the catalogs.
std::vector<std::string> SearchDirectories(const DescriptionSource& source) {
    if (source.has_search_path) return kiv_catalog_names::SplitSearchPath(source.search_path);
    const char* env = KivGetEnv("KivMsgCatalogPath");
    return kiv_catalog_names::SplitSearchPath(env ? env : "");
}

std::string CatalogFile(const DescriptionSource& source, const KivDBDialog& root, kiv_catalog_names::Catalog catalog) {
    return kiv_catalog_names::CatalogFileName(source.name.empty() ? std::string(root.GetName().View()) : source.name, catalog);
}

// A path as the user would write it: "./fr/X" is "fr/X".
std::string AsShown(std::string path) { return path.rfind("./", 0) == 0 ? path.substr(2) : path; }

}  // namespace

std::string MessageCatalogShown(const DescriptionSource& source, const KivDBDialog& root) {
    std::string directory;
    return AsShown(kiv_catalog_names::FindAlong(SearchDirectories(source),
                                            CatalogFile(source, root, kiv_catalog_names::Catalog::kMessages), directory));
}

CatalogSurvey SurveyCatalogs(const DescriptionSource& source, const KivDBDialog& root) {
    struct Said {
        kiv_catalog_names::Catalog catalog;
        const char* read;    // what the catalog gives, when read
        const char* absent;  // what the dialog lacks without it
        bool needed;         // its absence is a missing catalog
    };
    static constexpr Said kSaid[] = {{kiv_catalog_names::Catalog::kMessages, "texts", "the dialog shows no texts", true},
                                     {kiv_catalog_names::Catalog::kResources, "icons", "no icons", false}};
    CatalogSurvey survey;
    const std::vector<std::string> directories = SearchDirectories(source);
    for (const Said& said : kSaid) {
        const std::string name = CatalogFile(source, root, said.catalog);
        std::vector<std::string> lacking;
        std::string read;
        for (const std::string& directory : directories) {
            const std::string file = directory + "/" + name;
            if (KivCanOpenInput(file.c_str())) {
                read = AsShown(file);
                break;
            }
            lacking.push_back(AsShown(directory));
        }
        std::string lacks;
        for (const std::string& directory : lacking) lacks += (lacks.empty() ? "" : ", ") + directory;
        if (!read.empty() && lacking.empty()) {
            survey.notes.push_back(std::string(said.read) + " from " + read);
        } else if (!read.empty()) {
            survey.missing.push_back("no " + name + " in " + lacks + ": the " + said.read + " come from " + read);
        } else {
            const std::string note = "no " + name + (lacks.empty() ? " (no catalog path)" : " in " + lacks) + ": " + said.absent;
            (said.needed ? survey.missing : survey.notes).push_back(note);
        }
    }
    survey.notes.insert(survey.notes.end(), survey.missing.begin(), survey.missing.end());
    return survey;
}

LineOfNode LinesFrom(const KivDBSourceMap& map) {
    return [&map](const KivDBDialog* node) {
        const KivDBBlockSpan* block = map.BlockOf(node);
        return block ? block->block.begin.line : 1;
    };
}

LineOfNode LinesFrom(std::vector<KivDBBlockLine> lines) {
    auto by_node = [](const KivDBBlockLine& a, const KivDBBlockLine& b) { return std::less<>()(a.node, b.node); };
    std::sort(lines.begin(), lines.end(), by_node);
    return [lines = std::move(lines), by_node](const KivDBDialog* node) {
        auto found = std::lower_bound(lines.begin(), lines.end(), KivDBBlockLine{node, 0}, by_node);
        return found != lines.end() && found->node == node ? found->line : 1;
    };
}

int PrintMisfits(const DescriptionSource& source, const LineOfNode& line_of, const KivGeoLayout& layout,
                 const std::string& origin) {
    for (const KivGeoMisfit& misfit : layout.misfits) {
        const int line = line_of(layout.widgets[static_cast<std::size_t>(misfit.widget)].node);
        PrintMessage(SeverityOf(kivdb_session::FitCode(misfit).severity), source.Shown() + ":" + std::to_string(line),
                     KivGeoDescribeMisfit(layout, misfit) + (origin.empty() ? "" : " in " + origin));
    }
    return static_cast<int>(layout.misfits.size());
}

int RunFitCheck(const std::string& argument, const CommonOptions& options) {
    DescriptionSource source = Resolve(argument, options);
    Loaded loaded = LoadMappedOrReport(source, 1);
    if (!loaded.ok()) return kFailure;
    KivGeoFont font;
    if (!OpenPreviewFont(font)) return kFailure;
    const KivGeoLayout layout = KivGeoLayOut(*loaded.root, font, KivGeoOptions{});
    return PrintMisfits(source, LinesFrom(*loaded.map), layout, MessageCatalogShown(source, *loaded.root)) ? kFailure : kSuccess;
}

int FitUsageError() {
    PrintMessage(Severity::kError, "kivdb catalogs", "--fit reports only the fit; it does not go with --update, --init or --stats");
    return kUsage;
}

}  // namespace kivdb_tool
