#include "geometry/translation_fit.h"

#include "model/dialog_node.h"
#include "model/kinds.h"

void KivGeoAddWidgetMisfit(const KivGeoWidget& w, int widget, std::vector<KivGeoMisfit>& misfits) {
    // Menus open as wide as their widest item: their items always fit.
    // A widget without text has nothing to overflow, though its chrome
    // may be counted wider than a box that saturated.
    // The text itself is looked at last: most widgets fit without it.
    if (w.text_need <= 0 || !w.placed || w.menu >= 0) return;
    const int room = w.kind == kKivKindTabPage ? w.tab.width : w.box.width;
    if (room < w.text_need && !w.text.empty())
        misfits.push_back({widget, -1, w.text_word, w.text, w.text_need - room, KivGeoFit::Text, 0});
}

void KivGeoAddRootMisfits(const KivGeoLayout& layout, std::vector<KivGeoMisfit>& misfits) {
    if (layout.widgets.empty()) return;
    const KivGeoWidget& root = layout.widgets.front();
    // The minimum height holds the title bar; the size given does not.
    const int title = !layout.parts.empty() && layout.parts.front().role == KivGeoPartRole::TitleBar && layout.parts.front().owner == 0
                          ? layout.parts.front().box.height
                          : 0;
    const struct {
        int given, need;
        const char* word;
        KivGeoFit fit;
    } sides[] = {{layout.given_width, root.minimum_width, "WIDTH", KivGeoFit::RootWidth},
                 {layout.given_height, root.minimum_height - title, "HEIGHT", KivGeoFit::RootHeight}};
    for (const auto& side : sides)
        if (side.given > 0 && side.given < side.need)
            misfits.push_back({0, -1, side.word, std::string(), side.need - side.given, side.fit, side.given});
}

void KivGeoAddPartMisfits(const KivGeoLayout& layout, std::vector<KivGeoMisfit>& misfits) {
    for (std::size_t p = 0; p < layout.parts.size(); ++p) {
        const KivGeoPart& part = layout.parts[p];
        if (part.text_need > part.box.width)
            misfits.push_back({part.owner, static_cast<int>(p), part.key_word, part.text, part.text_need - part.box.width});
    }
}

std::vector<KivGeoMisfit> KivGeoFindMisfits(const KivGeoLayout& layout) {
    std::vector<KivGeoMisfit> misfits;
    KivGeoAddRootMisfits(layout, misfits);
    for (std::size_t i = 0; i < layout.widgets.size(); ++i) KivGeoAddWidgetMisfit(layout.widgets[i], static_cast<int>(i), misfits);
    KivGeoAddPartMisfits(layout, misfits);
    return misfits;
}

std::string KivGeoMisfitOwner(const KivGeoLayout& layout, const KivGeoMisfit& misfit) {
    if (misfit.widget < 0 || misfit.widget >= static_cast<int>(layout.widgets.size())) return {};
    return std::string(layout.widgets[static_cast<std::size_t>(misfit.widget)].node->GetName().View());
}

std::string KivGeoDescribeMisfit(const KivGeoLayout& layout, const KivGeoMisfit& misfit) {
    if (misfit.fit != KivGeoFit::Text)
        return KivGeoMisfitOwner(layout, misfit) + " needs " + std::to_string(misfit.given + misfit.overflow) + " px of " +
               (misfit.fit == KivGeoFit::RootWidth ? "width" : "height") + " for its content, " +
               std::to_string(misfit.overflow) + " px more than the " + std::to_string(misfit.given) + " it is given";
    const char* what = misfit.part >= 0 ? "its button" : "its cell";
    return "\"" + (misfit.key_word.empty() ? misfit.text : misfit.key_word) + "\" of " + KivGeoMisfitOwner(layout, misfit) +
           " is " + std::to_string(misfit.overflow) + " px wider than " + what;
}
