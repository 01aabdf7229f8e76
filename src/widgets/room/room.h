#pragma once
// Room: a window, page or main-window region. It builds its own controls, binds
// its handlers through a table of its own, reshapes itself for a model and takes
// its share of the main timer's duties. The main window creates rooms from the
// registry and calls these hooks; it knows nothing else of them.

#include "widgets/room/room_context.h"

#include <array>
#include <string_view>
#include <vector>

namespace varnel::app {

/// One row of a room's binding table: a driver notification and its handler.
template <class R>
struct Binding {
    EventId event;
    const char *handlerName;  ///< "VRK_610_d1" + the event's name without "On" ("VRK_610_d1ICHMchange")
    void (R::*handler)(TVRK_610_d &sender, int nroVarnel);
};

template <class R>
constexpr Binding<R> bindingOf(Reg reg, const char *name, void (R::*handler)(TVRK_610_d &, int))
{
    return {eventOf(reg), name, handler};
}
template <class R>
constexpr Binding<R> bindingOf(Event event, const char *name, void (R::*handler)(TVRK_610_d &, int))
{
    return {eventOf(event), name, handler};
}

class Room {
public:
    /// A handler the room bound, for checks.
    struct Bound {
        EventId event;
        std::string_view handlerName;
    };

    explicit Room(RoomContext &context) : m_context(context) {}
    virtual ~Room() { m_context.timer.remove(this); }
    Room(const Room &) = delete;
    Room &operator=(const Room &) = delete;

    /// Every room exists: last wiring (menus, ports, pages).
    virtual void initialise() {}
    /// The settings file was read (names, presets, link).
    virtual void settingsApplied() {}
    /// The operator's current names changed (Customize, "New"): show them.
    virtual void namesChanged() {}
    /// Reshapes for catalogue model `model`; first shows again whatever an
    /// earlier model hid, so the result depends on `model` alone.
    virtual void applyModel(int /*model*/) {}
    /// The main window is closing: after the settings file was written and
    /// before the link closes (save a file of one's own, clear what the device
    /// must not keep). Every room still exists.
    virtual void shuttingDown() {}

    const std::vector<Bound> &boundHandlers() const { return m_bound; }
    RoomContext &context() const { return m_context; }

protected:
    /// Subscribes every row of `table` with `rank`. Call once, from the
    /// constructor, after the controls the handlers touch exist.
    template <class R, std::size_t N>
    void bind(R *self, const std::array<Binding<R>, N> &table, NotifyRank rank = NotifyRank::Window)
    {
        for (const Binding<R> &b : table) {
            auto handler = b.handler;
            m_subscriptions.push_back(m_context.hub.subscribe(
                b.event, [self, handler](TVRK_610_d &sender, int tag) { (self->*handler)(sender, tag); }, rank,
                b.handlerName));
            m_bound.push_back({b.event, b.handlerName});
        }
    }
    /// Runs `duty` at `step` of every main timer tick that has it.
    void onTimer(TimerStep step, TimerSchedule::Duty duty) { m_context.timer.add(step, std::move(duty), this); }

    TVRK_610_d &driver() const { return m_context.driver; }
    ShellState &shell() const { return m_context.shell; }
    /// The operator actions every surface shares.
    control::OperatorActions &operatorActions() const { return m_context.control.actions; }

private:
    RoomContext &m_context;
    std::vector<NotificationHub::Subscription> m_subscriptions;
    std::vector<Bound> m_bound;
};

}  // namespace varnel::app
