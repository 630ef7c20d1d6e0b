// What does not fit at the size the layout was made for: a widget's text
// (its "Title", a tab's title) wider than the widget's box, a standard
// button's text wider than its button, or the root given a width or height
// below its content's minimum. The preview shows them and the commands
// report them; both take them from here.
#pragma once

#include <string>
#include <vector>

#include "geometry/geometry.h"

// Every misfit of the layout: the root's size first, then the texts in
// pre-order of the widgets, then the window's parts.
std::vector<KivGeoMisfit> KivGeoFindMisfits(const KivGeoLayout& layout);
// The same in steps, for a walk that finishes each widget as it goes: the
// root's size (once the root is measured), the misfit of one placed widget
// (at index `widget`), then those of the parts.
void KivGeoAddRootMisfits(const KivGeoLayout& layout, std::vector<KivGeoMisfit>& misfits);
void KivGeoAddWidgetMisfit(const KivGeoWidget& w, int widget, std::vector<KivGeoMisfit>& misfits);
void KivGeoAddPartMisfits(const KivGeoLayout& layout, std::vector<KivGeoMisfit>& misfits);

// The name a misfit is reported under: the node's name.
std::string KivGeoMisfitOwner(const KivGeoLayout& layout, const KivGeoMisfit& misfit);
// "\"Title\" of OkButton is 38 px wider than its cell", "Settings needs
// 451 px of height for its content, 31 px more than the 420 it is given"
std::string KivGeoDescribeMisfit(const KivGeoLayout& layout, const KivGeoMisfit& misfit);
