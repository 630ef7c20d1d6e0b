#include "translation/po_file.h"

#include <gettext-po.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <csetjmp>
#include <fstream>
#include <memory>
#include <sstream>
#include <string_view>

namespace kivdb_translation {

namespace {

// gettext's library reports through a handler without a context argument,
// and a fatal report must not return: the handler finds the call's state
// here, and leaves a fatal report by a jump back into the call.
struct Reports {
    std::vector<TranslationProblem>* problems;
    std::jmp_buf fatal;
};
thread_local Reports* reports = nullptr;

void Report(int severity, po_message_t, const char*, std::size_t line, std::size_t, int, const char* text) {
    if (severity == PO_SEVERITY_WARNING || !reports) return;
    {
        std::string words = text ? text : "";
        while (!words.empty() && (words.back() == '\n' || words.back() == ' ')) words.pop_back();
        reports->problems->push_back({line == static_cast<std::size_t>(-1) ? 0 : static_cast<int>(line), words});
    }  // nothing of this call left for the jump to skip
    if (severity == PO_SEVERITY_FATAL_ERROR) std::longjmp(reports->fatal, 1);
}

void Report2(int severity, po_message_t m1, const char* f1, std::size_t l1, std::size_t c1, int ml1, const char* t1,
             po_message_t, const char*, std::size_t, std::size_t, int, const char*) {
    Report(severity, m1, f1, l1, c1, ml1, t1);
}
const po_xerror_handler kHandler = {Report, Report2};

// Runs a call into the library so that a fatal report ends the call, not
// the program: false then. Nothing here or in `call` has a destructor to
// be skipped by the jump.
bool Guarded(void (*call)(void*), void* data) {
    if (setjmp(reports->fatal) != 0) return false;
    call(data);
    return true;
}
struct ReadCall {
    const char* path;
    po_file_t file = nullptr;
};
void Read(void* data) {
    ReadCall* c = static_cast<ReadCall*>(data);
    c->file = po_file_read(c->path, &kHandler);
}
struct WriteCall {
    po_file_t file;
    const char* path;
};
void Write(void* data) {
    const WriteCall* c = static_cast<const WriteCall*>(data);
    po_file_write(c->file, c->path, &kHandler);
}

struct FreeFile {
    void operator()(po_file_t f) const { po_file_free(f); }
};
using FilePtr = std::unique_ptr<std::remove_pointer_t<po_file_t>, FreeFile>;
struct FreeIterator {
    void operator()(po_message_iterator_t i) const { po_message_iterator_free(i); }
};
using IteratorPtr = std::unique_ptr<std::remove_pointer_t<po_message_iterator_t>, FreeIterator>;

std::string Header(const TranslationFile& file) {
    // The fields a PO editor fills in are there, empty, as gettext's checks ask.
    return "Project-Id-Version: " + file.project +
           "\nPO-Revision-Date: \nLast-Translator: \nLanguage-Team: \nLanguage: " + file.language +
           "\nMIME-Version: 1.0\nContent-Type: text/plain; charset=UTF-8\nContent-Transfer-Encoding: 8bit\n"
           "X-Generator: kivdb\n";
}

// The 1-based line where each message of a PO text begins (its msgctxt, or
// its msgid), in file order, obsolete ones ("#~") left out: gettext's
// library gives the messages without their places.
std::vector<int> MessageLines(const std::string& text) {
    std::vector<int> lines;
    int context = 0, number = 0;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        ++number;
        std::string_view l(line);
        while (!l.empty() && (l.front() == ' ' || l.front() == '\t')) l.remove_prefix(1);
        auto keyword = [&l](std::string_view word) {
            return l.substr(0, word.size()) == word && l.size() > word.size() &&
                   (l[word.size()] == ' ' || l[word.size()] == '\t' || l[word.size()] == '"');
        };
        if (keyword("msgctxt")) context = number;
        else if (keyword("msgid")) {
            lines.push_back(context ? context : number);
            context = 0;
        }
    }
    return lines;
}

bool IsUtf8Charset(const char* header) {
    std::unique_ptr<char, decltype(&std::free)> type(header ? po_header_field(header, "Content-Type") : nullptr,
                                                      &std::free);
    if (!type) return true;  // no header: gettext takes ASCII, a part of UTF-8
    std::string t(type.get());
    std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return std::tolower(c); });
    const std::size_t at = t.find("charset=");
    if (at == std::string::npos) return true;
    const std::string charset = t.substr(at + 8);
    return charset == "utf-8" || charset == "utf8" || charset == "ascii" || charset == "us-ascii" || charset == "charset";
}

}  // namespace

