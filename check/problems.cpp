// The codes of every problem, in one table, the checker's sayings, and the "did you mean"
// of names that are nearly right.
#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdio>

#include "check/check_private.h"

namespace {
using S = KivDBSeverity;
using C = KivDBCode;
using kivdb_check::Say;

const std::vector<KivDBProblemCode> kCodes = {
    // What the reader refuses.
    {C::UnknownType, "unknown-type", S::Error, "a block's class name is not a dialog type"},
    {C::NameExpected, "name-expected", S::Error, "a block has no node name"},
    {C::OpenBraceExpected, "open-brace-expected", S::Error, "a \"{\" is missing"},
    {C::ClosingBraceExpected, "closing-brace-expected", S::Error, "a \"}\" is missing"},
    {C::SemicolonExpected, "semicolon-expected", S::Error, "a statement does not end with \";\""},
    {C::EqualExpected, "equal-expected", S::Error, "a statement has no \"=\""},
    {C::CommaExpected, "comma-expected", S::Error, "a list misses a \",\""},
    {C::UnknownKeyword, "unknown-keyword", S::Error, "a statement's keyword is no statement at all"},
    {C::KeywordNotForKind, "keyword-not-for-kind", S::Error, "a statement that the block's kind does not take"},
    {C::ValueExpected, "value-expected", S::Error, "a statement without the value it needs"},
    {C::TooLong, "too-long", S::Error, "a word, number or quoted text longer than 255 characters"},
    {C::OutOfRange, "out-of-range", S::Error, "an integer the statement cannot take"},
    {C::DuplicateName, "duplicate-name", S::Error, "two blocks of one name"},
    {C::FatherLoop, "father-loop", S::Error, "blocks whose FATHER chain comes back to themselves"},
    {C::UnclosedText, "unclosed-text", S::Error, "a quoted text runs to the end of the text"},
    {C::UnclosedCode, "unclosed-code", S::Error, "a code block runs to the end of the text"},
    {C::UnexpectedEnd, "unexpected-end", S::Error, "the text ends inside a block"},
    {C::NulByte, "nul-byte", S::Error, "a NUL byte ends the text early"},
    {C::NoBlock, "no-block", S::Error, "the text holds no block"},
    {C::NoRoot, "no-root", S::Error, "every block names a FATHER"},
    {C::NoMemory, "no-memory", S::Error, "storage ran out while reading"},
    // What the reader passes over without a word.
    {C::UnknownStyle, "unknown-style", S::Error, "a style name that sets nothing for the block's kind"},
    {C::UnknownJustification, "unknown-justification", S::Error, "a justification name that sets nothing"},
    {C::UnknownFather, "unknown-father", S::Error, "a FATHER that names no block"},
    {C::ForbiddenChild, "forbidden-child", S::Error, "a child of a kind that its parent's kind may not hold"},
    {C::OutsideTree, "outside-tree", S::Error, "a block that is not part of the dialog's tree"},
    {C::IgnoredStatement, "ignored-statement", S::Warning, "a statement that has no effect on the block's kind"},
    {C::RootName, "root-name", S::Warning, "the root block is named unlike its file"},
    {C::GridRange, "grid-range", S::Warning, "a grid value outside the 16-bit range the model holds"},
    {C::CatalogMissing, "catalog-missing", S::Warning, "no catalog of the dialog along the catalog path"},
    {C::MissingText, "missing-text", S::Warning, "a text the dialog needs is missing from its catalog or empty"},
    // What the preview's geometry finds.
    {C::TranslationFit, "translation-fit", S::Warning, "a text wider than its widget at the dialog's size"},
    {C::WindowSize, "window-size", S::Warning, "a window's size below what its content needs"},
};

bool SameLetter(char a, char b) {
    // A change of case is no slip: "KivDlgWndOk" is "KivDlgWndOK".
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
}

// Edits from one word to the other: a letter added, dropped, changed, or
// two letters swapped.
struct Saying {
    Say id;
    KivDBCode code;  // a note's: the code of the problem it annotates
    const char* format;
};

constexpr Saying kSayings[] = {
    {Say::NulBetweenBlocks, C::NulByte, "NUL byte ends the text: nothing after it is read"},
    {Say::NulInBlock, C::NulByte, "NUL byte ends the text inside %s"},
    {Say::EndInBlock, C::UnexpectedEnd, "unexpected end of the text inside %s"},
    {Say::BlockStartsHere, C::UnexpectedEnd, "%s starts here"},
    {Say::NoCharacterType, C::UnknownType, "%s"},
    {Say::StyleOfOtherKind, C::UnknownStyle, "%s is not a style of %s: it sets nothing"},
    {Say::UnknownStyle, C::UnknownStyle, "unknown style name %s for %s"},
    {Say::UnknownJustification, C::UnknownJustification, "unknown justification name %s"},
    {Say::GridRange, C::GridRange, "grid %s %d is outside -32768..32767: it reads as %d"},
    {Say::IgnoredStatement, C::IgnoredStatement, "%s has no effect on %s: its value is not read"},
    {Say::ValueExpected, C::ValueExpected, "value expected for %s"},
    {Say::NotForKind, C::KeywordNotForKind, "%s: %s is not a statement of %s"},
    {Say::NotAStatement, C::UnknownKeyword, "%s: %s is not a statement"},
    {Say::MissingClosingBrace, C::ClosingBraceExpected, "%s"},
    {Say::FirstOfName, C::DuplicateName, "the first %s is here"},
    {Say::NoBlock, C::NoBlock, "no dialog block in the text"},
    {Say::NoRoot, C::NoRoot, "every block names a FATHER: no root block"},
    {Say::SecondRoot, C::OutsideTree, "%s has no FATHER: it is a second root, and only the first, %s, is read as the dialog"},
    {Say::UnknownFather, C::UnknownFather, "FATHER names no block: %s is not a block of this text"},
    {Say::FatherLoop, C::FatherLoop, "%s"},
    {Say::NamesAsFather, C::FatherLoop, "%s names %s as its FATHER"},
    {Say::ForbiddenChild, C::ForbiddenChild, "a %s cannot hold a %s (%s in %s)"},
    {Say::RootName, C::RootName, "the root block is named %s but the description is %s: its catalogs are looked up as %s"},
    {Say::NoCatalog, C::CatalogMissing, "no message catalog %s in %s: the dialog shows no texts"},
    {Say::CatalogUnreadable, C::CatalogMissing, "the message catalog %s cannot be read"},
    {Say::TextMissing, C::MissingText, "no \"%s\" in %s"},
    {Say::TextEmpty, C::MissingText, "\"%s\" is empty in %s"},
};

const Saying& Find(Say id) {
    for (const Saying& s : kSayings)
        if (s.id == id) return s;
    return kSayings[0];
}

std::size_t Distance(std::string_view a, std::string_view b) {
    const std::size_t w = b.size() + 1;
    std::vector<std::size_t> d((a.size() + 1) * w);
    for (std::size_t i = 0; i <= a.size(); ++i) d[i * w] = i;
    for (std::size_t j = 0; j <= b.size(); ++j) d[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i)
        for (std::size_t j = 1; j <= b.size(); ++j) {
            std::size_t change = SameLetter(a[i - 1], b[j - 1]) ? 0 : 1;
            std::size_t best = std::min({d[(i - 1) * w + j] + 1, d[i * w + j - 1] + 1, d[(i - 1) * w + j - 1] + change});
            if (i > 1 && j > 1 && SameLetter(a[i - 1], b[j - 2]) && SameLetter(a[i - 2], b[j - 1]))
                best = std::min(best, d[(i - 2) * w + j - 2] + 1);
            d[i * w + j] = best;
        }
    return d[a.size() * w + b.size()];
}
}  // namespace

