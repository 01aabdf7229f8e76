// A request reaches the API only when it was meant for this program, no other
// site's page could have sent it, it carries the token when one is set, and it
// is small. A page from another site in the operator's browser reaches
// 127.0.0.1 too, so these hold on loopback as well.

#include "remote/api/request_guard.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace varnel::remote {
namespace {

const RemoteAccess kLoopback{8080, false, ""};
const RemoteAccess kLoopbackWithToken{8080, false, "s3cret-token"};
const RemoteAccess kNetwork{8080, true, "s3cret-token"};

RequestFacts post(std::string_view host)
{
    RequestFacts r;
    r.method = "POST";
    r.host = host;
    return r;
}

struct GuardCase {
    const char *name;
    RemoteAccess access;
    RequestFacts request;
    int status;  ///< 0: passed
};

RequestFacts with(RequestFacts r, std::function<void(RequestFacts &)> change)
{
    change(r);
    return r;
}

const GuardCase kCases[] = {
    {"curl on loopback", kLoopback, post("127.0.0.1:8080"), 0},
    {"localhost", kLoopback, post("localhost:8080"), 0},
    {"IPv6 loopback", kLoopback, post("[::1]:8080"), 0},
    {"the page itself", kLoopback,
     with(post("127.0.0.1:8080"), [](auto &r) { r.origin = "http://127.0.0.1:8080"; }), 0},
    {"a JSON body", kLoopback,
     with(post("127.0.0.1:8080"), [](auto &r) { r.contentType = "application/json; charset=utf-8"; r.hasBody = true; }), 0},
    {"no Host", kLoopback, post(""), 403},
    {"another port", kLoopback, post("127.0.0.1:8081"), 403},
    {"a name another site points here", kLoopback, post("evil.example:8080"), 403},
    {"a network address on loopback only", kLoopback, post("192.168.1.20:8080"), 403},
    {"a network address when listening there", kNetwork,
     with(post("192.168.1.20:8080"), [](auto &r) { r.token = "s3cret-token"; }), 0},
    {"a name on the network too", kNetwork,
     with(post("studio.example:8080"), [](auto &r) { r.token = "s3cret-token"; }), 403},
    {"host without a port", kLoopback, post("127.0.0.1"), 403},
    {"broken brackets", kLoopback, post("[::1:8080"), 403},
    {"another site's page", kLoopback,
     with(post("127.0.0.1:8080"), [](auto &r) { r.origin = "http://evil.example"; }), 403},
    {"null origin", kLoopback, with(post("127.0.0.1:8080"), [](auto &r) { r.origin = "null"; }), 403},
    {"a form", kLoopback,
     with(post("127.0.0.1:8080"), [](auto &r) { r.contentType = "application/x-www-form-urlencoded"; r.hasBody = true; }), 415},
    {"a multipart form", kLoopback,
     with(post("127.0.0.1:8080"), [](auto &r) { r.contentType = "multipart/form-data; boundary=x"; r.hasBody = true; }), 415},
    {"plain text", kLoopback,
     with(post("127.0.0.1:8080"), [](auto &r) { r.contentType = "text/plain"; r.hasBody = true; }), 415},
    {"a body of no type", kLoopback, with(post("127.0.0.1:8080"), [](auto &r) { r.hasBody = true; }), 415},
    {"too large", kLoopback, with(post("127.0.0.1:8080"), [](auto &r) { r.size = kMaxRequestBytes + 1; }), 413},
    {"just small enough", kLoopback, with(post("127.0.0.1:8080"), [](auto &r) { r.size = kMaxRequestBytes; }), 0},
    {"token missing", kLoopbackWithToken, post("127.0.0.1:8080"), 401},
    {"token wrong", kLoopbackWithToken, with(post("127.0.0.1:8080"), [](auto &r) { r.token = "s3cret-tokem"; }), 401},
    {"token a prefix", kLoopbackWithToken, with(post("127.0.0.1:8080"), [](auto &r) { r.token = "s3cret"; }), 401},
    {"token longer", kLoopbackWithToken,
     with(post("127.0.0.1:8080"), [](auto &r) { r.token = "s3cret-token-and-more"; }), 401},
    {"token right", kLoopbackWithToken, with(post("127.0.0.1:8080"), [](auto &r) { r.token = "s3cret-token"; }), 0},
};

TEST(RequestGuard, TakesOnlyWhatThisProgramShouldAnswer)
{
    for (const GuardCase &c : kCases) {
        SCOPED_TRACE(c.name);
        const auto refusal = guardRequest(c.request, c.access);
        EXPECT_EQ(refusal ? refusal->status : 0, c.status);
        if (refusal) {
            EXPECT_FALSE(refusal->error.empty());
        }
    }
}

TEST(RequestGuard, ReadsTheBearerToken)
{
    EXPECT_EQ(bearerToken("Bearer abc"), "abc");
    EXPECT_EQ(bearerToken("bearer abc"), "abc");
    EXPECT_EQ(bearerToken("Bearer "), "");
    EXPECT_EQ(bearerToken("Basic abc"), "");
    EXPECT_EQ(bearerToken(""), "");
}

TEST(RequestGuard, ComparesTokensWhole)
{
    EXPECT_TRUE(sameToken("abc", "abc"));
    EXPECT_TRUE(sameToken("", ""));
    EXPECT_FALSE(sameToken("abd", "abc"));
    EXPECT_FALSE(sameToken("ab", "abc"));
    EXPECT_FALSE(sameToken("abc", "ab"));
    EXPECT_FALSE(sameToken(std::string("ab\0", 3), "ab"));
}

}  // namespace
}  // namespace varnel::remote
