#pragma once
// RecordingTransport: a transport that keeps every write in order instead of
// sending it. Install it with driver.setTransport(type, ...) and select that
// type; thread-safe, so a worker thread may write too.

#include "device/driver/link_interfaces.h"

#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace varnel::test {

class RecordingTransport : public LinkTransport {
public:
    void write(std::string_view text) override
    {
        std::lock_guard lock(m_mutex);
        m_writes.emplace_back(text);
    }
    void open() override { ++opens; }
    void close() override { ++closes; }
    bool isOpen() const override { return true; }

    /// The writes so far, in order.
    std::vector<std::string> writes() const
    {
        std::lock_guard lock(m_mutex);
        return m_writes;
    }
    /// The writes so far, and forgets them.
    std::vector<std::string> take()
    {
        std::lock_guard lock(m_mutex);
        return std::exchange(m_writes, {});
    }
    void clear() { take(); }

    int opens = 0;
    int closes = 0;

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_writes;
};

}  // namespace varnel::test