const std::vector<KivDBProblemCode>& KivDBProblemCodes() { return kCodes; }

const KivDBProblemCode& KivDBCodeRow(KivDBCode id) { return kCodes[static_cast<std::size_t>(id)]; }

const char* KivDBSeverityName(KivDBSeverity severity) {
    return severity == KivDBSeverity::Error ? "error" : "warning";
}

namespace kivdb_check {

std::string SayText(Say id, ...) {
    char text[1024];
    std::va_list args;
    va_start(args, id);
    std::vsnprintf(text, sizeof text, Find(id).format, args);
    va_end(args);
    return text;
}

KivDBCode Problems::CodeOf(Say id) { return Find(id).code; }

PendingProblem& Problems::Add(KivDBCode code, Offsets at, std::string message) {
    PendingProblem& p = list.emplace_back();
    p.code = code;
    p.at = at;
    p.message = std::move(message);
    return p;
}

std::string_view Problems::Closest(std::string_view word, const std::vector<std::string_view>& candidates) {
    if (word.size() > 64 || candidates.size() > comparisons_left_) return {};
    comparisons_left_ -= candidates.size();
    // About one slip in four characters, at least one.
    std::size_t allowed = std::max<std::size_t>(1, word.size() / 4);
    std::string_view best;
    std::size_t best_distance = allowed + 1;
    for (std::string_view c : candidates) {
        if (c == word || c.size() > word.size() + allowed || c.size() + allowed < word.size()) continue;
        std::size_t d = Distance(word, c);
        if (d < best_distance) {
            best = c;
            best_distance = d;
        }
    }
    return best;
}

void Problems::Suggest(PendingProblem& problem, std::string_view word,
                       const std::vector<std::string_view>& candidates) {
    std::string_view best = Closest(word, candidates);
    if (best.empty()) return;
    problem.message.append("; did you mean ").append(best).append("?");
    problem.has_fixit = true;
    problem.fix_at = problem.at;
    problem.replacement = best;
}

}  // namespace kivdb_check
