// The parser's public face: finding and reading the description file, the
// block loop, and handing out the first tree.
#include <sys/stat.h>

#include <cstdio>
#include <new>

#include "host/environment.h"
#include "model/dialog_node.h"
#include "reader/parser_private.h"
#include "reader/resource_parser.h"

namespace {
constexpr std::size_t kFirstRoom = 4096;

// Reads the whole file in one pass into storage that doubles when full.
bool ReadWhole(std::FILE* file, std::vector<char>& text) {
    std::size_t room = kFirstRoom;
    struct stat info;
    if (fstat(fileno(file), &info) == 0 && info.st_size > 0) room = static_cast<std::size_t>(info.st_size) + 1;
    if (text.size() < room) text.resize(room);
    std::size_t used = 0;
    for (;;) {
        if (used + 1 >= text.size()) text.resize(text.size() * 2);
        std::size_t got = std::fread(text.data() + used, 1, text.size() - 1 - used, file);
        used += got;
        if (got == 0) break;
    }
    text[used] = '\0';
    return !std::ferror(file);
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// Every node that no handed-out tree holds goes: the roots after the first
// (with their trees) and the nodes that were never attached.
void ReleaseLeftovers(KivDBParserState& s, KivDBDialog* kept) {
    // Pick them all first: releasing a root destroys nodes further on.
    std::size_t left = 0;
    for (KivDBDialog* node : s.nodes)
        if (node != kept && !node->GetParent()) s.nodes[left++] = node;
    s.nodes.resize(left);
    for (KivDBDialog* node : s.nodes) node->Release();
    s.nodes.clear();
    s.current = nullptr;
    s.current_entry = nullptr;
    KivDBCleanTable(s);
    KivDBDropCatalogs(s);
}

int Fail(KivDBParserState& s) {
    ReleaseLeftovers(s, nullptr);
    return 0;
}

// Opens name + ".KivDlg" in the first directory of the list that has it.
std::FILE* OpenDescription(const KivString& name, const char* list) {
    KivToken directories(list, 0);
    for (KivString dir = directories.GetNextToken(";"); !dir.IsEmpty(); dir = directories.GetNextToken(";")) {
        KivString file = dir;
        file += "/";
        file += name;
        file += ".KivDlg";
        if (std::FILE* f = std::fopen(file, "r")) return f;
    }
    return nullptr;
}

int Load(KivDBParserState& s, const KivString& name, const char* path) {
    s.root = nullptr;
    s.line = 0;
    const char* list = path ? path : KivGetEnv("KivMsgCatalogPath");
    std::unique_ptr<std::FILE, FileCloser> file(OpenDescription(name, list));
    if (!file) return KivDBRecord(s, KivDBMessage::UnableToAccess, 0, name.CastToCharPtr());
    if (!ReadWhole(file.get(), s.text)) return KivDBRecord(s, KivDBMessage::ErrorReading, 0, name.CastToCharPtr());
    file.reset();

    s.name = name;
    s.path = path;
    s.pos = s.text.data();
    s.line = 0;
    s.fatal = false;
    s.error[0] = '\0';
    KivDBCleanTable(s);
    KivDBDropCatalogs(s);
    s.nodes.clear();

    int blocks = 0;
    while (KivDBCleanWhitesAndComments(s)) {
        if (!KivDBExpectDialogType(s)) return Fail(s);
        // Filing: under the father's name, and the node under its own.
        KivDBEntryFor(s, s.current_father).Append(s.current);
        s.current_entry->father = s.current_father;
        ++blocks;
    }
    if (blocks == 0 || !KivDBCheckAncestry(s)) return Fail(s);

    const KivDBFatherEntry* roots = KivDBFindEntry(s, std::string_view());
    if (!roots || roots->count == 0) return Fail(s);
    for (int i = 0; i < roots->count; ++i) {
        KivDBDialog* root = roots->At(i);
        if (s.mode == 1) KivDBGetNLSResources(s, root, std::string_view());
        KivDBCreateDBObjectsTree(s, root);
    }
    s.root = roots->At(0);
    ReleaseLeftovers(s, s.root);
    return 1;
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
    } catch (const std::bad_alloc&) {
        // Nothing escapes the library; the nodes made so far go.
        state_->root = nullptr;
        ReleaseLeftovers(*state_, nullptr);
        return KivDBRecord(*state_, KivDBMessage::NoMemory, state_->line);
    }
}

KivDBDialog* KivDBResourceParser::GetDBDialog() const { return state_->root; }

int KivDBResourceParser::GetError(KivString& message) const {
    message = state_->error;
    return state_->line;
}
