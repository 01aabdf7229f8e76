#pragma once
// Room: a window, page or main-window region. It builds its own controls, binds
// its handlers through a table of its own, reshapes itself for a model and takes
// its share of the main timer's duties. The main window creates rooms from the
// registry and calls these hooks; it knows nothing else of them.

#include "widgets/room/room_context.h"

#include <array>
#include <span>
#include <string_view>
#include <vector>

namespace varnel::app {

/// The name a room's handler of `event` is known by, in the hub's order of
/// listeners and in checks: "VRK_610_d1" + the event's name without "On"
/// ("VRK_610_d1ICHMchange").
std::string_view boundHandlerName(EventId event);

/// One row of a room's binding table: a driver notification and the member that
/// handles it, with the sender and tag, with the register reported, or with nothing.
template <class R>
struct Binding {
    EventId event;
    void (R::*handler)(TVRK_610_d &sender, int nroVarnel) = nullptr;
    void (R::*plain)() = nullptr;
    void (R::*ofRegister)(Reg reg) = nullptr;
};

template <class R>
constexpr Binding<R> bindingOf(Reg reg, void (R::*handler)(TVRK_610_d &, int))
{
    return {eventOf(reg), handler, nullptr, nullptr};
}
template <class R>
constexpr Binding<R> bindingOf(Event event, void (R::*handler)(TVRK_610_d &, int))
{
    return {eventOf(event), handler, nullptr, nullptr};
}
template <class R>
constexpr Binding<R> bindingOf(Reg reg, void (R::*handler)())
{
    return {eventOf(reg), nullptr, handler, nullptr};
}
/// Several registers share one reaction that is told which one was reported.
template <class R>
constexpr Binding<R> bindingOf(Reg reg, void (R::*handler)(Reg))
{
    return {eventOf(reg), nullptr, nullptr, handler};
}
template <class R>
constexpr Binding<R> bindingOf(Event event, void (R::*handler)())
{
    return {eventOf(event), nullptr, handler, nullptr};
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
        bind(self, std::span<const Binding<R>>(table), rank);
    }
    template <class R>
    void bind(R *self, std::span<const Binding<R>> table, NotifyRank rank = NotifyRank::Window)
    {
        for (const Binding<R> &b : table) {
            const std::string_view name = boundHandlerName(b.event);
            NotificationHub::Callback call;
            if (b.handler)
                call = [self, handler = b.handler](TVRK_610_d &sender, int tag) { (self->*handler)(sender, tag); };
            else if (b.ofRegister)
                call = [self, handler = b.ofRegister, reg = static_cast<Reg>(b.event)](TVRK_610_d &, int) {
                    (self->*handler)(reg);
                };
            else
                call = [self, plain = b.plain](TVRK_610_d &, int) { (self->*plain)(); };
            m_subscriptions.push_back(m_context.hub.subscribe(b.event, std::move(call), rank, name));
            m_bound.push_back({b.event, name});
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
