// Loading description texts from a temporary directory in tests.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "model/dialog_node.h"
#include "reader/resource_parser.h"
#include "tests/support/temp_dir.h"


// The tree of a load, released with the loader.
struct Loaded {
    int ok = 0;
    KivDBDialog* root = nullptr;
    std::string error;
    int line = 0;
    std::string words;     // the message as data: its words
    int words_line = -1;   // and the line its prefix names

    Loaded() = default;
    Loaded(const Loaded&) = delete;
    Loaded& operator=(const Loaded&) = delete;
    ~Loaded() { Take(); }
    void Take() {
        if (root) root->Release();
        root = nullptr;
    }
    void From(KivDBResourceParser& parser, int result) {
        Take();
        ok = result;
        root = result ? parser.GetDBDialog() : nullptr;
        KivString message;
        line = parser.GetError(message);
        error = message.CastToCharPtr();
        KivString text;
        words_line = parser.GetErrorWords(text);
        words = text.CastToCharPtr();
    }
};

// Loads a description text as "T" from a fresh directory.
inline void LoadText(Loaded& out, const std::string& text,
                     KivDBResourceParser::KivDBParserMode mode = KivDBResourceParser::KivDBParserStructureOnly) {
    TempDir dir;
    dir.Write("T.KivDlg", text);
    KivDBResourceParser parser;
    parser.SetMode(mode);
    out.From(parser, parser.LoadDialogResources("T", dir.Path().c_str()));
}

// The node of that name in a tree (pre-order), or null.
inline KivDBDialog* FindNode(KivDBDialog* node, const std::string& name) {
    if (!node) return nullptr;
    if (std::string(node->GetName().CastToCharPtr()) == name) return node;
    for (int i = 1; i <= node->GetChildCount(); ++i)
        if (KivDBDialog* found = FindNode(node->GetChild(i), name)) return found;
    return nullptr;
}
