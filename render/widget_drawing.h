// How each kind is drawn: its CSS class and what its box holds, in one
// table (widget_drawing.cpp). The styles of the classes are page_assets.cpp.
#pragma once

#include <string>

#include "geometry/geometry.h"

namespace kivrender {

// The CSS class of a kind ("push", "frame", ...).
const char* KindClass(int kind);
// The inner HTML of a widget's box.
void AppendWidgetContent(std::string& out, const KivGeoLayout& layout, int widget);

}  // namespace kivrender
