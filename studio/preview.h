// The dialog as the preview draws it: the geometry's layout of a tree,
// rendered as the preview's self-contained page.
#pragma once

#include <string>

class KivDBDialog;

namespace kivdb_studio {

// True when the studio was built with the preview.
bool HasPreview();

// The page for the tree, or empty with `error` set (no preview built, or
// the font cannot be opened).
std::string PreviewPage(const KivDBDialog& root, const std::string& title, std::string& error);

}  // namespace kivdb_studio
