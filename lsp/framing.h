// Messages on a byte stream: a "Content-Length: N" header, a blank line,
// then N bytes of JSON. The reader is fed whatever the stream gave and hands
// out whole bodies; a broken header is reported and skipped, never fatal.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kivdb_lsp {

class MessageReader {
public:
    // Bodies larger than this are skipped unread (and reported).
    static constexpr std::size_t kMaxBody = 256u << 20;

    void Feed(std::string_view bytes);
    // The next whole body, or false when more bytes are needed. `error` is
    // set (and the body empty) for a header that could not be used.
    bool Next(std::string& body, std::string& error);

private:
    // Room the buffer keeps between messages; more is given back.
    static constexpr std::size_t kKeptCapacity = 1u << 20;
    std::string buffer_;
    std::size_t at_ = 0;       // start of what has not been taken yet
    std::size_t skipping_ = 0; // bytes of an oversized body still to drop
    void Compact();
};

// A body with its header, ready to be written.
std::string Frame(std::string_view body);

}  // namespace kivdb_lsp
