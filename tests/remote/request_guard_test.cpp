// A request reaches the API only when it was meant for this program, no other
// site's page could have sent it, it carries the token when one is set, and it
// is small. A page from another site in the operator's browser reaches
// 127.0.0.1 too, so these hold on loopback as well.

#include "remote/api/request_guard.h"
#include "remote/api/request_head.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace varnel::remote {
namespace {

// The second field is true only in kNetwork, the one configuration in which a network address is
// taken as a Host or Origin.
const RemoteAccess kLoopback{8080, false, ""};
const RemoteAccess kLoopbackWithToken{8080, false, "s3cret-token"};
const RemoteAccess kNetwork{8080, true, "s3cret-token"};

// A POST with only the method and Host set. An empty host stands for a request without a Host
// header.
RequestFacts post(std::string_view host)
{
    RequestFacts r;
    r.method = "POST";
    r.host = host;
    return r;
}

// Status 0 means guardRequest returned no refusal.
struct GuardCase {
    const char *name;
    RemoteAccess access;
    RequestFacts request;
    int status;  ///< 0: passed
};

// Takes the request by value and returns the changed copy, so each table entry stays a single
// expression.
RequestFacts with(RequestFacts r, std::function<void(RequestFacts &)> change)
{
    change(r);
    return r;
}

// The Host must name a loopback address or, when listening on the network, a literal address, and
// must carry the listening port. Any body must be JSON. Size passes up to kMaxRequestBytes
// inclusive. A set token must match whole.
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
        // SCOPED_TRACE labels any failure with the case name, and every refusal must also carry an
        // error text.
        const auto refusal = guardRequest(c.request, c.access);
        EXPECT_EQ(refusal ? refusal->status : 0, c.status);
        if (refusal) {
            EXPECT_FALSE(refusal->error.empty());
        }
    }
}

// The scheme is matched without regard to case. A missing scheme, a non-Bearer scheme or nothing
// after the space all give an empty token.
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
    // The first string has length 3 with an embedded NUL, so the comparison uses the full length,
    // not C-string ending.
    EXPECT_FALSE(sameToken(std::string("ab\0", 3), "ab"));
}


TEST(RequestGuard, TakesOnlyOriginsOfPagesItServed)
{
    struct Case {
        const char *origin;
        RemoteAccess access;
        bool allowed;
    };
    // The scheme must be http, though its case does not matter, and the port must match. Host
    // names other than localhost, "null" and an empty origin are refused.
    const Case cases[] = {
        {"http://127.0.0.1:8080", kLoopback, true},
        {"http://localhost:8080", kLoopback, true},
        {"http://[::1]:8080", kLoopback, true},
        {"HTTP://127.0.0.1:8080", kLoopback, true},
        {"http://127.0.0.1:8081", kLoopback, false},   // another program on this computer
        {"http://127.0.0.1", kLoopback, false},
        {"https://127.0.0.1:8080", kLoopback, false},
        {"http://evil.example:8080", kLoopback, false},  // a name another site can point here
        {"http://192.168.1.20:8080", kLoopback, false},
        {"http://192.168.1.20:8080", kNetwork, true},
        {"http://evil.example:8080", kNetwork, false},
        {"null", kLoopback, false},
        {"", kLoopback, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(originAllowed(c.origin, c.access), c.allowed) << c.origin;
}

TEST(RequestHead, ReadsWhatTheGateNeeds)
{
    const RequestHead incomplete = readRequestHead("GET / HTTP/1.1\r\nHost: a:1\r\n");
    EXPECT_FALSE(incomplete.complete);

    // The header name is lowercase and the Upgrade value is padded and mixed-case, so both are
    // matched without regard to case and trimmed.
    const std::string_view get = "GET /api/v1/events?token=t HTTP/1.1\r\nhost: 127.0.0.1:9\r\nUpgrade:  WebSocket \r\n"
                                 "Origin: http://127.0.0.1:9\r\n\r\nrest";
    const RequestHead head = readRequestHead(get);
    EXPECT_TRUE(head.complete);
    // The size covers the head up to and including the blank line, so the four bytes of "rest" are
    // excluded.
    EXPECT_EQ(head.size, get.size() - 4);
    EXPECT_EQ(head.target, "/api/v1/events?token=t");
    EXPECT_EQ(head.host, "127.0.0.1:9");
    EXPECT_EQ(head.origin, "http://127.0.0.1:9");
    EXPECT_TRUE(head.webSocketUpgrade);
    EXPECT_FALSE(head.contentLength);

    struct LengthCase {
        const char *header;
        std::optional<std::size_t> length;
        bool bad;
    };
    // A negative, exponent or overflowing length is flagged bad with no value. Two differing
    // lengths keep the first and are flagged; equal duplicates pass.
    const LengthCase lengths[] = {
        {"Content-Length: 12", 12, false},
        {"content-length:0", 0, false},
        {"Content-Length: -1", std::nullopt, true},
        {"Content-Length: 1e3", std::nullopt, true},
        {"Content-Length: 99999999999999999999", std::nullopt, true},
        {"Content-Length: 5\r\nContent-Length: 6", 5, true},  // two lengths that differ
        {"Content-Length: 5\r\nContent-Length: 5", 5, false},
    };
    for (const LengthCase &c : lengths) {
        const std::string text = std::string("POST /x HTTP/1.1\r\n") + c.header + "\r\n\r\n";
        const RequestHead h = readRequestHead(text);
        EXPECT_EQ(h.contentLength, c.length) << c.header;
        EXPECT_EQ(h.badContentLength, c.bad) << c.header;
    }

    // The explicit length of 10 keeps the embedded NUL. Ending in a blank line, the bytes still
    // form a complete head, but no upgrade is read from them.
    const RequestHead garbage = readRequestHead(std::string_view("\x01\xff\r\n\x00:\r\n\r\n", 10));
    EXPECT_TRUE(garbage.complete);
    EXPECT_FALSE(garbage.webSocketUpgrade);
}

}  // namespace
}  // namespace varnel::remote
