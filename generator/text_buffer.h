// The generator's text: one growing NUL-terminated buffer, and the small
// printf-like formatter that every emitted line goes through.
//
// The buffer has no storage until the first append; its capacity starts at
// 256 and doubles until the text fits (the storage is capacity + 1 bytes).
// Numbers are formatted without consulting the process locale: integers in
// decimal, reals as "%f" in the "C" locale would write them (a point and six
// decimals).
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string_view>

// One argument of a formatted line: %s takes text, %d an integer, %f a real.
class KivDBArg {
public:
    enum class Type { Text, Integer, Real };
    KivDBArg(std::string_view text) : type_(Type::Text), text_(text) {}
    KivDBArg(const char* text) : type_(Type::Text), text_(text ? text : "") {}
    KivDBArg(int value) : type_(Type::Integer), integer_(value) {}
    KivDBArg(double value) : type_(Type::Real), real_(value) {}

    Type type() const { return type_; }
    std::string_view text() const { return text_; }
    long long integer() const { return integer_; }
    double real() const { return real_; }

private:
    Type type_;
    std::string_view text_;
    long long integer_ = 0;
    double real_ = 0.0;
};

// A line's format, split into its pieces once: the literal texts and the
// places of the arguments ("%%" is a literal "%", a "%" in the last place a
// plain character, any other "%" and the character after it an argument).
// A format written in the program is split when the program is compiled; a
// format with more pieces than the split form holds is read directive by
// directive when it is used.
class KivDBLineFormat {
public:
    // Room for the lines the generator writes; the object is small, as a
    // call makes it anew on the stack each time.
    static constexpr int kMostPieces = 16;

    template <std::size_t N>
    consteval KivDBLineFormat(const char (&text)[N]) : KivDBLineFormat(std::string_view(text, N - 1)) {}
    constexpr KivDBLineFormat(std::string_view text) : text_(text.data()), size_(text.size()) {
        std::size_t start = 0;
        for (std::size_t i = 0; i + 1 < text.size(); ++i) {
            if (text[i] != '%') continue;
            Add(start, i - start, false);
            const char directive = text[++i];
            start = i + 1;
            if (directive == '%')
                Add(i, 1, false);
            else
                Add(0, 0, true);
        }
        Add(start, text.size() - start, false);
    }

    std::string_view text() const { return {text_, size_}; }
    bool split() const { return split_; }

private:
    friend class KivDBTextBuffer;
    // A literal by its place in the text; size 0 stands for an argument.
    struct Piece {
        unsigned char offset = 0;
        unsigned char size = 0;
    };

    constexpr void Add(std::size_t offset, std::size_t size, bool argument) {
        if (!argument && size == 0) return;
        if (count_ == kMostPieces || offset > 0xFF || size > 0xFF) {
            split_ = false;
            return;
        }
        pieces_[count_++] = Piece{static_cast<unsigned char>(offset), static_cast<unsigned char>(size)};
        if (argument)
            ++arguments_;
        else
            literal_length_ = static_cast<unsigned short>(literal_length_ + size);
    }

    const char* text_;
    std::size_t size_;
    Piece pieces_[kMostPieces] = {};
    unsigned char count_ = 0;
    unsigned char arguments_ = 0;
    unsigned short literal_length_ = 0;
    bool split_ = true;
};

class KivDBTextBuffer {
public:
    static constexpr std::int64_t kInitialCapacity = 256;

    KivDBTextBuffer() = default;
    KivDBTextBuffer(const KivDBTextBuffer& other);
    KivDBTextBuffer& operator=(const KivDBTextBuffer& other);
    ~KivDBTextBuffer() = default;

    // The text, or null when nothing was ever appended.
    const char* Text() const { return storage_.get(); }
    std::uint64_t Length() const { return length_; }
    std::int64_t Capacity() const { return capacity_; }

    // Empties the text; storage and capacity stay.
    void Clear();
    // Drops the storage too (after a failed allocation).
    void Reset();
    void Append(std::string_view piece) {
        if (piece.empty()) return;
        if (!storage_ || length_ + piece.size() >= static_cast<std::uint64_t>(capacity_)) Reserve(length_ + piece.size());
        std::memcpy(storage_.get() + length_, piece.data(), piece.size());
        length_ += piece.size();
        storage_[length_] = '\0';
    }
    // Appends the format with its %s, %d and %f filled in from the arguments,
    // in order ("%%" is a percent sign); arguments left over are ignored, and
    // directives past the last argument write nothing.
    void Format(const KivDBLineFormat& format, std::initializer_list<KivDBArg> args);

private:
    void Reserve(std::uint64_t length);
    static char* Allocate(std::size_t size);
    void FormatPieces(std::string_view format, std::initializer_list<KivDBArg> args);

    // From malloc, so that a large text grows in place or is moved by the
    // system's pages instead of copied: no moment holds it twice.
    struct Free {
        void operator()(char* p) const { std::free(p); }
    };
    std::unique_ptr<char[], Free> storage_;
    std::uint64_t length_ = 0;
    std::int64_t capacity_ = kInitialCapacity;
};
