#include "translation/catalog_notes.h"

#include "host/catalog_text.h"

namespace kivdb_translation {

namespace {

struct LineSpan {
    std::size_t begin, end;  // end: before the carriage return and line feed
};

// The line before the one beginning at `begin`; false at the top, or
// when it begins before `floor`.
bool LineAbove(std::string_view text, std::size_t begin, std::size_t floor, LineSpan& line) {
    if (begin == 0 || begin > text.size() || begin <= floor) return false;
    std::size_t end = begin - 1;  // its line feed
    const std::size_t feed = end == 0 ? std::string_view::npos : text.rfind('\n', end - 1);
    line.begin = feed == std::string_view::npos ? 0 : feed + 1;
    if (end > line.begin && text[end - 1] == '\r') --end;
    line.end = end;
    return line.begin >= floor;
}

// The comment's text after `marker`, or false when the line is not one.
bool After(std::string_view text, const LineSpan& line, std::string_view marker, std::string_view& rest) {
    std::string_view l = text.substr(line.begin, line.end - line.begin);
    while (!l.empty() && kiv_catalog_text::IsBlank(l.front())) l.remove_prefix(1);
    if (l.substr(0, marker.size()) != marker) return false;
    rest = l.substr(marker.size());
    return true;
}

}  // namespace

EntryNotes NotesAbove(std::string_view text, std::size_t line_begin, std::size_t floor) {
    EntryNotes notes;
    LineSpan line;
    std::string_view rest;
    if (!LineAbove(text, line_begin, floor, line)) return notes;
    // Markers may stand one above another: they count as one.
    while (After(text, line, kiv_catalog_text::kFuzzyMarker, rest)) {
        if (!notes.fuzzy()) notes.fuzzy_end = line.end;
        notes.fuzzy_begin = line.begin;
        if (!LineAbove(text, line.begin, floor, line)) return notes;
    }
    if (After(text, line, kiv_catalog_text::kSourceNote, rest)) {
        notes.source_begin = line.begin;
        notes.source_end = line.end;
        notes.source = DecodedValue(rest);
    }
    return notes;
}

std::string DecodedValue(std::string_view raw) {
    // A value over several lines of a CRLF file breaks them with the
    // file's line ends: its texts break at line feeds alone, as XML and PO
    // tools read them.
    std::string lines;
    for (std::size_t i = 0; i < raw.size(); ++i)
        if (!(raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n')) lines += raw[i];
    std::string text;
    kiv_catalog_text::AppendUnescaped(text, lines);
    return text;
}

const char* UnwritableText(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') return "a control character";
        // UTF-8: the length its first byte gives, continuation bytes, no
        // overlong form, no surrogate, nothing past U+10FFFF.
        const int length = c < 0x80 ? 1 : c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
        if (length == 0 || i + static_cast<std::size_t>(length) > text.size()) return "bytes that are not UTF-8";
        for (int k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]) & 0xC0) != 0x80)
                return "bytes that are not UTF-8";
        const unsigned char second = length > 1 ? static_cast<unsigned char>(text[i + 1]) : 0;
        if ((c == 0xE0 && second < 0xA0) || (c == 0xED && second > 0x9F) || (c == 0xF0 && second < 0x90) ||
            (c == 0xF4 && second > 0x8F))
            return "bytes that are not UTF-8";
        i += static_cast<std::size_t>(length);
    }
    return nullptr;
}

std::string NotedText(std::string_view text) {
    std::string noted;
    for (char c : text)
        if (c != '\r') noted += c;
    return noted;
}

}  // namespace kivdb_translation
