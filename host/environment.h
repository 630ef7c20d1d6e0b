// Environment lookup and the foundation tokenizer.
#pragma once

#include "host/strings.h"

// The value of an environment variable, or null when it is unset (or the
// name is null).
const char* KivGetEnv(const char* name);

// Splits a text into pieces at any of the given separator characters.
// Runs of separators count as one and separators at either end are dropped,
// so "a;;b;" gives "a", "b" and then the empty piece that ends the list.
class KivToken {
public:
    KivToken(const char* text, int mode = 0);
    // The next piece, or the empty text when none is left.
    KivString GetNextToken(const char* separators, void* reserved = nullptr);

private:
    std::string text_;
    std::size_t position_ = 0;
};
