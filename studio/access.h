// Who may talk to the studio: a request from a page the studio served, on
// this machine, carrying the token that was printed with the address.
//
// The rules hold for every request, plain or an upgrade, whatever its path
// or query: the Host must name the server itself (so a rebound DNS name
// cannot reach it), an Origin, when sent, must be the server's own (so
// another site cannot post to it), and the token must come with the request:
// in the cookie the first page sets, or once, in the query of that first
// page. Nothing here answers cross-origin requests (no CORS).
#pragma once

#include <string>
#include <string_view>

namespace kivdb_studio {

// 128 random bits from the system's generator, as 32 lowercase hex digits.
std::string MakeToken();

// Equality that takes the same time wherever the texts differ.
bool SameSecret(std::string_view a, std::string_view b);

// The name of the cookie that carries the token of the studio on that port.
// Cookies are not told apart by port, so two studios on one machine need
// two names, or each would overwrite the other's.
std::string TokenCookieName(int port);

// The Set-Cookie value for the token: HttpOnly, SameSite=Strict, whole site.
std::string TokenCookie(const std::string& token, int port);

// The value of a cookie in a Cookie header, empty when absent.
std::string CookieValue(std::string_view header, std::string_view name);

struct RequestFacts {
    std::string host;          // the Host header
    std::string origin;        // the Origin header, empty when not sent
    bool has_origin = false;
    std::string cookie;        // the Cookie header
    std::string query_token;   // the "token" query parameter, empty when absent
    bool first_page = false;   // a GET of "/", the one place a query token counts
};

enum class Verdict { Allowed, AllowedSetCookie, BadHost, BadOrigin, NoToken };

class AccessPolicy {
public:
    AccessPolicy(std::string token, int port);
    const std::string& token() const { return token_; }
    int port() const { return port_; }
    // The address to open, token included.
    std::string Address() const;
    Verdict Judge(const RequestFacts& request) const;
    // Why a request was refused, for the 403 body.
    static const char* Explain(Verdict verdict);

private:
    bool OwnHost(std::string_view host) const;
    bool OwnOrigin(std::string_view origin) const;
    std::string token_;
    int port_;
};

}  // namespace kivdb_studio
