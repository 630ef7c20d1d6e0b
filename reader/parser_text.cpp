#include "reader/parser_text_private.h"

#include <cstring>

#include "host/huge_pages.h"

void KivDBParserText::Reserve(std::size_t room, std::size_t used) {
    if (room <= room_) return;
    auto bigger = std::make_unique_for_overwrite<char[]>(room);
    KivAdviseHugePages(bigger.get(), room);  // not written yet
    if (used) std::memcpy(bigger.get(), data_, used);
    own_ = std::move(bigger);
    std::string().swap(adopted_);
    data_ = own_.get();
    room_ = room;
}

void KivDBParserText::Adopt(std::string&& text) {
    // Swapped, not assigned: a short string moved in would keep the
    // storage of the text before.
    std::string(std::move(text)).swap(adopted_);
    own_.reset();
    data_ = adopted_.data();
    room_ = adopted_.size() + 1;
}
