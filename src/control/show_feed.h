#pragma once
// ShowFeed: keeps a ShowState from the driver's reports (heard through the hub
// before any window, with the mirrors) and tells its listeners once for each
// report or names update that changes it. A report that leaves the state as it
// was tells nobody.

#include "control/show_state.h"
#include "core/settings/settings_file.h"
#include "device/driver/vrk_610_d.h"
#include "device/hub/notification_hub.h"

#include <functional>
#include <vector>

namespace varnel::control {

class ShowFeed {
public:
    using Listener = std::function<void(const ShowState &state)>;

    ShowFeed(TVRK_610_d &driver, NotificationHub &hub);
    ShowFeed(const ShowFeed &) = delete;
    ShowFeed &operator=(const ShowFeed &) = delete;

    const ShowState &state() const { return m_state; }
    /// Adds a listener for as long as this feed lives; returns its number.
    int onChanged(Listener listener);
    /// Removes listener `id` (a listener may remove itself while it is told).
    void removeListener(int id);

    /// The operator's names changed (sources 1..8 from the inputs, 9..12 from the frames).
    void setNames(const app::OperatorNames &names);

private:
    void refresh();

    TVRK_610_d &m_driver;
    ShowState m_state;
    std::vector<std::pair<int, Listener>> m_listeners;
    int m_nextId = 1;
    std::vector<NotificationHub::Subscription> m_subscriptions;
};

}  // namespace varnel::control
