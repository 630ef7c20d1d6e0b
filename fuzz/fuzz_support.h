// Shared pieces of the fuzz harnesses: a reader of fuzz bytes and the
// checks that stop a run.
//
// The harnesses are headers so that the libFuzzer targets, the replay
// programs and the corpus test of tests/hostile all run the same code.
#pragma once

#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace kivfuzz {

// A failed property: print it and abort, so that the fuzzer keeps the input
// and a replay run or a test fails loudly.
[[noreturn]] inline void Fail(const char* what, const char* detail = "") {
    std::fprintf(stderr, "kivfuzz: %s %s\n", what, detail);
    std::fflush(stderr);
    std::abort();
}

inline void Check(bool condition, const char* what, const char* detail = "") {
    if (!condition) Fail(what, detail);
}

// Hands out the fuzz bytes as small typed values; past the end every value
// is 0 and every text empty, so a short input is still a whole program.
class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool Empty() const { return position_ >= size_; }
    std::uint8_t Byte() { return Empty() ? 0 : data_[position_++]; }
    // Little-endian; each byte is drawn in its own statement so that the
    // order does not depend on the compiler.
    std::uint16_t U16() {
        const unsigned low = Byte();
        return static_cast<std::uint16_t>(low | (Byte() << 8));
    }
    std::uint32_t U32() {
        const std::uint32_t low = U16();
        return low | (static_cast<std::uint32_t>(U16()) << 16);
    }
    std::uint64_t U64() {
        const std::uint64_t low = U32();
        return low | (static_cast<std::uint64_t>(U32()) << 32);
    }
    // A value in lo..hi (both included).
    int Range(int lo, int hi) {
        const std::uint32_t span = static_cast<std::uint32_t>(hi - lo) + 1;
        return lo + static_cast<int>((span <= 256 ? Byte() : U32()) % span);
    }
    // Any int, with the values that break arithmetic made likely.
    int AnyInt() {
        switch (Byte() % 8) {
        case 0: return 0;
        case 1: return -1;
        case 2: return 0x7fffffff;
        case 3: return static_cast<int>(0x80000000u);
        case 4: return Range(-5, 100);
        default: return static_cast<int>(U32());
        }
    }
    short AnyShort() { return static_cast<short>(Byte() % 4 == 0 ? U16() : Range(-2, 12)); }
    float AnyFloat() {
        float value;
        const std::uint32_t bits = U32();
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    // A text of up to max bytes: a length byte, then the bytes.
    std::string Text(std::size_t max = 64) {
        std::size_t length = Byte();
        if (length > max) length = max;
        std::string text;
        while (length-- > 0 && !Empty()) text.push_back(static_cast<char>(Byte()));
        return text;
    }
    // The bytes not yet handed out.
    std::string_view Rest() const {
        if (Empty()) return {};
        return {reinterpret_cast<const char*>(data_ + position_), size_ - position_};
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t position_ = 0;
};

// The process locale as a name, to check that a load or a generation put it
// back as it found it.
inline std::string CurrentLocale() {
    const char* name = std::setlocale(LC_ALL, nullptr);
    return name ? name : "";
}

// Runs the harnesses under a locale other than "C" when the system has one,
// so that a locale left switched is noticed.
inline void UseNonClassicLocale() {
    static const bool done = [] {
        if (std::setlocale(LC_ALL, "C.UTF-8") == nullptr) std::setlocale(LC_ALL, "C");
        return true;
    }();
    (void)done;
}

}  // namespace kivfuzz