bool WritePo(const TranslationFile& file, std::string& text, std::string& error) {
    // The library writes to a named file only: a file in memory stands in.
    const int fd = ::memfd_create("kivdb-po", MFD_CLOEXEC);
    if (fd < 0) {
        error = "cannot make a file in memory for the PO text";
        return false;
    }
    std::vector<TranslationProblem> problems;
    Reports here{&problems, {}};
    reports = &here;
    FilePtr po(po_file_create());
    {
        IteratorPtr it(po_message_iterator(po.get(), nullptr));
        po_message_t header = po_message_create();
        po_message_set_msgid(header, "");
        po_message_set_msgstr(header, Header(file).c_str());
        po_message_insert(it.get(), header);
        for (const TranslationUnit& unit : file.units) {
            po_message_t m = po_message_create();
            po_message_set_msgctxt(m, unit.key.c_str());
            po_message_set_msgid(m, unit.source.c_str());
            po_message_set_msgstr(m, unit.translation.c_str());
            if (!unit.note.empty()) po_message_set_extracted_comments(m, unit.note.c_str());
            if (!unit.file.empty()) po_message_add_filepos(m, unit.file.c_str(), static_cast<std::size_t>(unit.file_line));
            po_message_set_fuzzy(m, unit.fuzzy);
            if (unit.fuzzy && !unit.previous_source.empty()) po_message_set_prev_msgid(m, unit.previous_source.c_str());
            po_message_insert(it.get(), m);
        }
    }
    const std::string path = "/proc/self/fd/" + std::to_string(fd);
    WriteCall call{po.get(), path.c_str()};
    Guarded(Write, &call);
    reports = nullptr;
    bool ok = problems.empty();
    if (ok) {
        text.clear();
        char buffer[1 << 14];
        for (off_t at = 0;;) {
            const ssize_t n = ::pread(fd, buffer, sizeof buffer, at);
            if (n <= 0) {
                ok = n == 0;
                break;
            }
            text.append(buffer, static_cast<std::size_t>(n));
            at += n;
        }
    }
    ::close(fd);
    if (!ok) error = problems.empty() ? "cannot read the PO text back" : problems.front().words;
    return ok;
}

bool ReadPo(const std::string& path, TranslationFile& file, std::vector<TranslationProblem>& problems) {
    std::string text;
    {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            problems.push_back({0, "cannot read the file"});
            return false;
        }
        std::ostringstream all;
        all << in.rdbuf();
        text = all.str();
    }
    const std::size_t before = problems.size();
    Reports here{&problems, {}};
    reports = &here;
    // A fatal report leaves the library's own reading behind, unfreed: it
    // comes only after many errors, and the command ends then.
    ReadCall call{path.c_str()};
    FilePtr po(Guarded(Read, &call) ? call.file : nullptr);
    reports = nullptr;
    if (!po || problems.size() > before) {
        if (problems.size() == before) problems.push_back({0, "not a PO file"});
        return false;
    }
    const std::vector<int> lines = MessageLines(text);
    const char* header = po_file_domain_header(po.get(), nullptr);
    if (!IsUtf8Charset(header)) problems.push_back({lines.empty() ? 0 : lines.front(), "the file's charset is not UTF-8"});
    if (header) {
        std::unique_ptr<char, decltype(&std::free)> language(po_header_field(header, "Language"), &std::free);
        if (language) file.language = language.get();
        std::unique_ptr<char, decltype(&std::free)> project(po_header_field(header, "Project-Id-Version"), &std::free);
        if (project) file.project = project.get();
    }
    IteratorPtr it(po_message_iterator(po.get(), nullptr));
    std::size_t index = 0;
    for (po_message_t m; (m = po_next_message(it.get())) != nullptr;) {
        if (po_message_is_obsolete(m)) continue;
        const int line = index < lines.size() ? lines[index] : 0;
        ++index;
        const char* context = po_message_msgctxt(m);
        if (!context && *po_message_msgid(m) == '\0') continue;  // the header
        if (!context) {
            problems.push_back({line, "a message without a context: the catalog key is its msgctxt"});
            continue;
        }
        if (po_message_msgid_plural(m)) {
            problems.push_back({line, std::string("\"") + context + "\" has plural forms, which catalogs do not hold"});
            continue;
        }
        TranslationUnit unit;
        unit.key = context;
        unit.source = po_message_msgid(m);
        unit.translation = po_message_msgstr(m);
        unit.fuzzy = po_message_is_fuzzy(m);
        if (const char* previous = po_message_prev_msgid(m)) unit.previous_source = previous;
        unit.line = line;
        file.units.push_back(std::move(unit));
    }
    return problems.size() == before;
}

}  // namespace kivdb_translation
