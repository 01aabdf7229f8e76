#pragma once
// What the console saw cross the link, in order and bounded: the received rows
// it showed (the grid, the last kMaxRows of them) and the commands sent (the
// console's own writes and the application's), for the export.

#include "console/received_line.h"

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace varnel::console {

class TConsoleTraffic {
public:
    static constexpr std::size_t kMaxRows = 10000;
    static constexpr std::size_t kMaxSent = 10000;

    enum class Sender { Console, Application };

    /// Adds a shown row; the oldest goes when the grid is full. True when it went.
    bool addReceived(ReceivedRow row);
    void addSent(std::int64_t ms, std::string text, Sender sender);

    std::size_t rowCount() const { return m_rows.size(); }
    /// Row `i`, the oldest first.
    const ReceivedRow &row(std::size_t i) const { return m_rows[i].row; }
    std::size_t sentCount() const { return m_sent.size(); }

    /// Empties the grid and the sent commands.
    void clear();

    /// The "Received" column, one line per row (the "Save" file).
    std::vector<std::string> receivedColumn() const;
    /// Received rows and sent commands merged in the order they happened, one
    /// line each, fields separated by tabs, text escaped:
    ///   "1250\t<\tcn3\tcn\t3\t011\t3"   (milliseconds, received, the five columns)
    ///   "1203\t>\t3cn"                  (milliseconds, sent by the console)
    ///   "1190\t>>\t3cn"                 (milliseconds, sent by the application)
    std::vector<std::string> exportLines() const;
    /// One line of the export.
    static std::string exportLine(const ReceivedRow &row);
    static std::string exportLine(std::int64_t ms, std::string_view text, Sender sender);

private:
    struct Received {
        std::uint64_t seq;
        ReceivedRow row;
    };
    struct Sent {
        std::uint64_t seq;
        std::int64_t ms;
        std::string text;
        Sender sender;
    };
    std::uint64_t m_seq = 0;
    std::deque<Received> m_rows;
    std::deque<Sent> m_sent;
};

}  // namespace varnel::console
