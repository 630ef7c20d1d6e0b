// The parser's public face: finding and reading the description file, the
// block loop, and handing out the first tree.
#include <cstring>
#include <new>
#include <string>

#include "host/catalog_names.h"
#include "host/environment.h"
#include "host/input_file.h"
#include "model/dialog_node.h"
#include "reader/parser_private.h"
#include "reader/resource_parser.h"
#include "reader/source_map.h"

namespace {
// Every node that no handed-out tree holds goes: the roots after the first
// (with their trees) and the nodes that were never attached.
void ReleaseLeftovers(KivDBParserState& s, KivDBDialog* kept) {
    // Pick them all first: releasing a root destroys nodes further on.
    // When the kept tree took every other node there is nothing to pick.
    std::size_t left = 0;
    if (!kept || s.attached + 1 != s.nodes.size())
        for (KivDBDialog* node : s.nodes)
            if (node && node != kept && !node->GetParent()) s.nodes[left++] = node;
    s.nodes.resize(left);
    for (KivDBDialog* node : s.nodes) node->Release();
    s.nodes.clear();
    s.current = nullptr;
    s.current_entry = nullptr;
    s.last_father = nullptr;
    KivDBCleanTable(s);
    KivDBDropCatalogs(s);
}

int Fail(KivDBParserState& s) {
    if (s.map) KivDBSourceMapWriter::Finish(s, nullptr);
    ReleaseLeftovers(s, nullptr);
    return 0;
}

// The description file of that name in the first directory of the list that can
// open it, as the command finds it; empty when none can.
std::string FindDescription(const KivString& name, const char* list) {
    KivToken directories(list, 0);
    for (KivString dir = directories.GetNextToken(";"); !dir.IsEmpty(); dir = directories.GetNextToken(";")) {
        std::string file = dir.CastToCharPtr();
        file.append("/").append(kiv_catalog_names::DescriptionFileName(name.View()));
        if (KivCanOpenInput(file.c_str())) return file;
    }
    return {};
}

// Blocks mostly come parent first: the father of a block is mostly the
// father of the block before, that block itself or one of its ancestors.
KivDBFatherEntry* NearFather(const KivDBParserState& s) {
    if (s.last_father && s.last_father->name == s.current_father) return s.last_father;
    KivDBFatherEntry* e = s.last_block;
    for (int depth = 0; e && depth < 8; ++depth, e = e->father)
        if (e->name == s.current_father) return e;
    return nullptr;
}

// A text saved by editors that mark UTF-8 starts with this mark.
bool StartsWithByteOrderMark(const KivDBParserState& s) {
    return s.text_length >= 3 && std::memcmp(s.text.get(), "\xEF\xBB\xBF", 3) == 0;
}

}  // namespace

void KivDBTakeText(KivDBParserState& s, const char* text, std::size_t length) {
    if (!text) length = 0;
    s.text.Reserve(length + 1, 0);
    if (length) std::memcpy(s.text.get(), text, length);
    s.text[length] = '\0';
    s.text_length = length;
}

void KivDBTakeText(KivDBParserState& s, std::string&& text) {
    s.text_length = text.size();
    s.text.Adopt(std::move(text));
}

void KivDBStartText(KivDBParserState& s, const KivString& name, const char* path) {
    s.name = name;
    s.path = path;
    s.pos = s.text.get() + (StartsWithByteOrderMark(s) ? 3 : 0);
    if (s.map) KivDBSourceMapWriter::Begin(s);
    if (s.block_lines) s.block_lines->clear();
    s.line = 0;
    s.fatal = false;
    s.error[0] = '\0';
    s.error_line = -1;
    s.error_words = 0;
    // Saved blocks take a hundred characters or more: room for that many
    // names spares the table most of its growing.
    KivDBCleanTable(s, s.text_length / 128);
    KivDBDropCatalogs(s);
    s.nodes.clear();
    // As many nodes as the table has room for names, so that the list is
    // not copied as it grows.
    s.nodes.reserve(s.text_length / 128);
    s.attached = 0;
    s.last_father = nullptr;
}

void KivDBReleaseNodes(KivDBParserState& s) { ReleaseLeftovers(s, nullptr); }

// The one road of files and texts.
int KivDBParseText(KivDBParserState& s, const KivString& name, const char* path) {
    KivDBStartText(s, name, path);

    int blocks = 0;
    while (KivDBCleanWhitesAndComments(s)) {
        const int head_line = s.line;  // the cursor is at the class name
        if (!KivDBExpectDialogType(s)) return Fail(s);
        if (s.block_lines) s.block_lines->push_back({s.current, head_line + 1});
        // Filing: under the father's name, and the node under its own.
        KivDBFatherEntry* father = NearFather(s);
        if (!father) father = &KivDBEntryFor(s, s.current_father);
        father->Append(s.current_entry);
        s.current_entry->father = father;
        s.last_father = father;
        s.last_block = s.current_entry;
        ++blocks;
    }
    if (blocks == 0 || !KivDBCheckAncestry(s)) return Fail(s);

    const KivDBFatherEntry* roots = KivDBFindEntry(s, std::string_view());
    if (!roots || roots->count == 0) return Fail(s);
    // Past this point only the nodes and the entries are read (a map and a
    // listener still read the text): a load that need not keep the text
    // lets it go before the catalogs come and the trees are assembled.
    if (!s.text_kept && !s.map && !s.listener) {
        KivDBMoveNamesOutOfText(s);
        KivDBTakeText(s, std::string());
    }
    for (const KivDBFatherEntry* root = roots->first; root; root = root->next) {
        if (s.mode == 1) KivDBGetNLSResources(s, root->node, std::string_view(), KivCatalogKeyHash());
        KivDBCreateDBObjectsTree(s, root);
    }
    s.root = roots->first->node;
    if (s.map) KivDBSourceMapWriter::Finish(s, s.root);
    ReleaseLeftovers(s, s.root);
    return 1;
}

