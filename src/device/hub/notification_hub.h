#pragma once
// NotificationHub: the one owner of the driver's register and link notifications.
// The driver holds one handler per event; the hub installs that handler for every
// event and delivers each notification, unchanged values included, synchronously
// to every subscriber, in the order of their NotifyRank (then of subscription).
//
// A subscription lasts as long as its Subscription handle. While a Diversion of
// an event lives, that event reaches the diversion alone (the picture transfer
// takes the received text this way); when it ends, the event reaches exactly the
// subscribers that exist then, including those that subscribed meanwhile.
//
// Plain C++, used on the thread the driver raises its notifications on (the
// user-interface thread). Subscribing and unsubscribing are allowed from inside
// a notification: a subscriber added during a delivery does not hear that
// delivery, one removed during a delivery is not called after its removal.

#include "device/driver/vrk_610_d.h"
#include "device/hub/notification_order.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace varnel {

class NotificationHub {
    struct State;

public:
    using Callback = std::function<void(TVRK_610_d &sender, int nroVarnel)>;

    /// What a Subscription and a Diversion hold: which event of which hub, and
    /// their number there. Movable, not copyable; harmless after the hub is gone.
    class Handle {
    public:
        Handle(const Handle &) = delete;
        Handle &operator=(const Handle &) = delete;

    protected:
        Handle() = default;
        Handle(std::weak_ptr<State> state, EventId event, std::uint64_t id);
        Handle(Handle &&other) noexcept { take(other); }
        ~Handle() = default;
        /// Takes what `other` holds; `other` holds nothing afterwards.
        void take(Handle &other) noexcept;
        /// The hub's state while this handle is active (nullptr otherwise), and
        /// forgets it.
        std::shared_ptr<State> release();

        std::weak_ptr<State> m_state;
        EventId m_event = 0;
        std::uint64_t m_id = 0;
    };

    /// Ends its subscription when destroyed or reset.
    class Subscription : private Handle {
    public:
        Subscription() = default;
        Subscription(Subscription &&other) noexcept = default;
        Subscription &operator=(Subscription &&other) noexcept;
        ~Subscription() { reset(); }
        void reset();
        bool active() const;

    private:
        friend class NotificationHub;
        using Handle::Handle;
    };

    /// Sends the event to its diverting callback alone until destroyed or reset.
    class Diversion : private Handle {
    public:
        Diversion() = default;
        Diversion(Diversion &&other) noexcept = default;
        Diversion &operator=(Diversion &&other) noexcept;
        ~Diversion() { reset(); }
        void reset();
        bool active() const;

    private:
        friend class NotificationHub;
        using Handle::Handle;
    };

    /// Takes every register and link event of `driver` (replacing any handler
    /// installed before) for as long as the hub lives.
    explicit NotificationHub(TVRK_610_d &driver);
    ~NotificationHub();
    NotificationHub(const NotificationHub &) = delete;
    NotificationHub &operator=(const NotificationHub &) = delete;

    TVRK_610_d &driver() const;

    /// `name` says who listens ("VRK_610_d1ICHMchange"); it must outlive the
    /// subscription (a string literal).
    [[nodiscard]] Subscription subscribe(EventId event, Callback callback, NotifyRank rank = NotifyRank::Window,
                                         std::string_view name = {});
    [[nodiscard]] Subscription subscribe(Reg reg, Callback callback, NotifyRank rank = NotifyRank::Window,
                                         std::string_view name = {})
    {
        return subscribe(eventOf(reg), std::move(callback), rank, name);
    }
    [[nodiscard]] Subscription subscribe(Event event, Callback callback, NotifyRank rank = NotifyRank::Window,
                                         std::string_view name = {})
    {
        return subscribe(eventOf(event), std::move(callback), rank, name);
    }

    /// Sends `event` to `callback` alone while the returned Diversion lives. A
    /// newer diversion of the same event replaces an older one; ending the older
    /// one then changes nothing.
    [[nodiscard]] Diversion divert(EventId event, Callback callback);
    [[nodiscard]] Diversion divert(Event event, Callback callback) { return divert(eventOf(event), std::move(callback)); }
    bool diverted(EventId event) const;

    /// The names of the subscribers of `event`, in the order they hear it.
    std::vector<std::string_view> subscribers(EventId event) const;

private:
    std::shared_ptr<State> m_state;
};

}  // namespace varnel
