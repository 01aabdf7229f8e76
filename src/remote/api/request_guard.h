#pragma once
// What a request must show before the API looks at it: that it is small, that
// it was meant for this program (its Host), that no other site's page sent it
// (its Origin and the kind of body a cross-site form can send), and the token
// when one is set. A page from another site open in the operator's browser can
// reach 127.0.0.1, so these hold on loopback too.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace varnel::remote {

inline constexpr std::size_t kMaxRequestBytes = 16 * 1024;

/// How the server was opened.
struct RemoteAccess {
    int port = 0;
    bool network = false;  ///< listens beyond this computer
    std::string token;     ///< empty: none asked
};

/// The parts of a request the guard reads; a header the request lacks is empty.
struct RequestFacts {
    std::string_view method;
    std::string_view host;
    std::string_view origin;
    std::string_view contentType;
    std::string_view token;  ///< from "Authorization: Bearer …" or "?token=…"
    std::size_t size = 0;    ///< of the whole request, head and body
    bool hasBody = false;
};

struct Refusal {
    int status;
    std::string error;
};

std::optional<Refusal> guardRequest(const RequestFacts &request, const RemoteAccess &access);

/// Whether `host` ("127.0.0.1:8080") names this program as `access` opens it:
/// on loopback one of its loopback names, on the network an address, never a
/// domain name another site could point here.
bool hostAllowed(std::string_view host, const RemoteAccess &access);
/// Whether a browser's `origin` ("http://127.0.0.1:8080") is a page this
/// program served, as `access` opens it.
bool originAllowed(std::string_view origin, const RemoteAccess &access);
/// Equal, in a time that does not depend on where they differ.
bool sameToken(std::string_view given, std::string_view expected);
/// The token of an "Authorization" header ("Bearer abc" gives "abc"), else empty.
std::string_view bearerToken(std::string_view authorization);

}  // namespace varnel::remote
