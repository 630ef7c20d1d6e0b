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
#include <cstdint>
#include <string>
#include <string_view>

// The bytes of a text in 16 bytes: up to 15 inline (names, keys and most
// titles, so a node's many texts cost no allocation and little room),
// longer ones on the heap. Always NUL-terminated.
class KivTextBytes {
public:
    KivTextBytes() { Clear(); }
    KivTextBytes(const char* bytes, std::size_t length) {
        Clear();
        assign(bytes, length);
    }
    explicit KivTextBytes(std::string_view bytes) : KivTextBytes(bytes.data(), bytes.size()) {}
    // Copies of inline texts (most of them) are a plain copy of the 16 bytes.
    KivTextBytes(const KivTextBytes& other) {
        if (other.IsLarge()) {
            Clear();
            assign(other.data(), other.size());
        } else {
            u_ = other.u_;
        }
    }
    KivTextBytes(KivTextBytes&& other) noexcept {
        u_ = other.u_;
        other.Clear();
    }
    KivTextBytes& operator=(const KivTextBytes& other) {
        if (this == &other) return *this;
        if (!IsLarge() && !other.IsLarge())
            u_ = other.u_;
        else
            assign(other.data(), other.size());
        return *this;
    }
    KivTextBytes& operator=(KivTextBytes&& other) noexcept {
        if (this != &other) {
            Free();
            u_ = other.u_;
            other.Clear();
        }
        return *this;
    }
    ~KivTextBytes() { Free(); }

    std::size_t size() const { return IsLarge() ? u_.large.size : kInline - static_cast<unsigned char>(u_.small[kInline]); }
    bool empty() const { return size() == 0; }
    const char* c_str() const { return IsLarge() ? u_.large.data : u_.small; }
    const char* data() const { return c_str(); }
    std::string_view view() const { return std::string_view(c_str(), size()); }

    void assign(const char* bytes, std::size_t length);
    void append(const char* bytes, std::size_t length);
    void push_back(char c) { append(&c, 1); }
    // Replaces `count` bytes at `at` (both within the text) with the given ones.
    void replace(std::size_t at, std::size_t count, std::string_view with);

    bool operator==(const KivTextBytes& other) const { return view() == other.view(); }
    bool operator<(const KivTextBytes& other) const { return view() < other.view(); }

private:
    static constexpr std::size_t kInline = 15;
    static constexpr unsigned char kLargeTag = 0xFF;
    struct Large {
        char* data;  // capacity in the size_t before it
        std::uint32_t size;
        char unused[3];
        unsigned char tag;
    };
    union Storage {
        char small[kInline + 1];  // small[15]: 15 - size, so a full text ends in its NUL
        Large large;
    };
    static_assert(sizeof(Large) == kInline + 1);

    bool IsLarge() const { return static_cast<unsigned char>(u_.small[kInline]) == kLargeTag; }
    std::size_t Capacity() const;
    void Clear() {
        u_ = Storage{};
        u_.small[kInline] = static_cast<char>(kInline);
    }
    // Inline texts (most of them) have nothing to free: only large ones
    // make a call.
    void Free() {
        if (IsLarge()) FreeLarge();
    }
    void FreeLarge();
    // Room for `length` bytes keeping the first `keep`; may move the text.
    char* Room(std::size_t length, std::size_t keep);
    void SetSize(std::size_t length);

    Storage u_;
};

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
    std::string_view View() const { return bytes_.view(); }

private:
    KivTextBytes bytes_;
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
    std::string_view View() const { return bytes_.view(); }

private:
    KivTextBytes bytes_;
};
