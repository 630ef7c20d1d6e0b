#include "host/strings.h"

#include <charconv>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>

std::size_t KivTextBytes::Capacity() const {
    if (!IsLarge()) return kInline;
    std::size_t capacity;
    std::memcpy(&capacity, u_.large.data - sizeof capacity, sizeof capacity);
    return capacity;
}

void KivTextBytes::FreeLarge() { ::operator delete(u_.large.data - sizeof(std::size_t)); }

void KivTextBytes::SetSize(std::size_t length) {
    if (IsLarge()) {
        u_.large.size = static_cast<std::uint32_t>(length);
        u_.large.data[length] = '\0';
    } else {
        u_.small[length] = '\0';
        u_.small[kInline] = static_cast<char>(kInline - length);
    }
}

char* KivTextBytes::Room(std::size_t length, std::size_t keep) {
    if (length <= Capacity()) return IsLarge() ? u_.large.data : u_.small;
    if (length >= std::numeric_limits<std::uint32_t>::max()) throw std::length_error("text too long");
    std::size_t capacity = Capacity() * 2;
    if (capacity < length) capacity = length;
    if (capacity >= std::numeric_limits<std::uint32_t>::max()) capacity = length;
    char* block = static_cast<char*>(::operator new(sizeof(std::size_t) + capacity + 1));
    std::memcpy(block, &capacity, sizeof capacity);
    char* bytes = block + sizeof(std::size_t);
    std::memcpy(bytes, c_str(), keep);
    Free();
    u_.large.data = bytes;
    u_.large.size = static_cast<std::uint32_t>(keep);
    u_.large.tag = kLargeTag;
    return bytes;
}

void KivTextBytes::assign(const char* bytes, std::size_t length) {
    if (length <= Capacity()) {
        char* at = IsLarge() ? u_.large.data : u_.small;
        if (length) std::memmove(at, bytes, length);
        SetSize(length);
        return;
    }
    // The source may be this text: it is copied before the old storage goes.
    KivTextBytes fresh;
    char* at = fresh.Room(length, 0);
    std::memcpy(at, bytes, length);
    fresh.SetSize(length);
    *this = std::move(fresh);
}

void KivTextBytes::append(const char* bytes, std::size_t length) {
    if (!length) return;
    std::size_t used = size();
    if (used + length <= Capacity()) {
        char* at = IsLarge() ? u_.large.data : u_.small;
        std::memmove(at + used, bytes, length);
        SetSize(used + length);
        return;
    }
    KivTextBytes fresh;
    char* at = fresh.Room(used + length, 0);
    std::memcpy(at, c_str(), used);
    std::memcpy(at + used, bytes, length);
    fresh.SetSize(used + length);
    *this = std::move(fresh);
}

void KivTextBytes::replace(std::size_t at, std::size_t count, std::string_view with) {
    std::string_view text = view();
    KivTextBytes fresh(text.substr(0, at));
    fresh.append(with.data(), with.size());
    std::string_view rest = text.substr(at + count);
    fresh.append(rest.data(), rest.size());
    *this = std::move(fresh);
}

KivString::KivString(const char* text) {
    if (text) bytes_.assign(text, std::strlen(text));
}

KivString::KivString(const char* bytes, std::size_t length) {
    if (bytes) bytes_.assign(bytes, length);
}

KivString& KivString::operator=(const char* text) {
    bytes_.assign(text ? text : "", text ? std::strlen(text) : 0);
    return *this;
}

KivString& KivString::operator+=(const char* text) { return Append(text); }

KivString& KivString::operator+=(int value) {
    char digits[16];
    auto result = std::to_chars(digits, digits + sizeof digits, value);
    bytes_.append(digits, static_cast<std::size_t>(result.ptr - digits));
    return *this;
}

KivString& KivString::Append(const char* text) {
    if (text) bytes_.append(text, std::strlen(text));
    return *this;
}

KivString& KivString::Append(const KivString& other) {
    bytes_.append(other.bytes_.data(), other.bytes_.size());
    return *this;
}

KivString& KivString::Append(const char* bytes, std::size_t length) {
    if (bytes) bytes_.append(bytes, length);
    return *this;
}

bool KivString::operator==(const char* text) const { return bytes_.view() == std::string_view(text ? text : ""); }

int KivString::Compare(const KivString& other) const {
    int c = bytes_.view().compare(other.bytes_.view());
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

KivUnicodeString::KivUnicodeString(const char* text) {
    if (text) bytes_.assign(text, std::strlen(text));
}

KivUnicodeString::KivUnicodeString(const char* bytes, std::size_t length) {
    if (bytes) bytes_.assign(bytes, length);
}

KivUnicodeString& KivUnicodeString::operator=(const char* text) {
    bytes_.assign(text ? text : "", text ? std::strlen(text) : 0);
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
    if (text) bytes_.append(text, std::strlen(text));
    return *this;
}

KivUnicodeString& KivUnicodeString::Append(const KivUnicodeString& other) {
    bytes_.append(other.bytes_.data(), other.bytes_.size());
    return *this;
}

KivUnicodeString& KivUnicodeString::Append(const char* bytes, std::size_t length) {
    if (bytes) bytes_.append(bytes, length);
    return *this;
}

KivUnicodeString& KivUnicodeString::operator+=(KivUnicodeChar c) {
    bytes_.push_back(c.Code());
    return *this;
}

KivUnicodeString KivUnicodeString::SubString(int start, int length) const {
    if (start < 0 || length <= 0 || static_cast<std::size_t>(start) >= bytes_.size()) return {};
    return KivUnicodeString(bytes_.view().substr(static_cast<std::size_t>(start), static_cast<std::size_t>(length)));
}

int KivUnicodeString::SearchSubString(const KivUnicodeString& pattern, int start, int) const {
    if (pattern.bytes_.empty() || start < 0 || static_cast<std::size_t>(start) > bytes_.size()) return -1;
    std::size_t at = bytes_.view().find(pattern.bytes_.view(), static_cast<std::size_t>(start));
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

int KivUnicodeString::ReplaceSubString(const KivUnicodeString& old_text, const KivUnicodeString& new_text) {
    int at = SearchSubString(old_text, 0);
    if (at >= 0) bytes_.replace(static_cast<std::size_t>(at), old_text.bytes_.size(), new_text.bytes_.view());
    return at;
}

bool KivUnicodeString::operator==(const char* text) const {
    return bytes_.view() == std::string_view(text ? text : "");
}
