// Message and resource catalogs: files of `key = "value";` lines, parsed
// once per file and shared while the file stays as it is.
#include "host/catalogs.h"

#include <sys/stat.h>

#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "host/environment.h"

namespace {
struct ViewHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view v) const { return std::hash<std::string_view>{}(v); }
};
}  // namespace

class KivCatalogData {
public:
    explicit KivCatalogData(std::string_view text);
    const std::string* Find(std::string_view key) const {
        auto it = values_.find(key);
        return it == values_.end() ? nullptr : &it->second;
    }

private:
    std::unordered_map<std::string, std::string, ViewHash, std::equal_to<>> values_;
};

namespace {
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

struct Line {
    std::size_t begin, end;  // end: at the line feed or the end of the text
    std::size_t closing;     // the `"` of a closing `";`, or npos
};

std::vector<Line> SplitLines(std::string_view text) {
    std::vector<Line> lines;
    for (std::size_t begin = 0; begin <= text.size();) {
        std::size_t end = text.find('\n', begin);
        if (end == std::string_view::npos) end = text.size();
        std::size_t last = end;
        while (last > begin && IsBlank(text[last - 1])) --last;
        std::size_t closing = std::string_view::npos;
        if (last > begin && text[last - 1] == ';') {
            std::size_t q = last - 1;
            while (q > begin && IsBlank(text[q - 1])) --q;
            if (q > begin && text[q - 1] == '"') closing = q - 1;
        }
        lines.push_back(Line{begin, end, closing});
        if (end == text.size()) break;
        begin = end + 1;
    }
    return lines;
}

// "\n" in a value stands for a line feed.
std::string Unescape(std::string_view raw) {
    std::string value;
    value.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '\\' && i + 1 < raw.size() && raw[i + 1] == 'n') {
            value.push_back('\n');
            ++i;
        } else {
            value.push_back(raw[i]);
        }
    }
    return value;
}
}  // namespace

// key = "value";   A value ends at the last `"` before the `;` that ends
// its line, on this line or a later one; a line that does not fit is skipped.
KivCatalogData::KivCatalogData(std::string_view text) {
    std::vector<Line> lines = SplitLines(text);
    // next[i]: the first line from i on that closes a value.
    std::vector<std::size_t> next(lines.size() + 1, lines.size());
    for (std::size_t i = lines.size(); i-- > 0;)
        next[i] = lines[i].closing != std::string_view::npos ? i : next[i + 1];

    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::size_t p = lines[i].begin, end = lines[i].end;
        while (p < end && IsBlank(text[p])) ++p;
        if (p == end || text.substr(p, 2) == "//") continue;
        std::size_t key_begin = p;
        while (p < end && !IsBlank(text[p]) && text[p] != '=') ++p;
        std::string_view key = text.substr(key_begin, p - key_begin);
        while (p < end && IsBlank(text[p])) ++p;
        if (key.empty() || p == end || text[p] != '=') continue;
        ++p;
        while (p < end && IsBlank(text[p])) ++p;
        if (p == end || text[p] != '"') continue;
        std::size_t value_begin = p + 1;
        std::size_t last = lines[i].closing != std::string_view::npos && lines[i].closing >= value_begin
                               ? i
                               : next[i + 1];
        if (last == lines.size()) continue;  // never closed: only this line is skipped
        values_[std::string(key)] = Unescape(text.substr(value_begin, lines[last].closing - value_begin));
        i = last;
    }
}

namespace {
struct CachedFile {
    long long size = -1;
    long long modified = 0;  // nanoseconds
    std::shared_ptr<const KivCatalogData> data;
};

// The parsed catalogs by file path, shared by every load: the one piece of
// shared state of the host layer, guarded by its mutex.
struct CatalogCache {
    std::mutex lock;
    std::unordered_map<std::string, CachedFile> files;
};
CatalogCache& Cache() {
    static CatalogCache cache;
    return cache;
}

bool ReadFile(const std::string& path, std::string& text) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    char chunk[65536];
    for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, f)) > 0;) text.append(chunk, got);
    bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

// The catalog file name + extension in the first directory of the list
// that holds it, parsed (or taken from the cache when unchanged).
std::shared_ptr<const KivCatalogData> LoadCatalog(const char* name, const char* directories, const char* extension) {
    if (!name) return nullptr;
    const char* list = directories ? directories : KivGetEnv("KivMsgCatalogPath");
    KivToken tokens(list, 0);
    for (KivString dir = tokens.GetNextToken(";"); !dir.IsEmpty(); dir = tokens.GetNextToken(";")) {
        std::string path = std::string(dir.View()) + "/" + name + extension;
        struct stat info;
        if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        long long size = static_cast<long long>(info.st_size);
        long long modified = static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec;
        CatalogCache& cache = Cache();
        {
            std::lock_guard<std::mutex> guard(cache.lock);
            auto it = cache.files.find(path);
            if (it != cache.files.end() && it->second.size == size && it->second.modified == modified)
                return it->second.data;
        }
        std::string text;
        if (!ReadFile(path, text)) return nullptr;
        auto data = std::make_shared<const KivCatalogData>(text);
        std::lock_guard<std::mutex> guard(cache.lock);
        cache.files[path] = CachedFile{size, modified, data};
        return data;
    }
    return nullptr;
}
}  // namespace

KivUnicodeString KivMsg::BuildMessage(void*) const { return text_; }

int KivMsgCatalog::LoadMsgCatalog(const char* name, const char* directories, void*) {
    data_ = LoadCatalog(name, directories, ".KivMsg");
    return data_ ? 1 : 0;
}

KivMsg KivMsgCatalog::GetCatalogMsg(const char* key, void*) const {
    const std::string* value = data_ && key ? data_->Find(key) : nullptr;
    return value ? KivMsg(KivUnicodeString(value->data(), value->size())) : KivMsg();
}

KivUnicodeString KivMsgCatalog::BuildMessage(const char* catalog, const char* key) {
    KivMsgCatalog messages;
    messages.LoadMsgCatalog(catalog, nullptr);
    return messages.GetCatalogMsg(key).BuildMessage();
}

int KivRscCatalog::LoadRscCatalog(const char* name, const char* directories) {
    data_ = LoadCatalog(name, directories, ".KivRsc");
    return data_ ? 1 : 0;
}

int KivRscCatalog::GetCatalogRsc(const char* key, KivString& value, void*, int) const {
    const std::string* found = data_ && key ? data_->Find(key) : nullptr;
    if (!found) return 0;
    value = KivString(found->data(), found->size());
    return 1;
}
