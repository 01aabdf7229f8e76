#pragma once
// What a picture transfer needs from the driver, as one small interface, so the
// transfer workers can run against the real driver (DirectTransferDriver), the
// real driver reached through the user-interface thread (QueuedTransferDriver),
// or a test double.

#include "device/driver/vrk_610_d.h"
#include "device/hub/notification_hub.h"

#include <cstdint>
#include <functional>
#include <string>

namespace varnel::logos {

/// The driver operations of a transfer. The worker calls them in order; an
/// implementation carries them out in that order.
class TransferDriver {
public:
    virtual ~TransferDriver() = default;
    /// User-interface thread: diverts the driver's received-text notification so
    /// that every arrival (taken with TakeRawString) goes to `onText` alone.
    virtual void hookReceive(std::function<void(std::string)> onText) = 0;
    /// Ends the diversion: the notification reaches its subscribers again.
    virtual void restoreReceive() = 0;
    virtual void setConMode(tConnectionMode mode) = 0;
    virtual void setBaudRate(std::uint32_t baud) = 0;
    virtual void sendRaw(std::string text) = 0;
    /// Runs `f` once every call made before it has been carried out.
    virtual void then(std::function<void()> f) = 0;
    /// User-interface thread: carries out whatever is still pending, now.
    virtual void flush() {}
};

/// Calls the driver at once, on the calling thread (the user-interface thread,
/// or wrapped in a QueuedTransferDriver). The received text is diverted through
/// the driver's notification hub.
class DirectTransferDriver final : public TransferDriver {
public:
    explicit DirectTransferDriver(NotificationHub &hub) : m_hub(hub), m_driver(hub.driver()) {}
    void hookReceive(std::function<void(std::string)> onText) override;
    void restoreReceive() override;
    void setConMode(tConnectionMode mode) override { m_driver.setConMode(mode); }
    void setBaudRate(std::uint32_t baud) override { m_driver.setBaudRate(baud); }
    void sendRaw(std::string text) override { m_driver.SendRaw(text); }
    void then(std::function<void()> f) override { f(); }
    TVRK_610_d &driver() { return m_driver; }

private:
    NotificationHub &m_hub;
    TVRK_610_d &m_driver;
    NotificationHub::Diversion m_diversion;
};

}  // namespace varnel::logos
