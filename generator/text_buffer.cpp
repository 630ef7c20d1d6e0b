// Appending and formatting into the generator's text.
#include "generator/text_buffer.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>

KivDBTextBuffer::KivDBTextBuffer(const KivDBTextBuffer& other)
    : length_(other.length_), capacity_(other.capacity_) {
    if (other.storage_) {
        room_ = static_cast<std::uint64_t>(capacity_) + 1;
        storage_.reset(Allocate(static_cast<std::size_t>(room_)));
        std::memcpy(storage_.get(), other.storage_.get(), length_ + 1);
    }
}

KivDBTextBuffer& KivDBTextBuffer::operator=(const KivDBTextBuffer& other) {
    if (this != &other) {
        KivDBTextBuffer copy(other);
        storage_ = std::move(copy.storage_);
        length_ = copy.length_;
        capacity_ = copy.capacity_;
        room_ = copy.room_;
    }
    return *this;
}

char* KivDBTextBuffer::Allocate(std::size_t size) {
    char* storage = static_cast<char*>(std::malloc(size));
    if (!storage) throw std::bad_alloc();
    return storage;
}

void KivDBTextBuffer::Clear() {
    if (!storage_) return;
    storage_[0] = '\0';
    length_ = 0;
}

void KivDBTextBuffer::Reset() {
    storage_.reset();
    length_ = 0;
    room_ = 0;
}

// The capacity a text of that length has reached.
void KivDBTextBuffer::GrowCapacity(std::uint64_t length) {
    while (length >= static_cast<std::uint64_t>(capacity_)) capacity_ *= 2;
}

// The storage grows by the same doublings, so that it is one of the sizes
// the capacity takes: room for a line's longest form may take it one
// doubling ahead of the capacity, never further.
void KivDBTextBuffer::Grow(std::uint64_t length) {
    std::uint64_t size = room_ > 0 ? room_ - 1 : static_cast<std::uint64_t>(capacity_);
    if (size < static_cast<std::uint64_t>(capacity_)) size = static_cast<std::uint64_t>(capacity_);
    // Past half the address space no doubling holds the text.
    if (length >= (std::numeric_limits<std::uint64_t>::max() >> 2)) throw std::bad_alloc();
    while (length >= size) size *= 2;
    if (!storage_) {
        storage_.reset(Allocate(static_cast<std::size_t>(size) + 1));
        storage_[0] = '\0';
    } else {
        char* grown = static_cast<char*>(std::realloc(storage_.get(), static_cast<std::size_t>(size) + 1));
        if (!grown) throw std::bad_alloc();  // the text as it was stays
        (void)storage_.release();
        storage_.reset(grown);
    }
    room_ = size + 1;
}

namespace {
// A real as "%f" in the "C" locale writes it: six decimals. Most reals of a
// description are whole millionths well inside the range where doubles are
// exact (0.5, 100.0): for those the exact product by a million lies within
// a sixteenth of the rounded one, so that whole number is also the correctly
// rounded one, and it is written with integer arithmetic. The others go to
// the library.
std::to_chars_result KivDBFixedSix(char* out, char* end, double value) {
    constexpr double kExact = 1125899906842624.0;  // 2^50
    constexpr int kLongest = 1 + 10 + 1 + 6;        // sign, whole part below 2^50 / 10^6, point, decimals
    const double scaled = value * 1e6;
    if (end - out >= kLongest && scaled > -kExact && scaled < kExact &&
        scaled == static_cast<double>(static_cast<long long>(scaled))) {
        const long long n = static_cast<long long>(scaled);
        const unsigned long long millionths = static_cast<unsigned long long>(n < 0 ? -n : n);
        if (std::signbit(value)) *out++ = '-';
        out = std::to_chars(out, end, millionths / 1000000).ptr;
        *out++ = '.';
        unsigned long long decimals = millionths % 1000000;
        for (int i = 5; i >= 0; --i, decimals /= 10) out[i] = static_cast<char>('0' + decimals % 10);
        return {out + 6, std::errc()};
    }
    return std::to_chars(out, end, value, std::chars_format::fixed, 6);
}

constexpr std::size_t kNumberRoom = KivDBTextBuffer::kRealRoom;

std::string_view Integer(char* room, long long value) {
    auto result = std::to_chars(room, room + kNumberRoom, value);
    return {room, static_cast<std::size_t>(result.ptr - room)};
}

std::string_view Real(char* room, double value) {
    auto result = KivDBFixedSix(room, room + kNumberRoom, value);
    if (result.ec != std::errc()) return "0.000000";
    return {room, static_cast<std::size_t>(result.ptr - room)};
}
}  // namespace

char* KivDBTextBuffer::PutReal(char* out, double value) {
    auto result = KivDBFixedSix(out, out + kRealRoom, value);
    return result.ec == std::errc() ? result.ptr : out;
}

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

// Every line goes through here: the arguments are measured first, so that
// the text grows at most once and each piece is one copy. Formats that are
// not split, and lines with more numbers or longer ones than this has room
// for, take the general form; both give the same text and the same
// capacity (the capacity only depends on the longest text held).
void KivDBTextBuffer::Format(const KivDBLineFormat& format, std::initializer_list<KivDBArg> args) {
    constexpr int kMostNumbers = 8;
    constexpr std::size_t kShortNumber = 48;
    if (!format.split()) return FormatPieces(format.text(), args);
    struct Value {
        const char* data;
        std::size_t size;
    };
    Value values[KivDBLineFormat::kMostPieces];  // only the first `given` are ever read or written
    char numbers[kMostNumbers][kShortNumber];
    int numbered = 0;
    std::uint64_t total = format.literal_length_;
    const int given = format.arguments_ < static_cast<int>(args.size()) ? format.arguments_
                                                                        : static_cast<int>(args.size());
    const KivDBArg* arg = args.begin();
    for (int n = 0; n < given; ++n, ++arg) {
        if (arg->type() == KivDBArg::Type::Text) {
            values[n] = Value{arg->text().data(), arg->text().size()};
        } else {
            if (numbered == kMostNumbers) return FormatPieces(format.text(), args);
            char* room = numbers[numbered++];
            auto result = arg->type() == KivDBArg::Type::Integer
                              ? std::to_chars(room, room + kShortNumber, arg->integer())
                              : KivDBFixedSix(room, room + kShortNumber, arg->real());
            if (result.ec != std::errc()) return FormatPieces(format.text(), args);
            values[n] = Value{room, static_cast<std::size_t>(result.ptr - room)};
        }
        total += values[n].size;
    }
    if (total == 0) return;
    char* out = Room(total);
    const char* text = format.text_;
    int next = 0;
    for (int n = 0; n < format.count_; ++n) {
        const KivDBLineFormat::Piece& piece = format.pieces_[n];
        if (piece.size != 0) {
            CopyShort(out, text + piece.offset, piece.size);
            out += piece.size;
        } else if (next < given) {
            const Value& value = values[next++];
            CopyShort(out, value.data, value.size);
            out += value.size;
        }
    }
    Commit(out);
}
