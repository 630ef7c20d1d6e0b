/*
 * Reads environment variables and cuts a private copy of a text into pieces, each call resuming
 * where the last one stopped.
 */
#include "host/environment.h"

#include <cstdlib>

const char* KivGetEnv(const char* name) { return name ? std::getenv(name) : nullptr; }

KivToken::KivToken(const char* text, int) : text_(text ? text : "") {}

KivString KivToken::GetNextToken(const char* separators, void*) {
    std::string_view seps = separators ? separators : "";
    std::size_t start = text_.find_first_not_of(seps, position_);
    if (start == std::string::npos) {
        position_ = text_.size();
        return {};
    }
    std::size_t end = seps.empty() ? std::string::npos : text_.find_first_of(seps, start);
    if (end == std::string::npos) end = text_.size();
    // Left on the separator, which the next call skips, so separators may differ between calls.
    position_ = end;
    return KivString(text_.data() + start, end - start);
}
