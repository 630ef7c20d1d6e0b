// The scanner: one cursor, one skipper that counts line feeds, runs of
// characters chosen by kind, and the token expectations.
#include <climits>
#include <cstdlib>

#include "reader/char_classes.h"
#include "reader/parser_private.h"

namespace {
constexpr unsigned char kRunMask[] = {kKivDBWordRun, kKivDBJustificationRun, kKivDBDigitsRun, kKivDBRealRun};
constexpr unsigned char kSpace = kKivDBSpace;
constexpr unsigned char kDigit = kKivDBDigit;

inline bool Is(char c, unsigned char mask) { return KivDBIs(c, mask); }

// The one place that steps over a character that may be a line feed.
inline void StepOver(KivDBParserState& s) {
    if (*s.pos == '\n') ++s.line;
    ++s.pos;
}

// Takes the character at the cursor, whatever it is (not the NUL that ends
// the text), and says whether it was the expected one.
int TakeChar(KivDBParserState& s, char expected, KivDBMessage otherwise) {
    if (!KivDBCleanWhitesAndComments(s)) return 0;
    char c = *s.pos++;
    return c == expected ? 1 : KivDBRecord(s, otherwise, s.line);
}

// Steps over the expected character only.
int TestChar(KivDBParserState& s, char expected, KivDBMessage otherwise) {
    if (!KivDBCleanWhitesAndComments(s)) return 0;
    if (*s.pos != expected) return KivDBRecord(s, otherwise, s.line);
    ++s.pos;
    return 1;
}

int Fatal(KivDBParserState& s, KivDBMessage id, int line) {
    s.fatal = true;
    return KivDBRecord(s, id, line);
}
}  // namespace

int KivDBSkipWhitesAndComments(KivDBParserState& s) {
    const char* p = s.pos;
    if (!p) return 0;
    int line = s.line;
    for (;;) {
        char c = *p;
        if (Is(c, kSpace)) {
            if (c == '\n') ++line;
            ++p;
        } else if (c == '/') {
            ++p;
            if (*p != '/') continue;  // a lone slash is dropped
            const char* comment = p - 1;
            while (*p != '\n' && *p != '\0') ++p;
            if (s.map) KivDBSourceMapWriter::Comment(s, comment, p);
        } else {
            s.pos = p;
            s.line = line;
            return c != '\0';
        }
    }
}

int KivDBReadRun(KivDBParserState& s, KivDBRun kind, std::string_view& out) {
    if (!KivDBCleanWhitesAndComments(s)) return 0;
    unsigned char mask = kRunMask[static_cast<int>(kind)];
    const char* start = s.pos;
    const char* p = start;
    while (Is(*p, mask)) ++p;
    s.pos = p;
    std::size_t length = static_cast<std::size_t>(p - start);
    if (length >= sizeof s.scratch)
        return Fatal(s, kind == KivDBRun::Word || kind == KivDBRun::Justification ? KivDBMessage::WordTooLong
                                                                                  : KivDBMessage::NumberTooLong,
                     s.line);
    out = std::string_view(start, length);
    return 1;
}

const char* KivDBScratch(KivDBParserState& s, std::string_view run) {
    std::size_t length = run.size() < sizeof s.scratch ? run.size() : sizeof s.scratch - 1;
    std::memcpy(s.scratch, run.data(), length);
    s.scratch[length] = '\0';
    return s.scratch;
}

int KivDBExpectOpenBrace(KivDBParserState& s) { return TakeChar(s, '{', KivDBMessage::OpenBrace); }
int KivDBExpectClosingBrace(KivDBParserState& s) { return TakeChar(s, '}', KivDBMessage::ClosingBrace); }
int KivDBExpectSemiColumn(KivDBParserState& s) { return TakeChar(s, ';', KivDBMessage::SemiColumn); }
int KivDBExpectEqual(KivDBParserState& s) { return TestChar(s, '=', KivDBMessage::Equal); }
int KivDBExpectComa(KivDBParserState& s) { return TestChar(s, ',', KivDBMessage::Coma); }

// A run of digits, with a leading "-" where allowed; no digit reads as 0 and
// takes nothing. A value outside the int range ends the load.
int KivDBExpectValue(KivDBParserState& s, int* value, bool allow_sign) {
    if (!value || !KivDBCleanWhitesAndComments(s)) return 0;
    bool negative = allow_sign && s.pos[0] == '-' && Is(s.pos[1], kDigit);
    if (negative) ++s.pos;
    std::string_view digits;
    if (!KivDBReadRun(s, KivDBRun::Digits, digits)) return 0;
    long long n = 0;
    for (char c : digits) {
        n = n * 10 + (c - '0');
        if (n > static_cast<long long>(INT_MAX) + 1) break;
    }
    if (negative) n = -n;
    if (n > INT_MAX || n < INT_MIN) return Fatal(s, KivDBMessage::OutOfRange, s.line);
    *value = static_cast<int>(n);
    return 1;
}

// A run of letters, digits, "-" and "." converted as "%f" does in the C
// locale; a run that is no number reads 0.0, an empty run leaves the value.
int KivDBExpectValue(KivDBParserState& s, float* value) {
    if (!value) return 0;
    std::string_view run;
    if (!KivDBReadRun(s, KivDBRun::Real, run)) return 0;
    if (run.empty()) return 1;
    *value = KivDBRealOfRun(s, run);
    return 1;
}

float KivDBRealOfRun(KivDBParserState& s, std::string_view run) {
    if (s.c_locale == static_cast<locale_t>(0)) s.c_locale = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(0));
    const char* text = KivDBScratch(s, run);
    char* end = nullptr;
    float f = s.c_locale != static_cast<locale_t>(0) ? strtof_l(text, &end, s.c_locale) : 0.0f;
    return end && end != text ? f : 0.0f;
}

// A quoted text: the characters up to the next "\"" (line feeds counted).
// 0 without a message when the cursor is not at a quote.
int KivDBExpectFormat(KivDBParserState& s, std::string_view& out) {
    out = {};
    if (!KivDBCleanWhitesAndComments(s) || *s.pos != '"') return 0;
    int opened = s.line;
    const char* start = ++s.pos;
    while (*s.pos != '"') {
        if (*s.pos == '\0') return Fatal(s, KivDBMessage::TextNotClosed, opened);
        StepOver(s);
    }
    out = std::string_view(start, static_cast<std::size_t>(s.pos - start));
    ++s.pos;
    if (out.size() >= sizeof s.scratch) return Fatal(s, KivDBMessage::TextTooLong, opened);
    return 1;
}

// A code block after its "{": raw characters up to the matching "}", which
// is taken but not part of the text.
int KivDBExpectCode(KivDBParserState& s, std::string_view& out) {
    out = {};
    int opened = s.line;
    const char* start = s.pos;
    for (int depth = 1;;) {
        char c = *s.pos;
        if (c == '\0') return Fatal(s, KivDBMessage::CodeNotClosed, opened);
        if (c == '{') ++depth;
        if (c == '}' && --depth == 0) break;
        StepOver(s);
    }
    out = std::string_view(start, static_cast<std::size_t>(s.pos - start));
    ++s.pos;
    return 1;
}
