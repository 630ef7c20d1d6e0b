// Narrow text (KivString) and user text (KivUnicodeString).
//
// Representation: both classes hold plain bytes. Description files are 8-bit
// text and catalog texts are UTF-8; nothing is ever transcoded, so a text read
// from a catalog or a file reaches a node and every generated text byte for
// byte. A "character" of KivUnicodeString is one byte (a UTF-8 code unit):
// lengths, positions and KivUnicodeChar all count bytes, which keeps
// multi-byte sequences intact through SubString, searches and appends.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

class KivString {
public:
    KivString() = default;
    KivString(const char* text);  // null gives the empty text
    KivString(const char* bytes, std::size_t length);
    explicit KivString(std::string_view bytes) : bytes_(bytes) {}

    KivString& operator=(const char* text);
    KivString& operator+=(const char* text);
    KivString& operator+=(const KivString& other) { return Append(other); }
    KivString& operator+=(int value);  // appends the decimal digits
    KivString& Append(const char* text);
    KivString& Append(const KivString& other);
    KivString& Append(const char* bytes, std::size_t length);

    bool operator==(const KivString& other) const { return bytes_ == other.bytes_; }
    bool operator==(const char* text) const;
    bool operator!=(const KivString& other) const { return !(*this == other); }
    bool operator!=(const char* text) const { return !(*this == text); }
    friend bool operator==(const char* text, const KivString& s) { return s == text; }
    friend bool operator!=(const char* text, const KivString& s) { return !(s == text); }
    bool operator<(const KivString& other) const { return bytes_ < other.bytes_; }

    // Byte-wise comparison: negative, 0 or positive like strcmp.
    int Compare(const KivString& other) const;

    int GetLengthInChar() const { return static_cast<int>(bytes_.size()); }
    int GetLengthInByte() const { return static_cast<int>(bytes_.size()); }
    bool IsEmpty() const { return bytes_.empty(); }

    // The NUL-terminated bytes; never null (the empty text gives "").
    const char* CastToCharPtr() const { return bytes_.c_str(); }
    operator const char*() const { return bytes_.c_str(); }
    std::string_view View() const { return bytes_; }

private:
    std::string bytes_;
};

class KivUnicodeChar {
public:
    KivUnicodeChar() = default;
    KivUnicodeChar(char byte) : byte_(byte) {}
    KivUnicodeChar& operator=(char byte) { byte_ = byte; return *this; }
    char Code() const { return byte_; }
    bool operator==(const KivUnicodeChar& other) const { return byte_ == other.byte_; }

private:
    char byte_ = 0;
};

class KivUnicodeString {
public:
    KivUnicodeString() = default;
    KivUnicodeString(const char* text);  // null gives the empty text
    KivUnicodeString(const char* bytes, std::size_t length);
    explicit KivUnicodeString(std::string_view bytes) : bytes_(bytes) {}

    KivUnicodeString& operator=(const char* text);
    KivUnicodeString operator+(const char* text) const;
    KivUnicodeString operator+(const KivUnicodeString& other) const;
    KivUnicodeString& Append(const char* text);
    KivUnicodeString& Append(const KivUnicodeString& other);
    KivUnicodeString& Append(const char* bytes, std::size_t length);
    KivUnicodeString& operator+=(KivUnicodeChar c);
    KivUnicodeString& operator+=(const char* text) { return Append(text); }
    KivUnicodeString& operator+=(const KivUnicodeString& other) { return Append(other); }

    // Characters from a 0-based start; a range reaching past the end is cut
    // at the end, a start outside the text gives the empty text.
    KivUnicodeString SubString(int start, int length) const;
    // 0-based position of the first occurrence at or after start, or -1.
    // An empty pattern, a negative start or one past the end gives -1.
    int SearchSubString(const KivUnicodeString& pattern, int start, int mode = 1) const;
    // Replaces the first occurrence; its position, or -1 when there is none.
    int ReplaceSubString(const KivUnicodeString& old_text, const KivUnicodeString& new_text);

    int GetLengthInChar() const { return static_cast<int>(bytes_.size()); }
    bool IsEmpty() const { return bytes_.empty(); }

    bool operator==(const KivUnicodeString& other) const { return bytes_ == other.bytes_; }
    bool operator==(const char* text) const;
    bool operator!=(const KivUnicodeString& other) const { return !(*this == other); }
    bool operator!=(const char* text) const { return !(*this == text); }

    // The narrow form: the stored UTF-8 bytes, NUL-terminated; never null.
    const char* ConvertToChar() const { return bytes_.c_str(); }
    const char* CastToCharPtr() const { return bytes_.c_str(); }
    operator const char*() const { return bytes_.c_str(); }
    std::string_view View() const { return bytes_; }

private:
    std::string bytes_;
};
