#include "host/strings.h"

#include <charconv>
#include <cstring>

KivString::KivString(const char* text) : bytes_(text ? text : "") {}

KivString::KivString(const char* bytes, std::size_t length) {
    if (bytes) bytes_.assign(bytes, length);
}

KivString& KivString::operator=(const char* text) {
    bytes_ = text ? text : "";
    return *this;
}

KivString& KivString::operator+=(const char* text) { return Append(text); }

KivString& KivString::operator+=(int value) {
    char digits[16];
    auto result = std::to_chars(digits, digits + sizeof digits, value);
    bytes_.append(digits, result.ptr);
    return *this;
}

KivString& KivString::Append(const char* text) {
    if (text) bytes_ += text;
    return *this;
}

KivString& KivString::Append(const KivString& other) {
    bytes_ += other.bytes_;
    return *this;
}

KivString& KivString::Append(const char* bytes, std::size_t length) {
    if (bytes) bytes_.append(bytes, length);
    return *this;
}

bool KivString::operator==(const char* text) const { return bytes_ == (text ? text : ""); }

int KivString::Compare(const KivString& other) const {
    int c = bytes_.compare(other.bytes_);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

KivUnicodeString::KivUnicodeString(const char* text) : bytes_(text ? text : "") {}

KivUnicodeString::KivUnicodeString(const char* bytes, std::size_t length) {
    if (bytes) bytes_.assign(bytes, length);
}

KivUnicodeString& KivUnicodeString::operator=(const char* text) {
    bytes_ = text ? text : "";
    return *this;
}

KivUnicodeString KivUnicodeString::operator+(const char* text) const {
    KivUnicodeString result(*this);
    return result.Append(text);
}

KivUnicodeString KivUnicodeString::operator+(const KivUnicodeString& other) const {
    KivUnicodeString result(*this);
    return result.Append(other);
}

KivUnicodeString& KivUnicodeString::Append(const char* text) {
    if (text) bytes_ += text;
    return *this;
}

KivUnicodeString& KivUnicodeString::Append(const KivUnicodeString& other) {
    bytes_ += other.bytes_;
    return *this;
}

KivUnicodeString& KivUnicodeString::Append(const char* bytes, std::size_t length) {
    if (bytes) bytes_.append(bytes, length);
    return *this;
}

KivUnicodeString& KivUnicodeString::operator+=(KivUnicodeChar c) {
    bytes_ += c.Code();
    return *this;
}

KivUnicodeString KivUnicodeString::SubString(int start, int length) const {
    if (start < 0 || length <= 0 || static_cast<std::size_t>(start) >= bytes_.size()) return {};
    return KivUnicodeString(std::string_view(bytes_).substr(static_cast<std::size_t>(start),
                                                            static_cast<std::size_t>(length)));
}

int KivUnicodeString::SearchSubString(const KivUnicodeString& pattern, int start, int) const {
    if (pattern.bytes_.empty() || start < 0 || static_cast<std::size_t>(start) > bytes_.size()) return -1;
    std::size_t at = bytes_.find(pattern.bytes_, static_cast<std::size_t>(start));
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

int KivUnicodeString::ReplaceSubString(const KivUnicodeString& old_text, const KivUnicodeString& new_text) {
    int at = SearchSubString(old_text, 0);
    if (at >= 0) bytes_.replace(static_cast<std::size_t>(at), old_text.bytes_.size(), new_text.bytes_);
    return at;
}

bool KivUnicodeString::operator==(const char* text) const { return bytes_ == (text ? text : ""); }
