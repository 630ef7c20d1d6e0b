// The translation fit of a description, as `kivdb preview` and `kivdb
// catalogs --fit` report it: "FILE:LINE: warning: "Title" of OkButton is
// 38 px wider than its cell in fr/Settings.KivMsg".
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "geometry/font_metrics.h"
#include "geometry/geometry.h"
#include "reader/resource_parser.h"
#include "tools/description.h"

class KivDBDialog;
class KivDBSourceMap;

namespace kivdb_tool {

// Opens the preview font; on failure prints why and gives false.
bool OpenPreviewFont(KivGeoFont& font);

// The message catalog the texts of `root` were read from, as the user would
// name it: the first directory of the search path holding NAME.KivMsg (NAME
// the root's for standard input without --name); empty when none has it.
std::string MessageCatalogShown(const DescriptionSource& source, const KivDBDialog& root);

// Where each catalog of `root` was read from, along its search path, as
// notes for the page ("texts from fr/Settings.KivMsg", "no Settings.KivRsc
// in fr, .: no icons"); `missing` holds those about a catalog that a
// directory before the one read lacks, or about texts found nowhere.
struct CatalogSurvey {
    std::vector<std::string> notes;
    std::vector<std::string> missing;  // also in notes
};
CatalogSurvey SurveyCatalogs(const DescriptionSource& source, const KivDBDialog& root);

// The line of a node's block (1 for a node of no block), from a source map
// or from the block lines of a load (reader/resource_parser.h), which cost a
// small fraction of the map.
using LineOfNode = std::function<int(const KivDBDialog*)>;
LineOfNode LinesFrom(const KivDBSourceMap& map);
LineOfNode LinesFrom(std::vector<KivDBBlockLine> lines);

// Prints one warning per misfit of the layout on stderr, at the line of its
// node's block; `origin` ends each ("fr/Settings.KivMsg", "the
// pseudo-locale"). Gives the count.
int PrintMisfits(const DescriptionSource& source, const LineOfNode& line_of, const KivGeoLayout& layout,
                 const std::string& origin);

// kivdb catalogs --fit: loads with texts, lays out at the dialog's own size
// and prints the misfits. 0 when every text fits, 1 otherwise or when the
// description does not load.
int RunFitCheck(const std::string& argument, const CommonOptions& options);
// --fit given with --update, --init or --stats: says so, gives the usage
// status.
int FitUsageError();

}  // namespace kivdb_tool
