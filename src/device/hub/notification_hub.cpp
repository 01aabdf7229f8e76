/*
 * Spreads each driver event to many subscribers, ordered by rank. The constructor installs, per
 * event, one driver handler that calls its Route's deliver, and the destructor removes them all.
 * Subscription and Diversion hold a weak pointer to the shared State plus an id; resetting one
 * removes its entry or ends its diversion, and does nothing once the hub is gone. While a
 * diversion is set, only its callback gets the event. Subscribing or removing during a delivery
 * only takes effect in the entry list when the outermost delivery of that event ends.
 */
#include "device/hub/notification_hub.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <utility>

namespace varnel {

// Named rather than anonymous: NotificationHub::State holds these.
namespace hub_routes {

// id comes from State::nextId, so it is never 0; live turns false when the entry is removed during
// a delivery.
struct Entry {
    std::uint64_t id = 0;
    NotifyRank rank = NotifyRank::Window;
    NotificationHub::Callback callback;
    std::string_view name;
    bool live = true;
};

/// The subscribers of one event.
struct Route {
    std::vector<Entry> entries;  // in delivery order
    std::vector<Entry> added;    // subscribed during a delivery, merged after it
    NotificationHub::Callback diversion;
    std::uint64_t diversionId = 0;
    int delivering = 0;  // nesting depth of deliveries of this event

    void insert(Entry entry)
    {
        // Lower ranks come first; an entry goes after all entries of equal rank, so equal ranks
        // keep subscription order.
        const auto at = std::upper_bound(entries.begin(), entries.end(), entry.rank,
                                         [](NotifyRank r, const Entry &e) { return r < e.rank; });
        entries.insert(at, std::move(entry));
    }

    /// After the outermost delivery: drops the removed, merges the added.
    void settle()
    {
        // The removed go first, then the added merge by rank, so an entry added and removed in one
        // delivery never arrives.
        std::erase_if(entries, [](const Entry &e) { return !e.live; });
        std::vector<Entry> pending;
        pending.swap(added);
        for (Entry &e : pending)
            insert(std::move(e));
    }

    void deliver(TVRK_610_d &sender, int tag)
    {
        // A diversion does not raise `delivering`, so a subscription made inside it goes straight
        // into `entries`.
        if (diversion) {
            // A copy: the diversion may end from inside its own callback.
            const NotificationHub::Callback divert = diversion;
            divert(sender, tag);
            return;
        }
        // The guard settles the route even when a callback throws.
        ++delivering;
        struct Leave {
            Route &r;
            ~Leave()
            {
                if (--r.delivering == 0)
                    r.settle();
            }
        } leave{*this};
        // Nothing is inserted into or erased from `entries` while delivering,
        // so indexes and references stay valid whatever a subscriber does.
        const std::size_t n = entries.size();
        // Using n means entries added during this delivery are not called by it.
        for (std::size_t i = 0; i < n; ++i)
            if (entries[i].live)
                entries[i].callback(sender, tag);
    }

