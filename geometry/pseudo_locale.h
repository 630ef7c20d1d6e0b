// Pseudo-localization: every text of a tree made about 30% longer, its
// letters accented, so that fit problems show before any translation
// exists. (The right-to-left pass is a layout option, KivGeoOptions.)
#pragma once

#include <string>
#include <string_view>

class KivDBDialog;

// "Settings" gives "[Šéţţîñĝš~]": accented letters, filler and brackets
// adding about 30% (at least the two brackets).
std::string KivGeoPseudoText(std::string_view text);
// Replaces every user-visible text of the tree (titles, help texts, button
// titles, labels, messages, column titles) with its pseudo text.
void KivGeoPseudoLocalize(KivDBDialog& root);
