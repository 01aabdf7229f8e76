#pragma once
// Hub subscriptions owned by a QObject: they end when the object is destroyed.
// For controls bound to a register (sliders, check boxes, combos) whose lifetime
// Qt manages through their parent.

#include "device/hub/notification_hub.h"

#include <QObject>

#include <functional>

namespace varnel::app {

/// Calls `fn` on every notification of `event` for as long as `owner` lives.
void follow(NotificationHub &hub, QObject *owner, EventId event, std::function<void()> fn,
            NotifyRank rank = NotifyRank::Window, std::string_view name = {});
inline void follow(NotificationHub &hub, QObject *owner, Reg reg, std::function<void()> fn,
                   NotifyRank rank = NotifyRank::Window, std::string_view name = {})
{
    follow(hub, owner, eventOf(reg), std::move(fn), rank, name);
}
inline void follow(NotificationHub &hub, QObject *owner, Event event, std::function<void()> fn,
                   NotifyRank rank = NotifyRank::Window, std::string_view name = {})
{
    follow(hub, owner, eventOf(event), std::move(fn), rank, name);
}

}  // namespace varnel::app
