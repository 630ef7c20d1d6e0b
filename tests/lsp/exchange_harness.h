// Recorded exchanges with the server, run in process with a stepped clock.
//
// An exchange file is a list of lines:
//   fixture NAME        the fixture tests/lsp/fixtures/NAME, its markers taken out
//   no-path             (before the first message) the server gets no --path;
//                       else it has the fixtures' directory
//   fit-limit BYTES     (before the first message) the size past which the
//                       server works out no translation fit
//   --> JSON            a message from the client
//   -->raw TEXT         a body sent as it stands (for malformed messages)
//   <-- JSON            the next message from the server, exactly ("jsonrpc" aside)
//   <~~ JSON            the next message from the server holds at least this
//   ... MS              MS milliseconds pass; due diagnostics are computed
//                       and published
//   start MS            MS milliseconds pass; due diagnostics are started
//                       and left running
//   workdir             (first) the fixtures are copied to a fresh directory,
//                       which "$DIR" then names, and removed at the end
//   open NAME           the client opens $DIR/NAME and tells the server
//   apply               the client applies the workspace edit of the last
//                       answer to its buffers (read from disk at first
//                       need), and sends the new texts of the fixture's and
//                       the opened files, never those of any other
//   save                the client writes every buffer to its file
//   file NAME "TEXT"    $DIR/NAME on disk holds the text (a JSON string)
//   write NAME "TEXT"   another program writes the text to $DIR/NAME
//   # ...               a remark
// In JSON, "$TEXT" stands for the fixture's text as a string, "$URI" for its
// URI, "$DIR" (in any string or key) for the fixtures' directory, "@m" for
// the position of the marker |m|, "@m+N" for N units further on its line and
// "@m..n" for the range from |m| to |n|. In an expected array, a last
// element "..." lets the actual array have more elements. A marker is a lowercase letter and an optional digit
// between bars, counted in UTF-16 units (or in the encoding the file names
// with "encoding utf-8" / "encoding utf-32").
#pragma once

#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "lsp/position_map.h"

namespace kivdb_lsp_test {

struct Fixture {
    std::string text;
    std::map<std::string, std::size_t> markers;  // marker name to byte offset in `text`
};

// Takes the |m| markers out of a text.
Fixture ParseFixture(const std::string& marked);

// Runs one exchange file; empty when every expectation held, else what went
// wrong, with the line of the file.
std::string RunExchange(const std::string& path, const std::string& fixtures_dir);

}  // namespace kivdb_lsp_test
