// The dialog as the preview draws it: the geometry's layout of a tree,
// rendered as the preview's self-contained page, with the studio's hand on
// it (assets/frame.js): the version the page draws and, for every widget,
// its box and for every grid its lines, so that the studio's page can
// select, move, span and drop on the drawing itself.
#pragma once

#include <string>

class KivDBDialog;

namespace kivdb_studio {

// True when the studio was built with the preview.
bool HasPreview();

// The page for the tree at that version, or empty with `error` set (no
// preview built, or the font cannot be opened). Without `with_font`, the
// font's data is left out: the page is the next drawing for one that has it
// (frame.js takes its drawing over).
std::string PreviewPage(const KivDBDialog& root, const std::string& title, long version, bool with_font,
                        std::string& error);

}  // namespace kivdb_studio
