#pragma once
// Test doubles for the driver core (the recording transport is the shared one).
// EventLog: attach(driver) installs a handler on every event; `entries` lists
// what fired, with the receivedString at the time for OnRecString.

#include "device/driver/vrk_610_d.h"
#include "support/recording_transport.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

namespace varnel::test {

struct EventLog {
    std::vector<std::string> entries;

    void attach(TVRK_610_d &driver)
    {
        for (int e = 0; e < kEventCount; ++e) {
            const auto name = eventName(EventId(e));
            if (name.empty())
                continue;
            driver.setHandler(EventId(e), [this, name, e](TVRK_610_d &d, int) {
                if (EventId(e) == eventOf(Event::OnRecString))
                    entries.push_back(std::string(name) + ":" + d.receivedString());
                else
                    entries.emplace_back(name);
            });
        }
    }
    void clear() { entries.clear(); }
};

/// A driver with a recording TCP transport, connected (as after the device was found).
class DriverTest : public ::testing::Test {
protected:
    DriverTest()
    {
        auto t = std::make_unique<RecordingTransport>();
        tcp = t.get();
        driver.setTransport(tConnectionType::CON_TCP, std::move(t));
        driver.setConType(tConnectionType::CON_TCP);
        driver.setConMode(tConnectionMode::MODE_VAR);  // marks the link connected
        tcp->clear();
    }
    ManualTimer &timer() { return static_cast<ManualTimer &>(driver.timer()); }
    void receive(std::string_view text) { driver.ReceiveText(text); }
    std::vector<std::string> sent() const { return tcp->writes(); }

    TVRK_610_d driver;
    RecordingTransport *tcp = nullptr;
    EventLog log;
};

}  // namespace varnel::test
