// How the command talks to its user on stderr: "WHERE: SEVERITY: MESSAGE"
// lines, coloured on a terminal, warnings held back under -q.
//
// The settings are the process's, like its streams: the command line sets
// them once (--color, -q) before any subcommand runs.
#pragma once

#include <cstdio>
#include <string>

#include "check/checker.h"

namespace kivdb_tool {

enum class Severity { kError, kWarning, kNote };
// How a problem of that severity is said.
inline Severity SeverityOf(KivDBSeverity severity) {
    return severity == KivDBSeverity::Error ? Severity::kError : Severity::kWarning;
}

enum class ColorMode { kAuto, kAlways, kNever };

void SetColorMode(ColorMode mode);
void SetQuiet(bool quiet);
// Under -q only errors are shown: no warnings, notes or diffs.
bool Quiet();

// Whether text written to `stream` gets colour: always or never as asked;
// on auto only when the stream is a terminal, NO_COLOR is unset or empty
// and TERM is not "dumb".
bool UsesColor(std::FILE* stream);

// The escape sequences of the few styles the command uses.
enum class Paint { kBold, kError, kWarning, kNote, kRemoved, kAdded, kHunk };
// `text` in `paint` when `stream` gets colour, else `text` as it is.
std::string Painted(std::FILE* stream, Paint paint, const std::string& text);

// "WHERE: SEVERITY: MESSAGE" on stderr; WHERE is "FILE", "FILE:LINE" or
// the command's own name.
void PrintMessage(Severity severity, const std::string& where, const std::string& message);
// The line PrintMessage would print, empty when it prints none: for a
// command that reports thousands of findings and writes them at once.
std::string MessageLine(Severity severity, const std::string& where, const std::string& message);

// Lines already in that form ("FILE:LINE: error: ..." a line), each printed
// as PrintMessage would; a line of another shape is printed as it is.
void PrintMessageLines(const std::string& lines);

}  // namespace kivdb_tool
