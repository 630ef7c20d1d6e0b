#include "studio/preview.h"

#include <mutex>

#ifdef KIVDB_STUDIO_PREVIEW
#include "geometry/font_metrics.h"
#include "geometry/geometry.h"
#include "render/html_page.h"
#endif

namespace kivdb_studio {

#ifdef KIVDB_STUDIO_PREVIEW

bool HasPreview() { return true; }

std::string PreviewPage(const KivDBDialog& root, const std::string& title, std::string& error) {
    // One font for every document, opened on first use; the measuring is
    // kept to one thread at a time.
    static std::mutex mutex;
    static KivGeoFont font;
    static std::string font_error;
    std::lock_guard<std::mutex> lock(mutex);
    if (!font.IsOpen() && font_error.empty() && !font.Open(kKivGeoDefaultFontPath, kKivGeoDefaultFontPixels, font_error))
        font_error += " (Debian: apt-get install fonts-dejavu-core)";
    if (!font.IsOpen()) {
        error = font_error;
        return {};
    }
    KivGeoLayout layout = KivGeoLayOut(root, font, KivGeoOptions{});
    KivRenderOptions options;
    options.title = title;
    options.font_path = font.Path();
    return KivRenderHtml(layout, options, error);
}

#else

bool HasPreview() { return false; }

std::string PreviewPage(const KivDBDialog&, const std::string&, std::string& error) {
    error = "this studio was built without the preview";
    return {};
}

#endif

}  // namespace kivdb_studio
