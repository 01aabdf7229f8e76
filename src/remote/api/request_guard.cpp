/*
 * Checks a request before the API acts on it. guardRequest runs the checks in a fixed order (size,
 * Host, Origin, token, then body type) and returns the first refusal. hostAllowed and
 * originAllowed can also be called on their own; bearerToken and sameToken are what a caller uses
 * to extract and compare the token.
 */
#include "remote/api/request_guard.h"

#include <QHostAddress>
#include <QString>

#include <algorithm>
#include <cctype>

namespace varnel::remote {

namespace {

// ASCII case-insensitive equality; the cast to unsigned char keeps tolower defined for bytes above
// 127.
bool sameText(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

/// "name:port" split at its last colon (an IPv6 address stands in brackets).
bool splitHost(std::string_view host, std::string_view &name, std::string_view &port)
{
    // A bracketed IPv6 host must have its port colon right after the ']': "[::1]:8080" splits into
    // "[::1]" and "8080", while a bare "[::1]" finds a colon inside the brackets and is refused.
    const auto colon = host.rfind(':');
    if (colon == std::string_view::npos || (host.front() == '[' && host[colon - 1] != ']'))
        return false;
    name = host.substr(0, colon);
    port = host.substr(colon + 1);
    return !name.empty();
}

/// The media type of a Content-Type header, without its parameters.
std::string_view mediaType(std::string_view contentType)
{
    std::string_view type = contentType.substr(0, contentType.find(';'));
    while (!type.empty() && type.back() == ' ')
        type.remove_suffix(1);
    return type;
}

}  // namespace

bool hostAllowed(std::string_view host, const RemoteAccess &access)
{
    std::string_view name;
    std::string_view port;
    if (host.empty() || !splitHost(host, name, port) || port != std::to_string(access.port))
        return false;
    // "localhost" passes whether or not the server listens on the network; any other name must
    // parse as a literal address, so a domain name fails setAddress.
    if (sameText(name, "localhost"))
        return true;
    if (name.front() == '[') {
        if (name.back() != ']')
            return false;
        name = name.substr(1, name.size() - 2);
    }
    QHostAddress address;
    if (!address.setAddress(QString::fromLatin1(name.data(), qsizetype(name.size()))))
        return false;
    return access.network || address.isLoopback();
}

bool originAllowed(std::string_view origin, const RemoteAccess &access)
{
    constexpr std::string_view kScheme = "http://";
    return origin.size() > kScheme.size() && sameText(origin.substr(0, kScheme.size()), kScheme) &&
           hostAllowed(origin.substr(kScheme.size()), access);
}

bool sameToken(std::string_view given, std::string_view expected)
{
    // Every byte of the longer one is looked at, whatever the first difference.
    const std::size_t n = std::max(given.size(), expected.size());
    // A length mismatch starts the difference at 1, so zero-padding the shorter token can never
    // make unequal tokens match.
    unsigned char difference = given.size() == expected.size() ? 0 : 1;
    for (std::size_t i = 0; i < n; ++i) {
        const auto a = i < given.size() ? static_cast<unsigned char>(given[i]) : 0;
        const auto b = i < expected.size() ? static_cast<unsigned char>(expected[i]) : 0;
        difference |= static_cast<unsigned char>(a ^ b);
    }
    return difference == 0;
}

std::string_view bearerToken(std::string_view authorization)
{
    constexpr std::string_view kScheme = "Bearer ";
    // The scheme matches without regard to case and must be followed by at least one byte, so
    // "Bearer " alone gives empty.
    if (authorization.size() <= kScheme.size() || !sameText(authorization.substr(0, kScheme.size()), kScheme))
        return {};
    return authorization.substr(kScheme.size());
}

std::optional<Refusal> guardRequest(const RequestFacts &request, const RemoteAccess &access)
{
    if (request.size > kMaxRequestBytes)
        return Refusal{413, "request too large"};
    if (!hostAllowed(request.host, access))
        return Refusal{403, "this server does not answer for that host"};
    if (!request.origin.empty() && !sameText(request.origin, "http://" + std::string(request.host)))
        return Refusal{403, "cross-site request refused"};
    if (!access.token.empty() && !sameToken(request.token, access.token))
        return Refusal{401, "token missing or wrong"};
    // A POST with a body or with any Content-Type must be JSON; parameters are dropped first, so
    // "application/json; charset=utf-8" passes, and a POST with neither passes this check.
    if (request.method == "POST" && (request.hasBody || !request.contentType.empty()) &&
        !sameText(mediaType(request.contentType), "application/json"))
        return Refusal{415, "an action takes no body or a JSON body"};
    return std::nullopt;
}

}  // namespace varnel::remote
