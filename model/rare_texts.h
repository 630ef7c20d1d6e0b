// Texts a node seldom has (the short and long helps, accelerators, the
// extra icon names, the button titles and labels of file dialogs, value
// formats...), kept in one block made when the first of them is set. Most
// nodes never hold one, and a node without room for them stays small: the
// walks and the teardown of a tree larger than the cache touch fewer lines.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string_view>

#include "host/strings.h"

template <std::size_t N>
class KivDBRareTexts {
public:
    KivDBRareTexts() = default;
    KivDBRareTexts(const KivDBRareTexts& other) : block_(Copy(other)) {}
    KivDBRareTexts& operator=(const KivDBRareTexts& other) {
        if (this != &other) block_ = Copy(other);
        return *this;
    }

    // The text, empty when it was never set.
    std::string_view Get(std::size_t which) const { return block_ ? (*block_)[which].view() : std::string_view(); }
    // Setting an empty text makes no block.
    void Set(std::size_t which, std::string_view text) {
        if (!block_) {
            if (text.empty()) return;
            block_ = std::make_unique<Block>();
        }
        (*block_)[which] = KivTextBytes(text);
    }

private:
    using Block = std::array<KivTextBytes, N>;
    static std::unique_ptr<Block> Copy(const KivDBRareTexts& other) {
        return other.block_ ? std::make_unique<Block>(*other.block_) : nullptr;
    }
    std::unique_ptr<Block> block_;
};
