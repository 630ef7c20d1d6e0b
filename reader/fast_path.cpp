// The fast path: a block head or a statement in the shape the writer gives
// it, such as "KivDlgLabel Name\n{" or "  GRID = { 0, 1, 1, 1, KIVGRID_LEFT };",
// read in one pass over its line. Text of another shape (a comment or a
// line feed inside a statement, a value that the exact road would refuse
// or report, one of the rare list forms) leaves the state as it found it,
// and the exact road reads it, so that messages and accepted texts stay as
// they are.
#include <bit>
#include <cfloat>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "model/conversions.h"
#include "model/dialog_node.h"
#include "reader/char_classes.h"
#include "reader/parser_private.h"

namespace {
// The longest run the exact road takes without a message.
constexpr std::ptrdiff_t kLongestRun = static_cast<std::ptrdiff_t>(sizeof(KivDBParserState::scratch)) - 1;
// More digits than this might leave the int range: the exact road decides.
constexpr std::ptrdiff_t kMostDigits = 9;
constexpr std::size_t kLongestKeyword = 16;

// Blanks inside a statement: spaces and tabs, never a line feed or a comment.
inline const char* Blanks(const char* p) {
    while (*p == ' ' || *p == '\t') ++p;
    return p;
}

// A non-empty run of that class the exact road takes as it is, viewed in
// `out`; null otherwise.
inline const char* Run(const char* p, unsigned char mask, std::string_view& out) {
    const char* start = p;
    while (KivDBIs(*p, mask)) ++p;
    if (p == start || p - start > kLongestRun) return nullptr;
    out = std::string_view(start, static_cast<std::size_t>(p - start));
    return p;
}

// An int as the exact road reads it: a "-" right before the digits, and
// few enough digits to stay in range.
inline const char* Integer(const char* p, int& out) {
    const bool negative = p[0] == '-' && KivDBIs(p[1], kKivDBDigit);
    if (negative) ++p;
    const char* start = p;
    int n = 0;
    for (; KivDBIs(*p, kKivDBDigit); ++p) {
        if (p - start == kMostDigits) return nullptr;
        n = n * 10 + (*p - '0');
    }
    if (p == start) return nullptr;
    out = negative ? -n : n;
    return p;
}

// A real as the writer writes it ("-12.500000"): once the zeros after the
// last significant decimal are dropped, its digits and the power of ten are
// both exact floats, and one IEEE division rounds their quotient correctly,
// as the C library's conversion does. False for any other run.
inline bool PlainReal(std::string_view run, float& out) {
#if FLT_EVAL_METHOD == 0
    constexpr float kPowers[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
    constexpr std::uint32_t kExact = 1u << 24;  // every integer below it is a float
    const char* p = run.data();
    const char* const end = p + run.size();
    const bool negative = *p == '-';
    if (negative) ++p;
    const char* const whole = p;
    while (p < end && KivDBIs(*p, kKivDBDigit)) ++p;
    const char* const whole_end = p;
    const char* fraction = p;
    const char* fraction_end = p;
    if (p < end && *p == '.') {
        fraction = ++p;
        while (p < end && KivDBIs(*p, kKivDBDigit)) ++p;
        fraction_end = p;
        if (fraction_end == fraction) return false;
    }
    if (whole_end == whole || p != end) return false;
    while (fraction_end > fraction && fraction_end[-1] == '0') --fraction_end;
    const std::size_t decimals = static_cast<std::size_t>(fraction_end - fraction);
    if (decimals >= std::size(kPowers)) return false;
    std::uint32_t digits = 0;
    for (const char* q = whole; q != fraction_end; ++q) {
        if (q == whole_end) q = fraction;
        if (q == fraction_end) break;
        digits = digits * 10 + static_cast<std::uint32_t>(*q - '0');
        if (digits >= kExact) return false;
    }
    const float value = static_cast<float>(digits) / kPowers[decimals];
    out = negative ? -value : value;
    return true;
#else
    (void)run;
    (void)out;
    return false;
#endif
}

inline const char* Expect(const char* p, char c) { return *p == c ? p + 1 : nullptr; }

// The keyword of a statement in the writer's shape, "KEY = ", read as two
// words at once: the key is the bytes before the first space of the two
// (a key of the table holds only letters and digits, so it is the run the
// exact road reads). The caller sees that 16 bytes from `p` lie in the
// text. Null for any other shape.
inline const char* WriterKeyword(const char* p, std::uint64_t& first, std::uint64_t& second, std::size_t& n) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ull, kHigh = 0x8080808080808080ull;
    constexpr std::uint64_t kSpaces = 0x2020202020202020ull;
    // The lowest byte flagged is the first space: a borrow only ever flags
    // bytes above a true one.
    auto first_space = [&](std::uint64_t w) {
        const std::uint64_t x = w ^ kSpaces;
        return (x - kOnes) & ~x & kHigh;
    };
    auto low_bytes = [](std::uint64_t w, std::size_t bytes) {
        return bytes >= 8 ? w : w & ((std::uint64_t{1} << (8 * bytes)) - 1);
    };
    std::memcpy(&first, p, 8);
    std::memcpy(&second, p + 8, 8);
    if (const std::uint64_t t = first_space(first)) {
        n = static_cast<std::size_t>(std::countr_zero(t)) / 8;
        first = low_bytes(first, n);
        second = 0;
    } else if (const std::uint64_t u = first_space(second)) {
        n = 8 + static_cast<std::size_t>(std::countr_zero(u)) / 8;
        second = low_bytes(second, n - 8);
    } else {
        return nullptr;
    }
    if (n == 0 || p[n + 1] != '=') return nullptr;
    return p + n + 2;
}

// name { "|" name }, blanks around the bars, each name's bits or'ed.
template <typename Bits, typename OfName>
const char* BarList(const char* p, unsigned char mask, Bits& bits, OfName of_name) {
    bits = 0;
    for (;;) {
        std::string_view name;
        if (!(p = Run(p, mask, name))) return nullptr;
        bits |= of_name(name);
        p = Blanks(p);
        if (*p != '|') return p;
        p = Blanks(p + 1);
    }
}

// "{" int "," int "," int "," int "," justification-list "}"
const char* Grid(const char* p, KivDBStatementValue& v) {
    if (!(p = Expect(p, '{'))) return nullptr;
    for (int& n : v.grid) {
        if (!(p = Integer(Blanks(p), n)) || !(p = Expect(Blanks(p), ','))) return nullptr;
    }
    p = BarList(Blanks(p), kKivDBJustificationRun, v.justification, JustificationOfName);
    return p ? Expect(p, '}') : nullptr;
}

// A quoted text on one line, as long as the exact road takes it.
const char* Quoted(const char* p, std::string_view& out) {
    if (*p != '"') return nullptr;
    const char* start = ++p;
    while (*p != '"') {
        if (*p == '\0' || *p == '\n') return nullptr;
        ++p;
    }
    if (p == start || p - start > kLongestRun) return nullptr;
    out = std::string_view(start, static_cast<std::size_t>(p - start));
    return p + 1;
}

// The value of a row's form, after the "=" and its blanks; null for a value
// the exact road must read.
const char* Value(KivDBParserState& s, const char* p, const KivDBKeyRow& row, KivDBStatementValue& v) {
    switch (row.form) {
    case KivDBForm::Integer:
        p = Integer(p, v.number);
        return p && !(row.limit && v.number > row.limit) ? p : nullptr;
    case KivDBForm::Real:
        if (!(p = Run(p, kKivDBRealRun, v.text))) return nullptr;
        if (!PlainReal(v.text, v.real)) v.real = KivDBRealOfRun(s, v.text);
        v.text = {};
        return p;
    case KivDBForm::Word:
    case KivDBForm::State: return Run(p, kKivDBWordRun, v.text);
    case KivDBForm::DefaultButton:
        if (!(p = Run(p, kKivDBWordRun, v.text))) return nullptr;
        v.number = DefaultButtonBit(v.text);
        return p;
    case KivDBForm::Style: {
        const int kind = s.current->GetKind();
        return BarList(p, kKivDBWordRun, v.bits, [kind](std::string_view name) { return KivDBStyleBits(kind, name); });
    }
    case KivDBForm::Grid: return Grid(p, v);
    case KivDBForm::Form: return Quoted(p, v.text);
    default: return nullptr;  // the lists and code blocks
    }
}
}  // namespace