namespace {
int Load(KivDBParserState& s, const KivString& name, const char* path) {
    s.root = nullptr;
    s.line = 0;
    if (s.map) s.map->Clear();
    const char* list = path ? path : KivGetEnv("KivMsgCatalogPath");
    const std::string file = FindDescription(name, list);
    if (file.empty()) return KivDBRecord(s, KivDBMessage::UnableToAccess, 0, name.CastToCharPtr());
    // Only a regular file within the input limit is read: a FIFO named like
    // a description would otherwise hold the load until a writer came.
    // Read into the parser's own storage, kept for its next load.
    std::string why;
    std::size_t length = 0;
    if (!KivReadInputFile(file.c_str(), s.text, length, why)) {
        // What a failed read left in the storage is no text.
        if (s.text.room()) s.text[0] = '\0';
        s.text_length = 0;
        return KivDBRecord(s, KivDBMessage::ErrorReading, 0, name.CastToCharPtr());
    }
    s.text.Reserve(length + 1, length);
    s.text[length] = '\0';
    s.text_length = length;
    return KivDBParseText(s, name, path);
}

int LoadText(KivDBParserState& s, const char* text, std::size_t length, const KivString& name, const char* path) {
    s.root = nullptr;
    s.line = 0;
    KivDBTakeText(s, text, length);
    return KivDBParseText(s, name, path);
}

int LoadText(KivDBParserState& s, std::string&& text, const KivString& name, const char* path) {
    s.root = nullptr;
    s.line = 0;
    KivDBTakeText(s, std::move(text));
    return KivDBParseText(s, name, path);
}

// Nothing escapes the library (storage runs out, in practice); the nodes
// made so far go.
int OutOfMemory(KivDBParserState& s) {
    s.root = nullptr;
    if (s.map) s.map->Clear();
    ReleaseLeftovers(s, nullptr);
    return KivDBRecord(s, KivDBMessage::NoMemory, s.line);
}
}  // namespace

KivDBParserState::~KivDBParserState() {
    if (c_locale != static_cast<locale_t>(0)) freelocale(c_locale);
}

KivDBResourceParser::KivDBResourceParser() : state_(std::make_unique<KivDBParserState>()) {}
KivDBResourceParser::~KivDBResourceParser() = default;

void KivDBResourceParser::SetMode(KivDBParserMode mode) { state_->mode = mode; }

int KivDBResourceParser::LoadDialogResources(const KivString& name, const char* path) {
    try {
        return Load(*state_, name, path);
    } catch (...) {
        return OutOfMemory(*state_);
    }
}

int KivDBResourceParser::LoadDialogText(const char* text, size_t length, const KivString& name, const char* path) {
    try {
        return LoadText(*state_, text, length, name, path);
    } catch (...) {
        return OutOfMemory(*state_);
    }
}

int KivDBResourceParser::LoadDialogText(std::string&& text, const KivString& name, const char* path) {
    try {
        return LoadText(*state_, std::move(text), name, path);
    } catch (...) {
        return OutOfMemory(*state_);
    }
}

void KivDBResourceParser::SetSourceMap(KivDBSourceMap* map) { state_->map = map; }

void KivDBResourceParser::SetBlockLines(std::vector<KivDBBlockLine>* lines) { state_->block_lines = lines; }

void KivDBResourceParser::SetTextKept(bool kept) { state_->text_kept = kept; }

void KivDBResourceParser::SetCatalogs(const KivMsgCatalog* messages, const KivRscCatalog* resources) {
    state_->catalogs_given = true;
    state_->given_messages.reset();
    state_->given_resources.reset();
    if (messages) state_->given_messages = *messages;
    if (resources) state_->given_resources = *resources;
}

void KivDBResourceParser::ClearCatalogs() {
    state_->catalogs_given = false;
    state_->given_messages.reset();
    state_->given_resources.reset();
}

KivDBDialog* KivDBResourceParser::GetDBDialog() const { return state_->root; }

int KivDBResourceParser::GetError(KivString& message) const {
    message = state_->error;
    return state_->line;
}

int KivDBResourceParser::GetErrorWords(KivString& words) const {
    words = state_->error + state_->error_words;
    return state_->error_line;
}
