// The font every preview measures and draws its texts with, read with
// FreeType: advances unhinted, at one pixel size, so that a browser drawing
// the same font file with hinting off puts each text at the measured width.
#pragma once

#include <memory>
#include <string>
#include <string_view>

// The font the previews ship with (Debian's fonts-dejavu-core).
inline constexpr const char* kKivGeoDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr int kKivGeoDefaultFontPixels = 13;

class KivGeoFont {
public:
    KivGeoFont();
    ~KivGeoFont();
    KivGeoFont(const KivGeoFont&) = delete;
    KivGeoFont& operator=(const KivGeoFont&) = delete;

    // Opens a font file at a pixel size; on failure gives false and says why.
    bool Open(const std::string& path, int pixels, std::string& error);
    bool IsOpen() const;

    // Width in pixels of a UTF-8 text, rounded up: the sum of the unhinted
    // advances, no kerning (the page turns kerning off too). A malformed
    // byte counts as U+FFFD.
    int TextWidth(std::string_view utf8) const;
    // Height of a line: ascender to descender, rounded up.
    int LineHeight() const { return line_height_; }
    int Ascent() const { return ascent_; }
    // The width of `count` characters of a visible text width (TW): as many
    // advances of the digit zero, rounded up once (not per character).
    int CharactersWidth(int count) const;
    int Pixels() const { return pixels_; }
    const std::string& Path() const { return path_; }

private:
    double Advance(char32_t code) const;

    struct Face;
    std::unique_ptr<Face> face_;
    std::string path_;
    int pixels_ = 0;
    int line_height_ = 0;
    int ascent_ = 0;
    double char_advance_ = 0;
};

// Decodes one code point from the front of `text` and advances past it;
// malformed or truncated sequences give U+FFFD and skip one byte.
char32_t KivGeoNextCodePoint(std::string_view& text);
