// What a language's catalog says about an entry's review, in the comment
// lines right above it: "// fuzzy: ..." (a translation to review) and
// "// source: TEXT" (the source text it was seeded, or last translated,
// for). A translation whose source text has changed since is to review.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kivdb_translation {

struct EntryNotes {
    // Each as the byte range of its lines in the text, without the last line's end.
    std::size_t fuzzy_begin = std::string_view::npos, fuzzy_end = 0;
    std::size_t source_begin = std::string_view::npos, source_end = 0;
    std::string source;  // the source note's text, as the catalog reads it
    bool fuzzy() const { return fuzzy_begin != std::string_view::npos; }
    bool has_source() const { return source_begin != std::string_view::npos; }
};

// The notes of the entry whose first line begins at byte `line_begin`: the
// fuzzy markers on the lines right above (their lines as one range), the
// source note above the entry or above its markers. Only lines from byte
// `floor` on count: the lines before it belong to the entry before, whose
// value may well hold a line that looks like a note.
EntryNotes NotesAbove(std::string_view text, std::size_t line_begin, std::size_t floor);

// The text a catalog value stands for, its lines broken by line feeds.
std::string DecodedValue(std::string_view raw);

// Why a text cannot go into a translator's file (PO and XLIFF are UTF-8,
// and XML holds no control characters but tabs and line ends), or null.
const char* UnwritableText(std::string_view text);

// A source text as a catalog shows it in a source note: carriage returns
// dropped, so that it compares with the note read back.
std::string NotedText(std::string_view text);

}  // namespace kivdb_translation
