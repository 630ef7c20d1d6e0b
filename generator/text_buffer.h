// The generator's text: one growing NUL-terminated buffer, and the small
// printf-like formatter that every emitted line goes through.
//
// The buffer has no storage until the first append; its capacity starts at
// 256 and doubles until the text fits. The capacity depends only on the
// longest text held. The storage holds at least capacity + 1 bytes: more
// where room was reserved, and one doubling more while a line is written
// near its end (a line is given room for its longest form before it is
// written).
// Numbers are formatted without consulting the process locale: integers in
// decimal, reals as "%f" in the "C" locale would write them (a point and six
// decimals).
#pragma once

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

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
                Add(i, 0, true);
        }
        Add(start, text.size() - start, false);
    }

    constexpr std::string_view text() const { return {text_, size_}; }
    constexpr bool split() const { return split_; }

private:
    friend class KivDBTextBuffer;
    // A literal by its place in the text; size 0 stands for an argument,
    // whose directive character is at the offset.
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

// A format written in the program, as a template argument: its line is
// written by code made for it when the program is compiled, its literal
// pieces copied by their known sizes (KivDBTextBuffer::Write).
template <std::size_t N>
struct KivDBFormatText {
    consteval KivDBFormatText(const char (&text)[N]) {
        for (std::size_t i = 0; i < N; ++i) chars[i] = text[i];
    }
    constexpr std::string_view View() const { return {chars, N - 1}; }
    char chars[N];
};

class KivDBTextBuffer {
public:
    static constexpr std::int64_t kInitialCapacity = 256;
    // Room for any double in fixed notation with six decimals.
    static constexpr std::size_t kRealRoom = 400;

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
    // Storage for a text of that length at least, taken at once, so that a
    // text known to be long does not move while it grows; the capacity stays
    // as the text makes it. Throws std::bad_alloc when it cannot be had.
    void ReserveRoom(std::uint64_t length) {
        if (!storage_ || length >= room_) Grow(length);
    }
    // Drops the storage too (after a failed allocation).
    void Reset();
    void Append(std::string_view piece) {
        if (piece.empty()) return;
        char* out = Room(piece.size());
        std::memcpy(out, piece.data(), piece.size());
        Commit(out + piece.size());
    }
    // Appends the format with its %s, %d and %f filled in from the arguments,
    // in order ("%%" is a percent sign); arguments left over are ignored, and
    // directives past the last argument write nothing.
    void Format(const KivDBLineFormat& format, std::initializer_list<KivDBArg> args);
    // The same for a format known when the program is compiled, with an
    // argument for every directive, of its type (%s text, %d an integer, %f
    // a real; arguments left over are ignored): the text Format writes,
    // without measuring it first.
    template <KivDBFormatText F, class... A>
    void Write(const A&... args);

private:
    // The capacity grows to hold a text of that length.
    void GrowCapacity(std::uint64_t length);
    // Room for `bound` more bytes and their NUL behind the text; where they go.
    char* Room(std::uint64_t bound) {
        if (!storage_ || length_ + bound >= room_) Grow(length_ + bound);
        return storage_.get() + length_;
    }
    void Grow(std::uint64_t length);
    // The text now ends at `end`, written after Room.
    void Commit(const char* end) {
        length_ = static_cast<std::uint64_t>(end - storage_.get());
        storage_[length_] = '\0';
        if (length_ >= static_cast<std::uint64_t>(capacity_)) GrowCapacity(length_);
        // Long texts outgrow the cache between two runs; asking for the lines
        // a little ahead keeps the writes from waiting for memory one line at
        // a time.
        if (length_ + kWriteAhead < room_) __builtin_prefetch(storage_.get() + length_ + kWriteAhead, 1);
    }
    static constexpr std::uint64_t kWriteAhead = 1024;
    static char* Allocate(std::size_t size);
    void FormatPieces(std::string_view format, std::initializer_list<KivDBArg> args);

