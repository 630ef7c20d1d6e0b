// JSON from a peer (the language server's messages, the studio's requests),
// parsed with a bound on how deep arrays and objects nest: a value nested
// past it is refused before it is built, so no later copy, comparison or
// dump of it can run out of stack.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace kivdb_session {

// Far deeper than any request the servers understand (a few levels), far
// shallower than what recursive copies could take.
inline constexpr std::size_t kJsonDepthLimit = 256;

namespace bounded_json_detail {

// The library's own builder, with each opening counted and refused past
// the limit: refusing stops the parse there.
class DepthBoundedBuilder {
public:
    using json = nlohmann::json;
    DepthBoundedBuilder(json& out, std::size_t limit) : builder_(out, false), limit_(limit) {}

    bool null() { return builder_.null(); }
    bool boolean(bool value) { return builder_.boolean(value); }
    bool number_integer(json::number_integer_t value) { return builder_.number_integer(value); }
    bool number_unsigned(json::number_unsigned_t value) { return builder_.number_unsigned(value); }
    bool number_float(json::number_float_t value, const json::string_t& text) {
        return builder_.number_float(value, text);
    }
    bool string(json::string_t& value) { return builder_.string(value); }
    bool binary(json::binary_t& value) { return builder_.binary(value); }
    bool start_object(std::size_t count) { return Open() && builder_.start_object(count); }
    bool key(json::string_t& value) { return builder_.key(value); }
    bool end_object() {
        --depth_;
        return builder_.end_object();
    }
    bool start_array(std::size_t count) { return Open() && builder_.start_array(count); }
    bool end_array() {
        --depth_;
        return builder_.end_array();
    }
    bool parse_error(std::size_t at, const std::string& token, const nlohmann::detail::exception& error) {
        return builder_.parse_error(at, token, error);
    }

    bool too_deep() const { return too_deep_; }

private:
    bool Open() {
        if (++depth_ <= limit_) return true;
        too_deep_ = true;
        return false;
    }

    nlohmann::detail::json_sax_dom_parser<json> builder_;
    std::size_t limit_;
    std::size_t depth_ = 0;
    bool too_deep_ = false;
};

}  // namespace bounded_json_detail

// The value of `text`; false, with why in a few words, when it is not JSON
// or nests deeper than `limit`. `out` is then discarded.
inline bool ParseBoundedJson(std::string_view text, nlohmann::json& out, std::string& why,
                             std::size_t limit = kJsonDepthLimit) {
    out = nlohmann::json();
    bounded_json_detail::DepthBoundedBuilder builder(out, limit);
    const bool parsed = nlohmann::json::sax_parse(text, &builder, nlohmann::json::input_format_t::json, true);
    if (parsed && !out.is_discarded()) return true;
    why = builder.too_deep() ? "JSON nested deeper than " + std::to_string(limit) + " levels" : "not valid JSON";
    out = nlohmann::json(nlohmann::json::value_t::discarded);
    return false;
}

}  // namespace kivdb_session
