// The style sheet and the script of the preview page.
#pragma once

namespace kivrender {

// The style sheet; "@LINE@" stands for the font's line height in pixels.
extern const char* const kPageStyle;
// The page script: visibility of pages and menus, clicks, hover texts.
extern const char* const kPageScript;

}  // namespace kivrender
