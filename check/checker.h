// The description checker: every problem of a description text at once,
// each with its place, a severity, a stable code, a message and, where the
// fix is certain enough, a replacement.
//
// It reads the text with the reader's own scanner, statement tables and
// messages, and where the reader stops at an error it goes on at the next
// block. Beside the reader's refusals it reports what the reader passes
// over without a word: style and justification names that add nothing,
// statements without effect, FATHER names that name no block, loops,
// children the kind rules forbid, blocks outside the dialog's tree, a root
// named unlike its file, grid values the model cannot hold, and (with
// catalogs) texts the dialog needs that its catalogs lack.
//
// Places follow reader/source_map.h: 1-based lines, 1-based columns in
// bytes; a span begins at the offending word and ends just past it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "reader/source_map.h"

enum class KivDBSeverity { Error, Warning };

// Every kind of problem a front reports: the checker's, and the preview's
// translation fit. Each has one row of KivDBProblemCodes(), in this order.
enum class KivDBCode {
    UnknownType,
    NameExpected,
    OpenBraceExpected,
    ClosingBraceExpected,
    SemicolonExpected,
    EqualExpected,
    CommaExpected,
    UnknownKeyword,
    KeywordNotForKind,
    ValueExpected,
    TooLong,
    OutOfRange,
    DuplicateName,
    FatherLoop,
    UnclosedText,
    UnclosedCode,
    UnexpectedEnd,
    NulByte,
    NoBlock,
    NoRoot,
    NoMemory,
    UnknownStyle,
    UnknownJustification,
    UnknownFather,
    ForbiddenChild,
    OutsideTree,
    IgnoredStatement,
    RootName,
    GridRange,
    CatalogMissing,
    MissingText,
    TranslationFit,
    WindowSize,
};

// Replace the text of `span` with `replacement` (an empty span inserts).
struct KivDBFixIt {
    KivDBTextSpan span;
    std::string replacement;
};

// Another place a problem refers to ("first defined here").
struct KivDBRelatedPlace {
    KivDBTextSpan span;
    std::string message;
};

struct KivDBProblem {
    std::string file;  // KivDBCheckOptions::file
    KivDBTextSpan span;
    KivDBSeverity severity = KivDBSeverity::Error;
    // Stable, one per kind of problem, such as "unknown-style": the code of
    // a row of KivDBProblemCodes().
    std::string code;
    std::string message;
    std::optional<KivDBFixIt> fixit;
    std::vector<KivDBRelatedPlace> related;
};

// Told of the places as the checker reads, whether or not the map is kept:
// a caller that needs some of them keeps its own, without the map's storage.
// Offsets only (lines and columns are not worked out yet), and the names
// view the text being read, so they are good during the call alone.
class KivDBCheckListener {
public:
    virtual ~KivDBCheckListener() = default;
    // A block, once read (to its closing brace or to where reading stopped).
    virtual void Block(const KivDBBlockSpan& block) = 0;
    // A comment, in text order.
    virtual void Comment(const KivDBTextSpan& comment) = 0;
};

struct KivDBCheckOptions {
    std::string file;  // shown in every problem
    // The description's name: the name its catalogs are looked up under and
    // the name its root should bear. Empty: neither is checked.
    std::string name;
    // Look the texts the dialog needs up in its catalogs.
    bool catalogs = false;
    // ";"-separated directories of the catalogs; empty: KivMsgCatalogPath.
    std::string catalog_path;
    // Hand out the places of every block in the report's map. Without it
    // the map is left empty: what a caller that wants the problems alone
    // needs, at a fraction of the storage.
    bool keep_map = true;
    KivDBCheckListener* listener = nullptr;
};

struct KivDBCheckReport {
    std::vector<KivDBProblem> problems;  // in text order
    // The places of every block read, the ones after an error included
    // (empty without KivDBCheckOptions::keep_map). Nodes are not kept: every
    // block's node is null.
    KivDBSourceMap map;
    int errors = 0;
    int warnings = 0;
};

// Checks `length` bytes of description text. Never throws; a text that is
// no description at all gives problems, not a failure.
KivDBCheckReport KivDBCheckText(const char* text, std::size_t length, const KivDBCheckOptions& options);
// The same on a text the checker may take: it is read where it lies, not
// copied (a large text then costs its storage once, not twice). `text` is
// left empty.
KivDBCheckReport KivDBCheckText(std::string&& text, const KivDBCheckOptions& options);
// The same into a report made before, which is filled anew: its map is
// written into the storage it already holds, so that a caller checking every
// version of a large text does not take fresh pages for each.
void KivDBCheckText(const char* text, std::size_t length, const KivDBCheckOptions& options,
                    KivDBCheckReport& report);

// The first error of a text, where the checker places it and in its words:
// what a tool reports for a text the reader refuses (the reader's own last
// message can be one left over from a list that read fine). Empty when the
// checker finds no error.
std::optional<KivDBProblem> KivDBFirstError(const char* text, std::size_t length, const std::string& file);

// Every code a problem carries, with its severity and a one-line
// description of each: the one table of them.
struct KivDBProblemCode {
    KivDBCode id;
    const char* code;
    KivDBSeverity severity;
    const char* description;
};
const std::vector<KivDBProblemCode>& KivDBProblemCodes();
const KivDBProblemCode& KivDBCodeRow(KivDBCode id);

// "error" or "warning".
const char* KivDBSeverityName(KivDBSeverity severity);
