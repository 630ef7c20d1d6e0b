#include "tools/tree_text.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "format/rewrite_losses.h"
#include "tools/file_write.h"

namespace fs = std::filesystem;

namespace kivdb_tool {

namespace {

// Loads a text as a description of that name, from a private directory.
TreePtr LoadText(const std::string& name, const std::string& text, std::string& error) {
    std::error_code no_temp;
    fs::path temp = fs::temp_directory_path(no_temp);
    std::string pattern = ((no_temp ? fs::path("/tmp") : temp) / "kivdb-XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data())) {
        error = "cannot make a temporary directory";
        return nullptr;
    }
    std::string directory = buffer.data();
    std::string file = directory + "/" + name + ".KivDlg";
    TreePtr root;
    error = WriteFileSafely(file, text);
    if (error.empty()) {
        CommonOptions options;
        DescriptionSource source = Resolve(file, options);
        Loaded loaded = Load(source, 0);
        if (loaded.ok()) root = std::move(loaded.root);
        else error = "line " + std::to_string(loaded.line) + ": " + loaded.message;
    }
    std::error_code ignored;
    fs::remove_all(directory, ignored);
    return root;
}

}  // namespace

std::string WhatRewritingLoses(const DescriptionSource& source, const KivDBDialog& root, const std::string& original,
                               const std::string& canonical) {
    auto load = [&](const std::string& text, std::string& error) { return LoadText(source.name, text, error).release(); };
    std::string errors;
    for (const kivdb_format::RewriteLoss& loss : kivdb_format::RewriteLosses(root, original, canonical, load))
        errors += (errors.empty() ? "" : "\n") + source.Shown() + ":" + std::to_string(loss.line) + ": error: " + loss.message;
    return errors;
}

int WriteRewritten(const DescriptionSource& source, const KivDBDialog& root, const std::string& original,
                   const std::string& canonical, bool in_place) {
    // What the canonical form cannot hold is refused rather than dropped.
    std::string loss = WhatRewritingLoses(source, root, original, canonical);
    if (!loss.empty()) {
        std::fprintf(stderr, "%s\n", loss.c_str());
        return kFailure;
    }
    if (!in_place) {
        std::fwrite(canonical.data(), 1, canonical.size(), stdout);
        return kSuccess;
    }
    if (canonical == original) return kSuccess;
    std::string error = WriteFileSafely(source.file, canonical);
    if (!error.empty()) {
        std::fprintf(stderr, "%s: error: %s\n", source.Shown().c_str(), error.c_str());
        return kFailure;
    }
    return kSuccess;
}

}  // namespace kivdb_tool
