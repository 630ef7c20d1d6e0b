#include "studio/access.h"

#include <cstdio>
#include <fstream>
#include <random>
#include <stdexcept>

namespace kivdb_studio {

std::string MakeToken() {
    unsigned char bytes[16];
    std::ifstream random("/dev/urandom", std::ios::binary);
    if (!random.read(reinterpret_cast<char*>(bytes), sizeof bytes)) {
        // random_device is the system's generator too where /dev/urandom is missing.
        std::random_device device;
        for (unsigned char& byte : bytes) byte = static_cast<unsigned char>(device());
    }
    std::string token;
    char hex[3];
    for (unsigned char byte : bytes) {
        std::snprintf(hex, sizeof hex, "%02x", byte);
        token += hex;
    }
    return token;
}

bool SameSecret(std::string_view a, std::string_view b) {
    unsigned difference = a.size() == b.size() ? 0u : 1u;
    std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0 && !a.empty();
}

std::string TokenCookieName(int port) { return "kivdb_studio_" + std::to_string(port); }

std::string TokenCookie(const std::string& token, int port) {
    return TokenCookieName(port) + "=" + token + "; Path=/; HttpOnly; SameSite=Strict";
}

std::string CookieValue(std::string_view header, std::string_view name) {
    std::size_t at = 0;
    while (at < header.size()) {
        std::size_t end = header.find(';', at);
        if (end == std::string_view::npos) end = header.size();
        std::string_view pair = header.substr(at, end - at);
        while (!pair.empty() && pair.front() == ' ') pair.remove_prefix(1);
        if (pair.size() > name.size() && pair.substr(0, name.size()) == name && pair[name.size()] == '=')
            return std::string(pair.substr(name.size() + 1));
        at = end + 1;
    }
    return {};
}

AccessPolicy::AccessPolicy(std::string token, int port) : token_(std::move(token)), port_(port) {
    if (token_.size() < 32) throw std::invalid_argument("studio token too short");
}

std::string AccessPolicy::Address() const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/?token=" + token_;
}

bool AccessPolicy::OwnHost(std::string_view host) const {
    std::string port = ":" + std::to_string(port_);
    return host == "127.0.0.1" + port || host == "localhost" + port;
}

bool AccessPolicy::OwnOrigin(std::string_view origin) const {
    constexpr std::string_view scheme = "http://";
    return origin.substr(0, scheme.size()) == scheme && OwnHost(origin.substr(scheme.size()));
}

Verdict AccessPolicy::Judge(const RequestFacts& request) const {
    if (!OwnHost(request.host)) return Verdict::BadHost;
    if (request.has_origin && !OwnOrigin(request.origin)) return Verdict::BadOrigin;
    if (SameSecret(CookieValue(request.cookie, TokenCookieName(port_)), token_)) return Verdict::Allowed;
    if (request.first_page && SameSecret(request.query_token, token_)) return Verdict::AllowedSetCookie;
    return Verdict::NoToken;
}

const char* AccessPolicy::Explain(Verdict verdict) {
    switch (verdict) {
        case Verdict::BadHost: return "refused: the Host is not this studio's own address";
        case Verdict::BadOrigin: return "refused: the request comes from another origin";
        case Verdict::NoToken: return "refused: open the address the studio printed (it carries the token)";
        default: return "";
    }
}

}  // namespace kivdb_studio
