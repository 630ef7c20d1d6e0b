// The text a parser reads: storage of its own, kept for later loads, or a
// string handed over by its caller, read where it lies.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

class KivDBParserText {
public:
    KivDBParserText() = default;
    // The bytes may lie inside the handed-over string itself.
    KivDBParserText(const KivDBParserText&) = delete;
    KivDBParserText& operator=(const KivDBParserText&) = delete;

    char* get() const { return data_; }
    char& operator[](std::size_t i) const { return data_[i]; }
    std::size_t room() const { return room_; }

    // Room for `room` bytes at least, keeping the first `used`.
    void Reserve(std::size_t room, std::size_t used);
    // Reads the string's bytes where they lie, its closing NUL included:
    // a large text is then not copied into fresh storage.
    void Adopt(std::string&& text);

private:
    std::unique_ptr<char[]> own_;
    std::string adopted_;
    char* data_ = nullptr;
    std::size_t room_ = 0;
};
