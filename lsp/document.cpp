#include "lsp/document.h"

#include <utility>

#include "host/catalog_names.h"
#include "host/input_file.h"

namespace kivdb_lsp {

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string PercentDecoded(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace

std::string FilePath(const std::string& uri) {
    const std::string scheme = "file://";
    if (uri.compare(0, scheme.size(), scheme) != 0) return {};
    std::string rest = uri.substr(scheme.size());
    std::size_t slash = rest.find('/');
    if (slash == std::string::npos) return {};
    return PercentDecoded(rest.substr(slash));
}

std::string DescriptionName(const std::string& uri) {
    std::string_view path(uri);
    std::size_t cut = path.find_first_of("?#");
    if (cut != std::string_view::npos) path = path.substr(0, cut);
    std::size_t slash = path.rfind('/');
    const std::string_view file_name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    return kiv_catalog_names::DescriptionNameOf(PercentDecoded(file_name));
}

Document::Document(std::string uri, int version, std::string text)
    : uri_(std::move(uri)), name_(DescriptionName(uri_)), version_(version), text_(std::move(text)) {
    map_.Reset(text_);
}

void Document::Changed() {
    map_.Reset(text_);
    // The outline of the text before is of no use now: it goes before the
    // next one is made.
    analysis_.outline.Start({});
    analyzed_ = false;
}

bool Document::Apply(nlohmann::json& change, PositionEncoding encoding, std::string& error) {
    if (!change.is_object() || !change.contains("text") || !change["text"].is_string()) {
        error = "a content change needs a text";
        return false;
    }
    std::string& text = change["text"].get_ref<std::string&>();
    // Edits could grow a text past what any file may hold: held to the
    // same limit as an input file.
    const std::size_t limit = KivInputLimit();
    auto within_limit = [&](std::size_t size) {
        if (size <= limit) return true;
        error = "the text would pass the input limit of " + std::to_string(limit) + " bytes";
        return false;
    };
    if (!change.contains("range")) {
        if (!within_limit(text.size())) return false;
        text_ = std::move(text);
        Changed();
        return true;
    }
    const nlohmann::json& range = change["range"];
    auto position = [&](const char* which, Position& out) {
        if (!range.is_object() || !range.contains(which)) return false;
        const nlohmann::json& p = range[which];
        if (!p.is_object() || !p.contains("line") || !p.contains("character") || !p["line"].is_number_integer() ||
            !p["character"].is_number_integer())
            return false;
        long long line = p["line"].get<long long>(), character = p["character"].get<long long>();
        if (line < 0 || character < 0 || line > 1 << 30 || character > 1 << 30) return false;
        out = {static_cast<int>(line), static_cast<int>(character)};
        return true;
    };
    Position start, end;
    if (!position("start", start) || !position("end", end)) {
        error = "a content change has a malformed range";
        return false;
    }
    std::size_t from = map_.Offset(start, encoding), to = map_.Offset(end, encoding);
    if (to < from) {
        error = "a content change ends before it starts";
        return false;
    }
    const std::size_t size = text_.size() - (to - from) + text.size();
    if (!within_limit(size)) return false;
    if (size <= text_.capacity()) {
        text_.replace(from, to - from, text);
    } else {
        // A string that grows doubles its room: a large text would be held
        // twice over after its first keystroke. A little room to spare
        // takes the next few.
        std::string grown;
        grown.reserve(size + size / 1024 + 64);
        grown.append(text_, 0, from).append(text).append(text_, to, std::string::npos);
        text_ = std::move(grown);
    }
    Changed();
    return true;
}

const Analysis& Document::Analyzed(const std::string& search_path, const PassRunner& run) {
    if (!analyzed_ || analysis_path_ != search_path) {
        auto pass = [&] { Analyze(text_, name_, search_path, analysis_); };
        if (run) run(pass);
        else pass();
        analyzed_ = true;
        analysis_path_ = search_path;
    }
    return analysis_;
}

void Document::SetPublished(std::vector<Problem> problems, int version) {
    published_ = std::move(problems);
    published_version_ = version;
}

}  // namespace kivdb_lsp
