// The preview page: a layout (geometry/) in, one self-contained HTML page
// out. No network and no other file: the font the layout was measured with
// is embedded as a data URL, the script and style are inline, and a content
// security policy forbids every load from elsewhere.
//
// Every widget is a box placed at the pixel the layout gave it (absolute
// positions, no CSS grid or flow, so the page cannot drift from the
// geometry), drawn by kind. Tabs switch pages, the bar menu and its sub
// menus open on click, contextual menus on a right click; hovering a widget
// shows its node name, kind and catalog key, hovering the thin guides along
// a grid's top and left edges explains the column or row (minimum, natural,
// share of the extra space, span contributions). Texts that do not fit are
// outlined; a root given less room than its content needs has the room it
// was given drawn dashed. Below the drawing, the notes: the options' (where
// the texts come from, say) and each misfit of the root's size.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "geometry/geometry.h"

struct KivRenderOptions {
    std::string title;      // the page's title
    std::string language;   // the lang attribute, "en" when empty
    std::string font_path;  // the font the layout was measured with
    // false: the font's data left out (its URL empty), for a viewer that has
    // it from an earlier page; the file is then not read.
    bool embed_font = true;
    std::vector<std::string> notes;  // said below the drawing, one paragraph each
};

// The page, or an empty text with `error` set when the font cannot be read.
std::string KivRenderHtml(const KivGeoLayout& layout, const KivRenderOptions& options, std::string& error);
// The same page handed to `write` in pieces of about a MiB as it is made, so
// that the page of a large dialog is never held whole; false, with `error`
// set, when the font cannot be read or `write` fails (false from it).
bool KivWriteHtml(const KivGeoLayout& layout, const KivRenderOptions& options, std::string& error,
                  const std::function<bool(std::string_view)>& write);
