#pragma once
// What the remote server reads of a request's head before the HTTP server sees
// the connection: whether the head is complete, how long it and its body are,
// and whether it asks for a WebSocket. Nothing here trusts the bytes: a head
// that is not HTTP still gives an answer (and the HTTP server refuses it).

#include <cstddef>
#include <optional>
#include <string_view>

namespace varnel::remote {

struct RequestHead {
    bool complete = false;          ///< the empty line that ends the head has arrived
    std::size_t size = 0;           ///< bytes of the head with its empty line (when complete)
    std::optional<std::size_t> contentLength;  ///< the body's declared length, if any
    bool badContentLength = false;  ///< a Content-Length that is not a plain number
    bool webSocketUpgrade = false;  ///< "Upgrade: websocket"
    std::string_view target;        ///< the request line's path and query
    std::string_view host;          ///< the Host header's value
    std::string_view origin;        ///< the Origin header's value
};

RequestHead readRequestHead(std::string_view bytes);

}  // namespace varnel::remote