int KivDBTakeCanonicalStatement(KivDBParserState& s) {
    if (!s.current || !KivDBCleanWhitesAndComments(s)) return 0;
    const char* p = s.pos;
    const KivDBKeyRow* known = nullptr;
    const KivDBKeyRow* row = nullptr;
    std::uint64_t first, second;
    std::size_t length;
    if (s.text.get() + s.text_length - p >= 16 && (p = WriterKeyword(s.pos, first, second, length))) {
        row = KivDBFindKeyWords(first, second, length, s.current->GetKind(), known);
    } else {
        std::string_view keyword;
        if (!(p = Run(s.pos, kKivDBWordRun, keyword)) || keyword.size() > kLongestKeyword) return 0;
        if (!(p = Expect(Blanks(p), '='))) return 0;
        row = KivDBFindKey(keyword, s.current->GetKind(), known);
    }
    if (!row) return 0;
    KivDBStatementValue value;
    if (!(p = Value(s, Blanks(p), *row, value)) || !(p = Expect(Blanks(p), ';'))) return 0;
    row->apply(s, value);
    // The line end and the indent of the next line, as the skipper would.
    if (*p == '\n') {
        ++s.line;
        p = Blanks(p + 1);
    }
    s.pos = p;
    return 1;
}

int KivDBTakeCanonicalHead(KivDBParserState& s) {
    if (!KivDBCleanWhitesAndComments(s)) return 0;
    const char* p = s.pos;
    std::string_view type, name;
    if (!(p = Run(p, kKivDBWordRun, type)) || (*p != ' ' && *p != '\t')) return 0;
    if (!(p = Run(Blanks(p), kKivDBWordRun, name))) return 0;
    const char* const after_name = p;
    p = Blanks(p);
    int lines = 0;
    if (*p == '\n') {
        lines = 1;
        p = Blanks(p + 1);
    }
    if (*p != '{') return 0;
    const KivKindInfo* kind = KivDBKindOfClass(s, type);
    if (!kind) return 0;
    KivDBMakeNode(s, *kind);
    // A name taken is told where the exact road tells it, after the name.
    s.pos = after_name;
    if (!KivDBNameNode(s, name)) return -1;
    s.line += lines;
    p = p + 1;
    if (*p == '\n') {
        ++s.line;
        p = Blanks(p + 1);
    }
    s.pos = p;
    return 1;
}