    void remove(std::uint64_t id)
    {
        // An entry still in `added` has never been delivered and is erased at once.
        if (std::erase_if(added, [id](const Entry &e) { return e.id == id; }) > 0)
            return;
        const auto it = std::find_if(entries.begin(), entries.end(), [id](const Entry &e) { return e.id == id; });
        if (it == entries.end())
            return;
        if (delivering > 0)
            it->live = false;  // its callback may be running: erased after the delivery
        else
            entries.erase(it);
    }
};

}  // namespace hub_routes

struct NotificationHub::State {
    TVRK_610_d *driver = nullptr;
    std::array<hub_routes::Route, kEventCount> routes;
    std::uint64_t nextId = 1;
};

// --- Handle, Subscription, Diversion ------------------------------------------------

NotificationHub::Handle::Handle(std::weak_ptr<State> state, EventId event, std::uint64_t id)
    : m_state(std::move(state)), m_event(event), m_id(id)
{
}

// Zeroing other's id means a later reset of `other` touches no route.
void NotificationHub::Handle::take(Handle &other) noexcept
{
    m_state = std::move(other.m_state);
    m_event = other.m_event;
    m_id = std::exchange(other.m_id, 0);
}

std::shared_ptr<NotificationHub::State> NotificationHub::Handle::release()
{
    // Returns the state only when this handle held an id and the hub still lives; the handle is
    // emptied either way.
    std::shared_ptr<State> state = m_id != 0 ? m_state.lock() : nullptr;
    m_state.reset();
    m_id = 0;
    return state;
}

NotificationHub::Subscription &NotificationHub::Subscription::operator=(Subscription &&other) noexcept
{
    if (this != &other) {
        reset();
        take(other);
    }
    return *this;
}

void NotificationHub::Subscription::reset()
{
    const std::uint64_t id = m_id;
    const EventId event = m_event;
    if (auto state = release())
        state->routes[event].remove(id);
}

bool NotificationHub::Subscription::active() const
{
    return m_id != 0 && !m_state.expired();
}

NotificationHub::Diversion &NotificationHub::Diversion::operator=(Diversion &&other) noexcept
{
    if (this != &other) {
        reset();
        take(other);
    }
    return *this;
}

void NotificationHub::Diversion::reset()
{
    const std::uint64_t id = m_id;
    const EventId event = m_event;
    if (auto state = release()) {
        hub_routes::Route &route = state->routes[event];
        // A later divert gave the route a new id, so an older handle cannot end a newer diversion.
        if (route.diversionId == id) {
            route.diversion = {};
            route.diversionId = 0;
        }
    }
}

bool NotificationHub::Diversion::active() const
{
    if (m_id == 0)
        return false;
    const auto state = m_state.lock();
    return state && state->routes[m_event].diversionId == m_id;
}

// --- NotificationHub ---------------------------------------------------------------

NotificationHub::NotificationHub(TVRK_610_d &driver) : m_state(std::make_shared<State>())
{
    m_state->driver = &driver;
    for (EventId e = 0; e < EventId(kEventCount); ++e) {
        // A plain pointer keeps the driver's handler small; the hub takes its
        // handlers back before it goes, and is never destroyed by a subscriber.
        hub_routes::Route *route = &m_state->routes[e];
        // The pointer stays valid because `routes` lives in the State array, which never moves
        // while the hub exists.
        driver.setHandler(e, [route](TVRK_610_d &sender, int tag) { route->deliver(sender, tag); });
    }
}

NotificationHub::~NotificationHub()
{
    for (EventId e = 0; e < EventId(kEventCount); ++e) {
        assert(m_state->routes[e].delivering == 0 && "a hub must not be destroyed by its own subscribers");
        m_state->driver->setHandler(e, {});
    }
}

TVRK_610_d &NotificationHub::driver() const
{
    return *m_state->driver;
}

NotificationHub::Subscription NotificationHub::subscribe(EventId event, Callback callback, NotifyRank rank,
                                                         std::string_view name)
{
    hub_routes::Route &route = m_state->routes.at(event);
    // Subscriptions and diversions draw on one counter, so their ids never collide.
    hub_routes::Entry entry{m_state->nextId++, rank, std::move(callback), name, true};
    const std::uint64_t id = entry.id;
    if (route.delivering > 0)
        route.added.push_back(std::move(entry));
    else
        route.insert(std::move(entry));
    return Subscription(m_state, event, id);
}

NotificationHub::Diversion NotificationHub::divert(EventId event, Callback callback)
{
    hub_routes::Route &route = m_state->routes.at(event);
    // A second divert replaces the first, whose handle then reports inactive.
    route.diversion = std::move(callback);
    route.diversionId = m_state->nextId++;
    return Diversion(m_state, event, route.diversionId);
}

bool NotificationHub::diverted(EventId event) const
{
    return bool(m_state->routes.at(event).diversion);
}

std::vector<std::string_view> NotificationHub::subscribers(EventId event) const
{
    const hub_routes::Route &route = m_state->routes.at(event);
    std::vector<std::string_view> names;
    // Entries removed mid-delivery and entries waiting in `added` are not listed.
    for (const hub_routes::Entry &e : route.entries)
        if (e.live)
            names.push_back(e.name);
    return names;
}

}  // namespace varnel
