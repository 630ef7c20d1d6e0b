#include "lsp/position_map.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace kivdb_lsp {

std::size_t SequenceAt(std::string_view text, std::size_t at, PositionEncoding encoding, int& units) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(at);
    std::size_t length = 1;
    if (lead >= 0xC2 && lead <= 0xDF) length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) length = 3;
    else if (lead >= 0xF0 && lead <= 0xF4) length = 4;
    if (length > 1) {
        bool valid = at + length <= text.size();
        for (std::size_t i = 1; valid && i < length; ++i) valid = (byte(at + i) & 0xC0) == 0x80;
        // Overlong forms and surrogates are not characters either.
        if (valid && lead == 0xE0) valid = byte(at + 1) >= 0xA0;
        if (valid && lead == 0xED) valid = byte(at + 1) < 0xA0;
        if (valid && lead == 0xF0) valid = byte(at + 1) >= 0x90;
        if (valid && lead == 0xF4) valid = byte(at + 1) < 0x90;
        if (!valid) length = 1;
    }
    switch (encoding) {
    case PositionEncoding::Utf8: units = static_cast<int>(length); break;
    case PositionEncoding::Utf16: units = length == 4 ? 2 : 1; break;
    case PositionEncoding::Utf32: units = 1; break;
    }
    return length;
}

namespace {

// Whether any of the eight bytes is below 0x0E, where both line breaks lie
// (so are a tab and a few control bytes, which the byte loop passes over).
bool MayBreak(std::uint64_t eight) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ull;
    return ((eight - kOnes * 0x0E) & ~eight & kOnes * 0x80) != 0;
}

}  // namespace

void PositionMap::Reset(std::string_view text) {
    text_ = text;
    starts_.clear();
    starts_.push_back(0);
    const std::size_t size = text.size();
    std::size_t i = 0;
    while (i < size) {
        // Text runs without a break are stepped over eight bytes at a time.
        std::uint64_t eight;
        if (i + 8 <= size && (std::memcpy(&eight, text.data() + i, 8), !MayBreak(eight))) {
            i += 8;
            continue;
        }
        const std::size_t stop = std::min(i + 8, size);
        for (; i < stop; ++i) {
            const char c = text[i];
            if (c == '\n') {
                starts_.push_back(i + 1);
            } else if (c == '\r') {
                if (i + 1 < size && text[i + 1] == '\n') ++i;
                starts_.push_back(i + 1);
            }
        }
    }
}

std::size_t PositionMap::LineEnd(int line) const {
    std::size_t next = static_cast<std::size_t>(line) + 1;
    std::size_t end = next < starts_.size() ? starts_[next] : text_.size();
    std::size_t start = starts_[static_cast<std::size_t>(line)];
    if (end > start && text_[end - 1] == '\n') --end;
    if (end > start && text_[end - 1] == '\r') --end;
    return end;
}

std::size_t PositionMap::Offset(Position position, PositionEncoding encoding) const {
    if (position.line < 0) return 0;
    if (position.line >= LineCount()) return text_.size();
    std::size_t at = LineStart(position.line);
    std::size_t end = LineEnd(position.line);
    int left = position.character;
    while (at < end && left > 0) {
        int units = 0;
        std::size_t length = SequenceAt(text_, at, encoding, units);
        if (units > left) break;
        left -= units;
        at += length;
    }
    return std::min(at, end);
}

Position PositionMap::At(std::size_t offset, PositionEncoding encoding) const {
    offset = std::min(offset, text_.size());
    auto next = std::upper_bound(starts_.begin(), starts_.end(), offset);
    int line = static_cast<int>(next - starts_.begin()) - 1;
    std::size_t at = LineStart(line);
    std::size_t end = std::min(offset, LineEnd(line));
    int character = 0;
    while (at < end) {
        int units = 0;
        at += SequenceAt(text_, at, encoding, units);
        character += units;
    }
    return {line, character};
}

}  // namespace kivdb_lsp
