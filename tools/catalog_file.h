// The commands read catalog files through the catalog file of the
// canonical form, by its short names.
#pragma once

#include "format/catalog_file.h"

namespace kivdb_tool {

using kivdb_format::CatalogEntry;
using kivdb_format::CatalogFile;
using kivdb_format::ParseCatalog;

}  // namespace kivdb_tool
