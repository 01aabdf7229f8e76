/*
 * Keeps two bounded queues, the received rows and the sent commands, stamped from one shared
 * counter so that their relative order survives. addReceived and addSent append and drop the
 * oldest entry past their limit, and exportLines merges the two queues by that counter.
 */
#include "console/console_traffic.h"

namespace varnel::console {

bool TConsoleTraffic::addReceived(ReceivedRow row)
{
    m_rows.push_back({m_seq++, std::move(row)});
    // Returns true once the count passes kMaxRows, so the caller can drop the grid's first row
    // too: the 10001st row evicts the first.
    if (m_rows.size() <= kMaxRows)
        return false;
    m_rows.pop_front();
    return true;
}

void TConsoleTraffic::addSent(std::int64_t ms, std::string text, Sender sender)
{
    m_sent.push_back({m_seq++, ms, std::move(text), sender});
    if (m_sent.size() > kMaxSent)
        m_sent.pop_front();
}

void TConsoleTraffic::clear()
{
    m_rows.clear();
    m_sent.clear();
}

std::vector<std::string> TConsoleTraffic::receivedColumn() const
{
    std::vector<std::string> lines;
    lines.reserve(m_rows.size());
    for (const Received &r : m_rows)
        lines.push_back(r.row.line);
    return lines;
}

std::vector<std::string> TConsoleTraffic::exportLines() const
{
    std::vector<std::string> lines;
    lines.reserve(m_rows.size() + m_sent.size());
    auto r = m_rows.begin();
    auto s = m_sent.begin();
    while (r != m_rows.end() || s != m_sent.end()) {
        // The received row is taken while it is older than the next sent command; once one queue
        // runs out, the other is drained in order.
        if (s == m_sent.end() || (r != m_rows.end() && r->seq < s->seq)) {
            lines.push_back(exportLine(r->row));
            ++r;
        } else {
            lines.push_back(exportLine(s->ms, s->text, s->sender));
            ++s;
        }
    }
    return lines;
}

std::string TConsoleTraffic::exportLine(const ReceivedRow &row)
{
    return std::to_string(row.ms) + "\t<\t" + escapedText(row.line) + "\t" + escapedText(row.code) + "\t" +
           row.decimal() + "\t" + row.binary() + "\t" + row.hex();
}

std::string TConsoleTraffic::exportLine(std::int64_t ms, std::string_view text, Sender sender)
{
    return std::to_string(ms) + (sender == Sender::Console ? "\t>\t" : "\t>>\t") + escapedText(text);
}

}  // namespace varnel::console
