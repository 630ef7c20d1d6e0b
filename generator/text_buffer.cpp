// Appending and formatting into the generator's text.
#include "generator/text_buffer.h"

#include <charconv>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

KivDBTextBuffer::KivDBTextBuffer(const KivDBTextBuffer& other)
    : length_(other.length_), capacity_(other.capacity_) {
    if (other.storage_) {
        storage_ = std::make_unique<char[]>(static_cast<std::size_t>(capacity_) + 1);
        std::memcpy(storage_.get(), other.storage_.get(), length_ + 1);
    }
}

KivDBTextBuffer& KivDBTextBuffer::operator=(const KivDBTextBuffer& other) {
    if (this != &other) {
        KivDBTextBuffer copy(other);
        storage_ = std::move(copy.storage_);
        length_ = copy.length_;
        capacity_ = copy.capacity_;
    }
    return *this;
}

void KivDBTextBuffer::Clear() {
    if (!storage_) return;
    storage_[0] = '\0';
    length_ = 0;
}

void KivDBTextBuffer::Reset() {
    storage_.reset();
    length_ = 0;
}

void KivDBTextBuffer::Reserve(std::uint64_t length) {
    if (!storage_) {
        storage_ = std::make_unique_for_overwrite<char[]>(static_cast<std::size_t>(capacity_) + 1);
        storage_[0] = '\0';
    }
    if (length < static_cast<std::uint64_t>(capacity_)) return;
    std::int64_t capacity = capacity_;
    while (length >= static_cast<std::uint64_t>(capacity)) capacity *= 2;
    auto grown = std::make_unique_for_overwrite<char[]>(static_cast<std::size_t>(capacity) + 1);
    std::memcpy(grown.get(), storage_.get(), length_ + 1);
    storage_ = std::move(grown);
    capacity_ = capacity;
}

namespace {
constexpr std::uint64_t kWriteAhead = 1024;
// Room for any double in fixed notation with six decimals.
constexpr std::size_t kNumberRoom = 400;

std::string_view Integer(char* room, long long value) {
    auto result = std::to_chars(room, room + kNumberRoom, value);
    return {room, static_cast<std::size_t>(result.ptr - room)};
}

std::string_view Real(char* room, double value) {
    auto result = std::to_chars(room, room + kNumberRoom, value, std::chars_format::fixed, 6);
    if (result.ec != std::errc()) return "0.000000";
    return {room, static_cast<std::size_t>(result.ptr - room)};
}
}  // namespace

// The general form: piece by piece.
void KivDBTextBuffer::FormatPieces(std::string_view format, std::initializer_list<KivDBArg> args) {
    const KivDBArg* arg = args.begin();
    char room[kNumberRoom];
    std::size_t start = 0;
    for (std::size_t i = 0; i + 1 < format.size(); ++i) {
        if (format[i] != '%') continue;
        Append(format.substr(start, i - start));
        const char directive = format[++i];
        start = i + 1;
        if (directive == '%') {
            Append("%");
            continue;
        }
        if (arg == args.end()) continue;
        const KivDBArg& a = *arg++;
        switch (a.type()) {
        case KivDBArg::Type::Text: Append(a.text()); break;
        case KivDBArg::Type::Integer: Append(Integer(room, a.integer())); break;
        case KivDBArg::Type::Real: Append(Real(room, a.real())); break;
        }
    }
    Append(format.substr(start));
}

// Copies a piece; the short ones (most of them) without a call.
inline void CopyPiece(char* out, const char* from, std::size_t size) {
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

// The position of the next "%" in [from, last), or last.
inline std::size_t NextPercent(const char* text, std::size_t from, std::size_t last) {
#ifdef __SSE2__
    const __m128i percent = _mm_set1_epi8('%');
    for (; from + 16 <= last; from += 16) {
        __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + from));
        unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, percent)));
        if (mask) return from + static_cast<std::size_t>(__builtin_ctz(mask));
    }
    if (from < last && last >= 16) {
        // The tail: the last 16 bytes before `last`, those before `from` masked off.
        const std::size_t base = last - 16;
        __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + base));
        unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, percent)));
        mask &= 0xFFFFu << (from - base);
        mask &= 0xFFFFu;
        return mask ? base + static_cast<std::size_t>(__builtin_ctz(mask)) : last;
    }
#endif
    while (from < last && text[from] != '%') ++from;
    return from;
}

// Every line goes through here: the pieces are found and measured first,
// so that the text grows at most once and each piece is one copy. Lines
// with more directives or longer numbers than this has room for take the
// general form; both give the same text and the same capacity (the
// capacity only depends on the longest text held).
void KivDBTextBuffer::Format(std::string_view format, std::initializer_list<KivDBArg> args) {
    constexpr int kMostNumbers = 8;
    constexpr std::size_t kShortNumber = 48;
    constexpr int kMostPieces = 40;
    struct Piece {
        const char* data;
        std::size_t size;
    };
    Piece pieces[kMostPieces];  // only the first `count` are ever read
    char numbers[kMostNumbers][kShortNumber];
    int count = 0;
    int numbered = 0;
    std::uint64_t total = 0;
    const KivDBArg* arg = args.begin();
    const char* text = format.data();
    const std::size_t size = format.size();
    std::size_t start = 0;
    auto add = [&](const char* data, std::size_t length) {
        if (length == 0) return true;
        if (count == kMostPieces) return false;
        pieces[count++] = Piece{data, length};
        total += length;
        return true;
    };
    // A "%" in the last place is a plain character.
    for (std::size_t i = 0; i + 1 < size;) {
        i = NextPercent(text, i, size - 1);
        if (i + 1 >= size) break;
        if (!add(text + start, i - start)) return FormatPieces(format, args);
        const char directive = text[++i];
        start = ++i;
        if (directive == '%') {
            if (!add("%", 1)) return FormatPieces(format, args);
            continue;
        }
        if (arg == args.end()) continue;
        const KivDBArg& a = *arg++;
        if (a.type() == KivDBArg::Type::Text) {
            if (!add(a.text().data(), a.text().size())) return FormatPieces(format, args);
            continue;
        }
        if (numbered == kMostNumbers) return FormatPieces(format, args);
        char* room = numbers[numbered++];
        auto result = a.type() == KivDBArg::Type::Integer
                          ? std::to_chars(room, room + kShortNumber, a.integer())
                          : std::to_chars(room, room + kShortNumber, a.real(), std::chars_format::fixed, 6);
        if (result.ec != std::errc()) return FormatPieces(format, args);
        if (!add(room, static_cast<std::size_t>(result.ptr - room))) return FormatPieces(format, args);
    }
    if (!add(text + start, size - start)) return FormatPieces(format, args);
    if (total == 0) return;
    if (!storage_ || length_ + total >= static_cast<std::uint64_t>(capacity_)) Reserve(length_ + total);
    char* out = storage_.get() + length_;
    // Long texts outgrow the cache between two runs; asking for the lines a
    // little ahead keeps the writes from waiting for memory one line at a time.
    if (length_ + total + kWriteAhead < static_cast<std::uint64_t>(capacity_)) __builtin_prefetch(out + kWriteAhead, 1);
    for (int n = 0; n < count; ++n) {
        CopyPiece(out, pieces[n].data, pieces[n].size);
        out += pieces[n].size;
    }
    length_ += total;
    storage_[length_] = '\0';
}
