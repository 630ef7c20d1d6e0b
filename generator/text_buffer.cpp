// Appending and formatting into the generator's text.
#include "generator/text_buffer.h"

#include <charconv>
#include <cstring>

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
        storage_ = std::make_unique<char[]>(static_cast<std::size_t>(capacity_) + 1);
        storage_[0] = '\0';
    }
    if (length < static_cast<std::uint64_t>(capacity_)) return;
    std::int64_t capacity = capacity_;
    while (length >= static_cast<std::uint64_t>(capacity)) capacity *= 2;
    auto grown = std::make_unique<char[]>(static_cast<std::size_t>(capacity) + 1);
    std::memcpy(grown.get(), storage_.get(), length_ + 1);
    storage_ = std::move(grown);
    capacity_ = capacity;
}

namespace {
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

void KivDBTextBuffer::Format(std::string_view format, std::initializer_list<KivDBArg> args) {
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
