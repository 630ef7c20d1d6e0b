// What the server works out from one text: the checker's problems and the
// tree of blocks with their places in the text. Made from a copy of the
// text, so it can be made off the message loop.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace kivdb_lsp {

// A byte range of the text.
struct Span {
    std::size_t begin = 0;
    std::size_t end = 0;
};

struct Fix {
    std::string title;
    Span span;
    std::string replacement;
};

struct Problem {
    Span span;
    int severity = 1;  // 1 error, 2 warning, 3 information, 4 hint
    std::string code;
    std::string message;
    std::vector<Fix> fixes;
};

struct Analysis {
    std::vector<Problem> problems;
};

Analysis Analyze(const std::string& text, const std::string& name, const std::string& search_path);

}  // namespace kivdb_lsp
