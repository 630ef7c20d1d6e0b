#include "lsp/framing.h"

#include <cctype>

namespace kivdb_lsp {

namespace {

// Case-insensitive "name:" at the start of a header line; the value after it.
bool HeaderValue(std::string_view line, std::string_view name, std::string_view& value) {
    if (line.size() <= name.size() || line[name.size()] != ':') return false;
    for (std::size_t i = 0; i < name.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(line[i])) != std::tolower(static_cast<unsigned char>(name[i])))
            return false;
    value = line.substr(name.size() + 1);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
    return true;
}

bool ParseLength(std::string_view text, std::size_t& length) {
    if (text.empty() || text.size() > 12) return false;
    length = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        length = length * 10 + static_cast<std::size_t>(c - '0');
    }
    return true;
}

}  // namespace

void MessageReader::Feed(std::string_view bytes) {
    if (skipping_ > 0) {
        std::size_t dropped = bytes.size() < skipping_ ? bytes.size() : skipping_;
        skipping_ -= dropped;
        bytes.remove_prefix(dropped);
    }
    buffer_.append(bytes);
}

void MessageReader::Compact() {
    if (at_ > 0 && (at_ == buffer_.size() || at_ > (1u << 20))) {
        buffer_.erase(0, at_);
        at_ = 0;
        // What a large message left behind is given back.
        if (buffer_.capacity() > kKeptCapacity && buffer_.size() < kKeptCapacity) buffer_.shrink_to_fit();
    }
}

bool MessageReader::Next(std::string& body, std::string& error) {
    body.clear();
    error.clear();
    std::size_t end = buffer_.find("\r\n\r\n", at_);
    if (end == std::string::npos) {
        // A header this long is garbage: drop it rather than grow forever.
        if (buffer_.size() - at_ > 64 * 1024) {
            at_ = buffer_.size();
            Compact();
            error = "header too long";
            return true;
        }
        return false;
    }
    std::string_view headers(buffer_.data() + at_, end - at_);
    std::size_t length = 0;
    bool have_length = false;
    bool bad_length = false;
    while (!headers.empty()) {
        std::size_t eol = headers.find("\r\n");
        std::string_view line = headers.substr(0, eol);
        std::string_view value;
        if (HeaderValue(line, "Content-Length", value)) {
            have_length = ParseLength(value, length);
            bad_length = !have_length;
        }
        headers = eol == std::string_view::npos ? std::string_view() : headers.substr(eol + 2);
    }
    std::size_t body_start = end + 4;
    if (!have_length) {
        at_ = body_start;
        Compact();
        error = bad_length ? "invalid Content-Length header" : "missing Content-Length header";
        return true;
    }
    if (length > kMaxBody) {
        std::size_t present = buffer_.size() - body_start;
        if (present >= length) {
            at_ = body_start + length;
        } else {
            skipping_ = length - present;
            at_ = buffer_.size();
        }
        Compact();
        error = "message too large";
        return true;
    }
    if (buffer_.size() - body_start < length) return false;
    if (buffer_.size() - body_start == length) {
        // The body is all that is left (a large message always is, once
        // read whole): hand the buffer itself over rather than a copy, so
        // a document's text is never held twice here.
        buffer_.erase(0, body_start);
        body.swap(buffer_);
        buffer_.clear();
        buffer_.shrink_to_fit();
        at_ = 0;
        return true;
    }
    body.assign(buffer_, body_start, length);
    at_ = body_start + length;
    Compact();
    return true;
}

std::string Frame(std::string_view body) {
    std::string out = "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
    out.append(body);
    return out;
}

}  // namespace kivdb_lsp
