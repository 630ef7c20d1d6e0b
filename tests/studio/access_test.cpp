#include "studio/access.h"

#include <gtest/gtest.h>

using namespace kivdb_studio;

TEST(Token, Is128RandomBitsInHex) {
    std::string a = MakeToken(), b = MakeToken();
    EXPECT_EQ(a.size(), 32u);
    EXPECT_EQ(a.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_NE(a, b);
}

TEST(Token, CookieIsHttpOnlyAndStrict) {
    EXPECT_EQ(TokenCookie("abc", 4242), "kivdb_studio_4242=abc; Path=/; HttpOnly; SameSite=Strict");
    EXPECT_EQ(CookieValue("a=1; kivdb_studio=xyz; b=2", "kivdb_studio"), "xyz");
    EXPECT_EQ(CookieValue("xkivdb_studio=evil", "kivdb_studio"), "");
    EXPECT_FALSE(SameSecret("", ""));
    EXPECT_FALSE(SameSecret("abcd", "abce"));
    EXPECT_FALSE(SameSecret("abc", "abcd"));
}

TEST(Access, JudgesHostOriginAndToken) {
    const std::string token(32, 'a');
    AccessPolicy policy(token, 4242);
    const std::string cookie = "kivdb_studio_4242=" + token;
    struct Case {
        const char* what;
        RequestFacts request;
        Verdict verdict;
    } cases[] = {
        {"own host with the cookie", {"127.0.0.1:4242", "", false, cookie, "", false}, Verdict::Allowed},
        {"localhost", {"localhost:4242", "", false, cookie, "", false}, Verdict::Allowed},
        {"own origin", {"127.0.0.1:4242", "http://127.0.0.1:4242", true, cookie, "", false}, Verdict::Allowed},
        {"rebound name", {"evil.example:4242", "", false, cookie, "", false}, Verdict::BadHost},
        {"other port", {"127.0.0.1:4243", "", false, cookie, "", false}, Verdict::BadHost},
        {"no host", {"", "", false, cookie, "", false}, Verdict::BadHost},
        {"host with a suffix", {"127.0.0.1:4242.evil.example", "", false, cookie, "", false}, Verdict::BadHost},
        {"other origin", {"127.0.0.1:4242", "http://evil.example", true, cookie, "", false}, Verdict::BadOrigin},
        {"null origin", {"127.0.0.1:4242", "null", true, cookie, "", false}, Verdict::BadOrigin},
        {"empty origin", {"127.0.0.1:4242", "", true, cookie, "", false}, Verdict::BadOrigin},
        {"https origin", {"127.0.0.1:4242", "https://127.0.0.1:4242", true, cookie, "", false}, Verdict::BadOrigin},
        {"no cookie", {"127.0.0.1:4242", "", false, "", "", false}, Verdict::NoToken},
        {"wrong cookie", {"127.0.0.1:4242", "", false, "kivdb_studio_4242=" + std::string(32, 'b'), "", false},
         Verdict::NoToken},
        // Another studio's cookie, even with this one's token, is not this one's.
        {"cookie of another port", {"127.0.0.1:4242", "", false, "kivdb_studio_4243=" + token, "", false},
         Verdict::NoToken},
        {"cookie of no port", {"127.0.0.1:4242", "", false, "kivdb_studio=" + token, "", false}, Verdict::NoToken},
        {"first page with the token", {"127.0.0.1:4242", "", false, "", token, true}, Verdict::AllowedSetCookie},
        {"query token elsewhere", {"127.0.0.1:4242", "", false, "", token, false}, Verdict::NoToken},
        {"first page, wrong token", {"127.0.0.1:4242", "", false, "", std::string(32, 'b'), true}, Verdict::NoToken},
    };
    for (const Case& c : cases) EXPECT_EQ(policy.Judge(c.request), c.verdict) << c.what;
}
