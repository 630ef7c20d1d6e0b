// Which texts do not fit the box they are drawn in, at the size the layout
// was made for: a widget's text (its "Title", a tab's title) wider than the
// widget's box, or a standard button's text wider than its button. The
// preview outlines them and the commands report them; both take them from
// here.
#pragma once

#include <string>
#include <vector>

#include "geometry/geometry.h"

// Every text of the layout that does not fit, in pre-order of the widgets,
// then the window's parts.
std::vector<KivGeoMisfit> KivGeoFindMisfits(const KivGeoLayout& layout);
// The same in two steps, for a walk that finishes each widget as it goes:
// the misfit of one placed widget (at index `widget`), then those of the
// parts.
void KivGeoAddWidgetMisfit(const KivGeoWidget& w, int widget, std::vector<KivGeoMisfit>& misfits);
void KivGeoAddPartMisfits(const KivGeoLayout& layout, std::vector<KivGeoMisfit>& misfits);

// The name a misfit is reported under: the node's name.
std::string KivGeoMisfitOwner(const KivGeoLayout& layout, const KivGeoMisfit& misfit);
// "\"Title\" of OkButton is 38 px wider than its cell"
std::string KivGeoDescribeMisfit(const KivGeoLayout& layout, const KivGeoMisfit& misfit);
