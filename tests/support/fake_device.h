#pragma once
// FakeDevice: a driver with the real register ranges and a recording TCP
// transport, marked connected (as after the device was found), and the
// notification hub over it. `receive` feeds text as the device would send it,
// `sent()` / `take()` give what the driver wrote.
//
//   FakeDevice d;
//   d.receive(report(Reg::ICHNM, 3));
//   EXPECT_EQ(d.take(), std::vector<std::string>{});

#include "device/driver/vrk_610_d.h"
#include "device/hub/notification_hub.h"
#include "support/device_text.h"
#include "support/recording_transport.h"

#include <memory>

namespace varnel::test {

struct FakeDevice {
    FakeDevice()
    {
        auto t = std::make_unique<RecordingTransport>();
        tcp = t.get();
        driver.SetRanges(&VarRanges, false);
        driver.setTransport(tConnectionType::CON_TCP, std::move(t));
        driver.setConType(tConnectionType::CON_TCP);
        driver.setConMode(tConnectionMode::MODE_VAR);  // marks the link connected
        tcp->clear();
    }
    void receive(std::string_view text) { driver.ReceiveText(text); }
    /// One report line, without its CR LF ("BR10").
    void report(const std::string &line) { driver.ReceiveText(line + "\r\n"); }
    std::vector<std::string> sent() const { return tcp->writes(); }
    std::vector<std::string> take() { return tcp->take(); }
    void clearSent() { tcp->clear(); }
    /// The device stops answering: the supervision declares the link down.
    void loseDevice()
    {
        driver.setLinkState(LS_WAIT);
        driver.TimerTick();
        driver.TimerTick();
    }
    ManualTimer &timer() { return static_cast<ManualTimer &>(driver.timer()); }

    TVRK_610_d driver;
    NotificationHub hub{driver};
    RecordingTransport *tcp = nullptr;
};

}  // namespace varnel::test
