/*
 * Keeps a ShowState snapshot built from the driver and notifies listeners only when it differs
 * from the previous one. Every shown register, DEV and the connection event trigger the same
 * refresh. The refresh rereads all fields rather than just the reported one, compares the result
 * with the stored state and, on a difference, calls each listener with the new state. setNames
 * follows the same compare-then-notify path for the source names. Listeners are kept with
 * increasing ids so they can be removed individually.
 */
#include "control/show_feed.h"

#include "core/model/model_catalogue.h"

#include <algorithm>

namespace varnel::control {

namespace {

/// The registers a ShowState is made of (DEV and the link state apart).
constexpr std::array kShownRegisters{
    Reg::ICHM, Reg::ICHP,   Reg::ICHNM,  Reg::ICHNP, Reg::IFRZM,  Reg::IFRZP,
    Reg::OBLACKM, Reg::EFFECT, Reg::EFFBTN, Reg::TAKE, Reg::EFFON, Reg::TBARPO, Reg::EFFSW,
};

}  // namespace

ShowFeed::ShowFeed(TVRK_610_d &driver, NotificationHub &hub) : m_driver(driver)
{
    for (Reg r : kShownRegisters)
        m_subscriptions.push_back(
            hub.subscribe(r, [this](TVRK_610_d &, int) { refresh(); }, NotifyRank::Mirror, "ShowFeed"));
    m_subscriptions.push_back(
        hub.subscribe(Reg::DEV, [this](TVRK_610_d &, int) { refresh(); }, NotifyRank::Mirror, "ShowFeed"));
    m_subscriptions.push_back(hub.subscribe(
        Event::OnConnected, [this](TVRK_610_d &, int) { refresh(); }, NotifyRank::Mirror, "ShowFeed"));
    // At construction only the link state is filled in; the register fields keep ShowState's
    // defaults until the first report or connection triggers refresh, and no listener exists yet
    // to be told.
    ShowState first = m_state;
    first.linkConnected = m_driver.Connected();
    m_state = first;
}

int ShowFeed::onChanged(Listener listener)
{
    // Ids start at 1 and only grow, so an id is not reused after removal.
    const int id = m_nextId++;
    m_listeners.emplace_back(id, std::move(listener));
    return id;
}

void ShowFeed::removeListener(int id)
{
    // An unknown id removes nothing; because the notifying loops walk a copy, a listener removed
    // mid-round may still be called in that round.
    std::erase_if(m_listeners, [id](const auto &l) { return l.first == id; });
}

void ShowFeed::setNames(const app::OperatorNames &names)
{
    ShowState next = m_state;
    // Sources 1..8 read inputs[0..7] and 9..12 read frames[0..3]; for example, source 10 takes
    // frames[10 - 9] = frames[1].
    for (int k = 1; k <= ShowState::kSources; ++k)
        next.sourceNames[std::size_t(k - 1)] =
            k <= 8 ? names.inputs[std::size_t(k - 1)] : names.frames[std::size_t(k - 9)];
    if (next == m_state)
        return;
    m_state = next;
    for (const auto listeners = m_listeners; const auto &[id, listener] : listeners)
        listener(m_state);
}

void ShowFeed::refresh()
{
    const TVRK_610_d &d = m_driver;
    ShowState next = m_state;
    next.linkConnected = d.Connected();
    const std::uint32_t dev = d.DEV();
    // DEV 0 marks the device as unknown, while a non-zero DEV that recogniseModel does not match
    // leaves the previous model and deviceKnown untouched.
    if (dev == 0) {
        next.deviceKnown = false;
    } else if (const auto model = app::recogniseModel(dev)) {
        next.model = *model;
        next.deviceKnown = true;
    }
    next.mainSource = d.ICHM();
    next.previewSource = d.ICHP();
    next.requestedMain = d.ICHNM();
    next.requestedPreview = d.ICHNP();
    next.freezeMain = d.IFRZM() == 1;
    next.freezePreview = d.IFRZP() == 1;
    next.black = d.OBLACKM() == 1;
    next.effectType = d.EFFECT();
    next.effectKey = d.EFFBTN();
    next.effectOnAir = d.TAKE() == 1;
    next.transitionRunning = d.EFFON() == 1;
    next.tbarPosition = d.TBARPO();
    next.transitionType = d.EFFSW();
    if (next == m_state)
        return;
    m_state = next;
    // A copy: a listener may add or remove listeners while it is told.
    for (const auto listeners = m_listeners; const auto &[id, listener] : listeners)
        listener(m_state);
}

}  // namespace varnel::control
