// Inside the checker: problems while their places are still offsets into
// the text, the blocks read, and the passes over them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "check/checker.h"

class KivDBDialog;

namespace kivdb_check {

// A stretch of the text as byte offsets, end just past it.
struct Offsets {
    std::size_t begin = 0;
    std::size_t end = 0;
};

struct PendingProblem {
    Offsets at;
    KivDBCode code = KivDBCode::NoMemory;
    std::string message;
    bool has_fixit = false;
    Offsets fix_at;
    std::string replacement;
    std::vector<std::pair<Offsets, std::string>> related;
};

// The checker's own messages, each with its code, in one table
// (problems.cpp); the reader's refusals keep the reader's messages.
enum class Say {
    NulBetweenBlocks,    // NUL byte ends the text: nothing after it is read
    NulInBlock,          // %s: the block
    EndInBlock,          // %s: the block
    BlockStartsHere,     // %s: the block (a note)
    NoCharacterType,     // %s: the byte, shown; the reader's message
    StyleOfOtherKind,    // %s: name, %s: class
    UnknownStyle,        // %s: name, %s: class
    UnknownJustification,  // %s: name
    GridRange,           // %s: field, %d: value, %d: as read
    IgnoredStatement,    // %s: keyword, %s: class
    ValueExpected,       // %s: keyword
    NotForKind,          // %s: reader's message, %s: keyword, %s: class
    NotAStatement,       // %s: reader's message, %s: keyword
    MissingClosingBrace, // the reader's message
    FirstOfName,         // %s: name (a note)
    NoBlock,
    NoRoot,
    SecondRoot,          // %s: name, %s: the root
    UnknownFather,       // %s: name
    FatherLoop,          // %s: name; the reader's message
    NamesAsFather,       // %s: name, %s: father (a note)
    ForbiddenChild,      // %s: parent class, %s: child class, %s: child, %s: parent
    RootName,            // %s: root, %s: description
    NoCatalog,           // %s: catalog file name, %s: path
    CatalogUnreadable,   // %s: catalog file
    TextMissing,         // %s: key, %s: catalog file
    TextEmpty,           // %s: key, %s: catalog file
};

// The text of one of them; the arguments as its comment says.
std::string SayText(Say id, ...);
inline const char* SayArg(const std::string& text) { return text.c_str(); }
inline int SayArg(int n) { return n; }

// The problems found so far, in the order found.
struct Problems {
    std::vector<PendingProblem> list;
    // A refusal of the reader, in its own words.
    PendingProblem& Add(KivDBCode code, Offsets at, std::string message);
    template <typename... Args>
    PendingProblem& Add(Say id, Offsets at, const Args&... args) {
        return Add(CodeOf(id), at, SayText(id, SayArg(args)...));
    }
    static KivDBCode CodeOf(Say id);
    // Adds "; did you mean X?" to the problem and a fix-it that puts X in
    // place of its span, when a candidate is close to `word`.
    void Suggest(PendingProblem& problem, std::string_view word, const std::vector<std::string_view>& candidates);
    // Adds a note at another place.
    template <typename... Args>
    static void Note(PendingProblem& problem, Offsets at, Say id, const Args&... args) {
        problem.related.push_back({at, SayText(id, SayArg(args)...)});
    }
    // The candidate closest to `word`, or empty when none is close enough.
    std::string_view Closest(std::string_view word, const std::vector<std::string_view>& candidates);

private:
    // Comparisons left for suggestions: a text of many wrong names among
    // many blocks gets its first suggestions, not a quadratic wait.
    std::size_t comparisons_left_ = 200000;
};

// A block whose name was read, with what the passes over the tree need.
// Names are views into the text being checked.
struct BlockInfo {
    std::string_view name;
    int kind = 0;
    KivDBDialog* node = nullptr;  // owned by the reading; released after the passes, or null when not kept
    Offsets name_at;
    Offsets father_at;  // the FATHER value; empty for a root
    std::string_view father;
    int columns = 0;  // of a list whose column titles come from the catalog
    int parent = -1;  // the block it is attached under in a tree, set by CheckStructure
};

// structure.cpp: FATHER names, loops, roots, the root's name and the kind
// rules for children. Files each block that joins a tree under its parent,
// and attaches their nodes, where they are kept.
// Gives the index of the dialog's root block, or -1.
int CheckStructure(std::vector<BlockInfo>& blocks, const KivDBCheckOptions& options, Problems& problems);

// catalog_texts.cpp: the texts the dialog's tree needs from its catalogs.
void CheckCatalogTexts(const std::vector<BlockInfo>& blocks, int root, const KivDBCheckOptions& options,
                       Problems& problems);

}  // namespace kivdb_check
