// The parts of windows that are no nodes: the title bar, the row of
// standard buttons (from the window's style and button texts), a notify
// window's icon and message, a file window's fields and lists.
#pragma once

#include "geometry/font_metrics.h"
#include "geometry/geometry.h"

class KivDBContainer;

// Minimum and natural sizes.
struct KivGeoSize {
    int min_w = 0, nat_w = 0, min_h = 0, nat_h = 0;
};

// The standard buttons a window shows, in order: their catalog key word
// (empty for a fixed text) and text.
struct KivGeoStandardButton {
    const char* key_word;
    std::string text;
    bool is_default;
};
std::vector<KivGeoStandardButton> KivGeoStandardButtons(const KivGeoWidget& window, const KivDBContainer* container);

// The button row: nothing for a window without standard buttons.
KivGeoSize KivGeoMeasureButtonRow(const KivGeoWidget& window, const KivDBContainer* container, const KivGeoFont& font);
void KivGeoArrangeButtonRow(KivGeoLayout& layout, int window, const KivDBContainer* container, const KivGeoFont& font,
                            KivGeoBox row);
// What a notify or file window draws in its client area (nothing for the
// other kinds).
KivGeoSize KivGeoMeasureWindowContent(const KivGeoWidget& window, const KivDBContainer* container, const KivGeoFont& font);
void KivGeoArrangeWindowContent(KivGeoLayout& layout, int window, const KivDBContainer* container, const KivGeoFont& font,
                                KivGeoBox area);
void KivGeoAddTitleBar(KivGeoLayout& layout, int window, KivGeoBox bar);
