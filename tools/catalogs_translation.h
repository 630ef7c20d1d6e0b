// kivdb catalogs --export po|xliff and --import FILE: a language's message
// catalog in and out of the translators' own files (translation/), over
// the same reading of the description and its catalogs as the check.
#pragma once

#include <string>

#include "tools/command.h"

namespace kivdb_tool {

// Writes the file of one language, to `output` or else to standard output.
int RunCatalogsExport(const std::string& argument, const CommonOptions& common, const std::string& format,
                      const std::string& output);
// Takes a translator's file into the language's message catalog: printed,
// or with `in_place` written; nothing at all when the file has a problem.
int RunCatalogsImport(const std::string& argument, const CommonOptions& common, const std::string& file,
                      bool in_place);

}  // namespace kivdb_tool
