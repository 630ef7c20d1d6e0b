#include "tools/fit_report.h"

#include <cstdio>

#include "check/checker.h"
#include "geometry/translation_fit.h"
#include "host/environment.h"
#include "model/dialog_node.h"
#include "reader/source_map.h"
#include "session/catalog_names.h"
#include "tools/messages.h"

namespace kivdb_tool {

bool OpenPreviewFont(KivGeoFont& font) {
    std::string error;
    if (font.Open(kKivGeoDefaultFontPath, kKivGeoDefaultFontPixels, error)) return true;
    PrintMessage(Severity::kError, "kivdb", error + " (Debian: apt-get install fonts-dejavu-core)");
    return false;
}

std::string MessageCatalogShown(const DescriptionSource& source, const KivDBDialog& root) {
    const std::string name = source.name.empty() ? std::string(root.GetName().View()) : source.name;
    std::string list = source.has_search_path ? source.search_path : "";
    if (!source.has_search_path) {
        const char* env = KivGetEnv("KivMsgCatalogPath");
        list = env ? env : "";
    }
    std::string directory;
    std::string file = kivdb_session::FindAlong(kivdb_session::SplitSearchPath(list),
                                                kivdb_session::CatalogFileName(name, kivdb_session::Catalog::kMessages), directory);
    return file.rfind("./", 0) == 0 ? file.substr(2) : file;
}

int PrintMisfits(const DescriptionSource& source, const KivDBSourceMap& map, const KivGeoLayout& layout,
                 const std::string& origin) {
    for (const KivGeoMisfit& misfit : layout.misfits) {
        const KivDBBlockSpan* block = map.BlockOf(layout.widgets[static_cast<std::size_t>(misfit.widget)].node);
        PrintMessage(SeverityOf(KivDBCodeRow(KivDBCode::TranslationFit).severity), source.Shown() + ":" + std::to_string(block ? block->block.begin.line : 1),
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
    return PrintMisfits(source, *loaded.map, layout, MessageCatalogShown(source, *loaded.root)) ? kFailure : kSuccess;
}

int FitUsageError() {
    PrintMessage(Severity::kError, "kivdb catalogs", "--fit reports only the fit; it does not go with --update, --init or --stats");
    return kUsage;
}

}  // namespace kivdb_tool
