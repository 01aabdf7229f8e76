/*
 * Scans raw bytes for a complete HTTP head and pulls out the few fields the remote server needs.
 * The returned views point into `bytes`, so they are valid only as long as that buffer.
 */
#include "remote/api/request_head.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace varnel::remote {

namespace {

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

bool sameWord(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

RequestHead readRequestHead(std::string_view bytes)
{
    RequestHead head;
    const auto end = bytes.find("\r\n\r\n");
    if (end == std::string_view::npos)
        return head;
    head.complete = true;
    head.size = end + 4;

    // Keeping the CRLF after the last header makes every line end in "\r\n", so eol is never npos
    // inside the loop.
    std::string_view rest = bytes.substr(0, end + 2);
    bool firstLine = true;
    while (!rest.empty()) {
        const auto eol = rest.find("\r\n");
        const std::string_view line = rest.substr(0, eol);
        rest.remove_prefix(eol + 2);
        if (firstLine) {
            firstLine = false;
            const auto a = line.find(' ');
            // The target is the text between the first two spaces: "GET /api/v1/state HTTP/1.1"
            // gives "/api/v1/state"; a line with fewer spaces leaves it empty.
            const auto b = a == std::string_view::npos ? a : line.find(' ', a + 1);
            if (b != std::string_view::npos)
                head.target = line.substr(a + 1, b - a - 1);
            continue;
        }
        const auto colon = line.find(':');
        if (colon == std::string_view::npos)
            continue;
        const std::string_view name = trimmed(line.substr(0, colon));
        const std::string_view value = trimmed(line.substr(colon + 1));
        if (sameWord(name, "Host")) {
            head.host = value;
        } else if (sameWord(name, "Origin")) {
            head.origin = value;
        } else if (sameWord(name, "Upgrade")) {
            head.webSocketUpgrade = sameWord(value, "websocket");
        } else if (sameWord(name, "Content-Length")) {
            // At most 18 digits keeps the value below 10^18, so with a 64-bit size_t the loop
            // below cannot overflow.
            const bool digits = !value.empty() && value.size() <= 18 &&
                                std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; });
            // A repeated Content-Length must match the first one's text exactly: "10" then "10" is
            // kept, while "10" then "010" marks the head bad.
            if (!digits || (head.contentLength && std::to_string(*head.contentLength) != value)) {
                head.badContentLength = true;
                continue;
            }
            std::size_t n = 0;
            for (char c : value)
                n = n * 10 + std::size_t(c - '0');
            head.contentLength = n;
        }
    }
    return head;
}

}  // namespace varnel::remote