    // The most bytes an argument writes.
    static std::uint64_t Bound(std::string_view text) { return text.size(); }
    static std::uint64_t Bound(const char* text) { return text ? std::strlen(text) : 0; }
    template <class I, std::enable_if_t<std::is_integral_v<I>, int> = 0>
    static constexpr std::uint64_t Bound(I) { return 20; }
    static constexpr std::uint64_t Bound(double) { return kRealRoom; }
    static void Put(char*& out, std::string_view text) {
        CopyShort(out, text.data(), text.size());
        out += text.size();
    }
    static void Put(char*& out, const char* text) { Put(out, std::string_view(text ? text : "")); }
    template <class I, std::enable_if_t<std::is_integral_v<I>, int> = 0>
    static void Put(char*& out, I value) {
        out = std::to_chars(out, out + 20, static_cast<long long>(value)).ptr;
    }
    static void Put(char*& out, double value) { out = PutReal(out, value); }
    static char* PutReal(char* out, double value);

    // Copies a short piece of any size; most need no call.
    static void CopyShort(char* out, const char* from, std::size_t size) {
        if (size > 16) {
            std::memcpy(out, from, size);
        } else if (size >= 8) {
            std::memcpy(out, from, 8);
            std::memcpy(out + size - 8, from + size - 8, 8);
        } else if (size >= 4) {
            std::memcpy(out, from, 4);
            std::memcpy(out + size - 4, from + size - 4, 4);
        } else if (size >= 2) {
            std::memcpy(out, from, 2);
            std::memcpy(out + size - 2, from + size - 2, 2);
        } else if (size == 1) {
            *out = *from;
        }
    }

    // From malloc, so that a large text grows in place or is moved by the
    // system's pages instead of copied: no moment holds it twice.
    struct Free {
        void operator()(char* p) const { std::free(p); }
    };
    std::unique_ptr<char[], Free> storage_;
    std::uint64_t length_ = 0;
    std::int64_t capacity_ = kInitialCapacity;
    std::uint64_t room_ = 0;  // bytes of the storage
};

namespace kivdb_text_detail {
// Whether a directive takes an argument of that type.
template <class A>
constexpr bool Takes(char directive) {
    using T = std::decay_t<A>;
    if constexpr (std::is_same_v<T, double> || std::is_same_v<T, float>) return directive == 'f';
    else if constexpr (std::is_integral_v<T>) return directive == 'd';
    else return directive == 's';
}
}  // namespace kivdb_text_detail

template <KivDBFormatText F, class... A>
void KivDBTextBuffer::Write(const A&... args) {
    static constexpr KivDBLineFormat format{F.View()};
    static_assert(format.split() && format.arguments_ <= sizeof...(A) && format.literal_length_ > 0,
                  "a written format has some literal text and an argument for every directive");
    const std::uint64_t bound = format.literal_length_ + (std::uint64_t{0} + ... + Bound(args));
    char* out = Room(bound);
    auto put = [&]<std::size_t P, std::size_t Argument>() {
        constexpr KivDBLineFormat::Piece piece = format.pieces_[P];
        if constexpr (piece.size != 0) {
            std::memcpy(out, F.chars + piece.offset, piece.size);
            out += piece.size;
        } else {
            const auto& arg = std::get<Argument>(std::tie(args...));
            static_assert(kivdb_text_detail::Takes<decltype(arg)>(F.chars[piece.offset]),
                          "the argument's type is the directive's");
            if constexpr (std::is_same_v<std::decay_t<decltype(arg)>, float>)
                Put(out, static_cast<double>(arg));
            else
                Put(out, arg);
        }
    };
    // The argument of each piece: how many argument pieces come before it.
    static constexpr auto arguments_before = [] {
        struct Counts {
            std::size_t at[KivDBLineFormat::kMostPieces + 1] = {};
        } counts;
        for (int p = 0; p < format.count_; ++p)
            counts.at[p + 1] = counts.at[p] + (format.pieces_[p].size == 0 ? 1 : 0);
        return counts;
    }();
    [&]<std::size_t... P>(std::index_sequence<P...>) {
        (put.template operator()<P, arguments_before.at[P]>(), ...);
    }(std::make_index_sequence<format.count_>{});
    Commit(out);
}
