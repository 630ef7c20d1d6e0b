// Whether the writer's form of a description keeps everything its file held.
#pragma once

#include <string>

namespace kivdb_studio {

struct ReadBack {
    bool ok = false;
    std::string error;  // the reader's message when it does not load
    int line = 0;       // 1-based line of that message
    std::string node;   // the block it falls in
};

// The reader's message without its "Line N : " (the line is given apart).
std::string WithoutLinePrefix(const std::string& message);

// Reads a description text as the reader would read its file (structure only).
ReadBack ReadText(const std::string& name, const std::string& text);

// Empty when `canonical`, the writer's text for the tree read from
// `original`, loses nothing of it; else what it would lose: comments, blocks
// outside the tree, settings that would not read back the same.
std::string WhatRewritingLoses(const std::string& name, const std::string& original, const std::string& canonical);

}  // namespace kivdb_studio
