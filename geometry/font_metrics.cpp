#include "geometry/font_metrics.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <algorithm>
#include <array>
#include <cmath>

struct KivGeoFont::Face {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    double scale = 0;  // pixels per font unit
    // Advances of the first code points, the ones most texts are made of.
    std::array<double, 0x250> common{};
    ~Face() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

KivGeoFont::KivGeoFont() = default;
KivGeoFont::~KivGeoFont() = default;

bool KivGeoFont::IsOpen() const { return face_ != nullptr; }

bool KivGeoFont::Open(const std::string& path, int pixels, std::string& error) {
    face_.reset();
    auto face = std::make_unique<Face>();
    if (pixels < 1 || pixels > 200) {
        error = "font size out of range";
        return false;
    }
    if (FT_Init_FreeType(&face->library) != 0) {
        error = "FreeType cannot start";
        return false;
    }
    if (FT_New_Face(face->library, path.c_str(), 0, &face->face) != 0) {
        error = "cannot read the font " + path;
        return false;
    }
    if (!FT_IS_SCALABLE(face->face) || face->face->units_per_EM == 0) {
        error = "the font " + path + " is not scalable";
        return false;
    }
    face->scale = static_cast<double>(pixels) / face->face->units_per_EM;
    face_ = std::move(face);
    for (char32_t c = 0; c < face_->common.size(); ++c) face_->common[c] = -1;
    for (char32_t c = 0; c < face_->common.size(); ++c) face_->common[c] = Advance(c);
    path_ = path;
    pixels_ = pixels;
    ascent_ = static_cast<int>(std::ceil(face_->face->ascender * face_->scale));
    line_height_ = static_cast<int>(std::ceil((face_->face->ascender - face_->face->descender) * face_->scale));
    char_advance_ = Advance(U'0');
    return true;
}

double KivGeoFont::Advance(char32_t code) const {
    if (code < face_->common.size() && face_->common[code] >= 0) return face_->common[code];
    FT_UInt glyph = FT_Get_Char_Index(face_->face, code);
    if (glyph == 0 && code != 0xFFFD) glyph = FT_Get_Char_Index(face_->face, 0xFFFD);
    FT_Fixed advance = 0;
    if (FT_Get_Advance(face_->face, glyph, FT_LOAD_NO_SCALE, &advance) != 0) return 0;
    return static_cast<double>(advance) * face_->scale;
}

char32_t KivGeoNextCodePoint(std::string_view& text) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(0);
    int length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
    char32_t code = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
    bool ok = length > 0 && text.size() >= static_cast<std::size_t>(length);
    for (int i = 1; ok && i < length; ++i) {
        ok = (byte(i) & 0xC0) == 0x80;
        code = (code << 6) | (byte(i) & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are malformed too.
    static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (ok && (code < kLeast[length] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)) ok = false;
    if (!ok) {
        text.remove_prefix(1);
        return 0xFFFD;
    }
    text.remove_prefix(static_cast<std::size_t>(length));
    return code;
}

int KivGeoFont::CharactersWidth(int count) const {
    return static_cast<int>(std::min(std::ceil(count * char_advance_ - 1e-6), 1e9));
}

int KivGeoFont::TextWidth(std::string_view utf8) const {
    if (!face_) return 0;
    double width = 0;
    while (!utf8.empty()) {
        char32_t code = KivGeoNextCodePoint(utf8);
        if (code == U'\n' || code == U'\r' || code == U'\t') code = U' ';
        width += Advance(code);
    }
    // A hair below a whole pixel is rounding noise, not a pixel more; a
    // text of millions of characters stops at a width no box can reach.
    return static_cast<int>(std::min(std::ceil(width - 1e-6), 1e9));
}
