// Text helpers of the page writer: HTML escaping, base64, JSON strings.
#pragma once

#include <string>
#include <string_view>

namespace kivrender {

// Both write valid UTF-8: each ill-formed sequence becomes U+FFFD and NUL
// bytes are dropped.
// Escapes &, <, >, " and ' for text and attribute values alike.
void AppendEscaped(std::string& out, std::string_view text);
// A JSON string literal; "<" is written as \u003c so that the JSON may
// stand inside a script element.
void AppendJsonString(std::string& out, std::string_view text);
std::string Base64(std::string_view bytes);

}  // namespace kivrender
