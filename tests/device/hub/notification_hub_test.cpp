// The notification hub: every report reaches every subscriber, in rank order;
// subscriptions end with their handles, also from inside a delivery; a diversion
// takes an event alone and gives back exactly what is subscribed when it ends.
#include "device/hub/notification_hub.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace varnel;

namespace {

struct HubTest : ::testing::Test {
    TVRK_610_d driver;
    // Declared after the driver, so the hub is destroyed first and releases the driver's handlers
    // while the driver still exists.
    NotificationHub hub{driver};
    std::vector<std::string> heard;

    // The callback records the given name, which is copied into it, so one helper labels every
    // subscriber.
    NotificationHub::Callback note(std::string who)
    {
        return [this, who](TVRK_610_d &, int) { heard.push_back(who); };
    }
    void receive(std::string_view text) { driver.ReceiveText(text); }
};

}  // namespace

TEST_F(HubTest, RanksDecideTheOrderAndTiesKeepSubscriptionOrder)
{
    // Subscribed in the opposite of the order the effect-running report needs.
    auto keys = hub.subscribe(Reg::EFFON, note("keys"), NotifyRank::Effects);
    auto other = hub.subscribe(Reg::EFFON, note("status"), NotifyRank::Window);
    auto tbar = hub.subscribe(Reg::EFFON, note("tbar"), NotifyRank::Transition);
    auto inputs = hub.subscribe(Reg::EFFON, note("inputs"), NotifyRank::Sources);
    auto inputs2 = hub.subscribe(Reg::EFFON, note("inputs2"), NotifyRank::Sources);
    auto cache = hub.subscribe(Reg::EFFON, note("cache"), NotifyRank::Mirror);
    receive("TO1\r\n");
    // The expected order gives the ranks as Mirror, Sources, Transition, Effects, Window. "inputs"
    // and "inputs2" share Sources and keep their subscription order.
    EXPECT_EQ(heard, (std::vector<std::string>{"cache", "inputs", "inputs2", "tbar", "keys", "status"}));

    heard.clear();
    auto page = hub.subscribe(Reg::LMODE, note("double-logo"), NotifyRank::LogoFraming);
    auto feed = hub.subscribe(Reg::LMODE, note("logo page"), NotifyRank::LogoMode);
    receive("LM2\r\n");
    // LogoMode comes before LogoFraming, whichever was subscribed first.
    EXPECT_EQ(heard, (std::vector<std::string>{"logo page", "double-logo"}));
}

TEST_F(HubTest, EveryReportReachesEverySubscriberAlsoUnchangedValues)
{
    auto a = hub.subscribe(Reg::ICHNM, note("a"));
    auto b = hub.subscribe(Reg::ICHNM, note("b"));
    // A repeated value still notifies both subscribers both times.
    receive("CN3\r\nCN3\r\n");
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "b", "a", "b"}));
    // A value out of range stores nothing and notifies nobody.
    driver.SetRanges(&VarRanges, false);
    heard.clear();
    receive("CN0\r\n");
    EXPECT_TRUE(heard.empty());
}

TEST_F(HubTest, LinkEventsAndRecStringGoThroughTheHubToo)
{
    auto rec = hub.subscribe(Event::OnRecString, [this](TVRK_610_d &d, int) { heard.push_back(d.receivedString()); });
    auto addr = hub.subscribe(Event::OnLOCAL_IPchange, note("local"));
    auto type = hub.subscribe(Event::OnConTypechange, note("type"));
    receive("na1\r\nnw10\r\n");
    driver.setConType(tConnectionType::CON_NONE);
    // Each received line reaches the OnRecString subscriber through receivedString. Both lines
    // arrive before the line events, and the type event comes last.
    EXPECT_EQ(heard, (std::vector<std::string>{"na1", "nw10", "local", "type"}));
}

TEST_F(HubTest, TakesOverHandlersInstalledBeforeAndGivesThemUpWhenDestroyed)
{
    TVRK_610_d other;
    int direct = 0;
    other.setHandler(Reg::ICHM, [&direct](TVRK_610_d &, int) { ++direct; });
    // Using optional lets the test destroy the hub while `other` lives on. Once the hub exists,
    // the handler installed earlier no longer runs.
    std::optional<NotificationHub> h(std::in_place, other);
    int viaHub = 0;
    auto s = h->subscribe(Reg::ICHM, [&viaHub](TVRK_610_d &, int) { ++viaHub; });
    other.ReceiveText("CC2\r\n");
    EXPECT_EQ(direct, 0);
    EXPECT_EQ(viaHub, 1);

    // Destroying the hub clears every handler on the driver, including the one set before it, so
    // later reports reach nobody.
    h.reset();
    for (int e = 0; e < kEventCount; ++e)
        EXPECT_FALSE(other.handler(EventId(e))) << eventName(EventId(e));
    other.ReceiveText("CC2\r\n");
    EXPECT_EQ(viaHub, 1);
    s.reset();  // after the hub: harmless
    EXPECT_FALSE(s.active());
}

TEST_F(HubTest, ASubscriptionEndsWithItsHandle)
{
    std::optional<NotificationHub::Subscription> a = hub.subscribe(Reg::ICHP, note("a"));
    auto b = hub.subscribe(Reg::ICHP, note("b"));
    // Moving passes the subscription on, so "a" is still heard until the moved handle is reset.
    NotificationHub::Subscription moved = std::move(*a);
    a.reset();  // the moved-from handle owns nothing
    receive("cc1\r\n");
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "b"}));
    moved.reset();
    heard.clear();
    receive("cc1\r\n");
    EXPECT_EQ(heard, std::vector<std::string>{"b"});
    // After the reset only "b" is left in the event's subscriber list.
    EXPECT_EQ(hub.subscribers(eventOf(Reg::ICHP)).size(), 1u);
}

TEST_F(HubTest, SubscribersChangingDuringADelivery)
{
    NotificationHub::Subscription later;
    NotificationHub::Subscription self;
    NotificationHub::Subscription added;
    // Subscribed in the order self, later, last. The callback ends itself and "later", then adds a
    // subscriber at Mirror, the first rank.
    self = hub.subscribe(Reg::ICHP, [&](TVRK_610_d &, int) {
        heard.push_back("self");
        self.reset();   // ends itself while running
        later.reset();  // and one that has not been called yet
        added = hub.subscribe(Reg::ICHP, note("added"), NotifyRank::Mirror);
    });
    later = hub.subscribe(Reg::ICHP, note("later"));
    auto last = hub.subscribe(Reg::ICHP, note("last"));
    receive("cc1\r\n");
    // The removed one is skipped; the one added does not hear this delivery.
    EXPECT_EQ(heard, (std::vector<std::string>{"self", "last"}));
    heard.clear();
    receive("cc2\r\n");
    // Added with the first rank: it now comes first.
    EXPECT_EQ(heard, (std::vector<std::string>{"added", "last"}));
}

TEST_F(HubTest, ANotificationRaisedInsideAnotherIsDeliveredInFull)
{
    auto outer = hub.subscribe(Reg::ICHM, [&](TVRK_610_d &d, int) {
        heard.push_back("outer");
        d.ReceiveText("cc4\r\n");  // a subscriber that makes the driver report again
    });
    auto inner = hub.subscribe(Reg::ICHP, note("inner"));
    auto after = hub.subscribe(Reg::ICHM, note("after"));
    receive("CC1\r\n");
    // The nested report is delivered to "inner" in full inside "outer", before "after" runs.
    EXPECT_EQ(heard, (std::vector<std::string>{"outer", "inner", "after"}));
}

TEST_F(HubTest, ADiversionTakesTheEventAloneAndGivesBackWhatIsSubscribedWhenItEnds)
{
    auto console = hub.subscribe(Event::OnRecString, note("console"));
    std::string raw;
    driver.setConMode(tConnectionMode::MODE_RAW);
    // While this diversion is active, only its callback receives OnRecString. Subscribers,
    // including one added during the diversion, get nothing.
    auto diversion = hub.divert(Event::OnRecString, [&raw](TVRK_610_d &d, int) { raw += d.TakeRawString(); });
    EXPECT_TRUE(hub.diverted(eventOf(Event::OnRecString)));
    // A window subscribing during the transfer must not be lost when it ends.
    auto late = hub.subscribe(Event::OnRecString, note("late"));
    receive(".1\r");
    receive(".1\r");
    EXPECT_EQ(raw, ".1\r.1\r");
    EXPECT_TRUE(heard.empty());
    // Other events are not diverted.
    auto other = hub.subscribe(Reg::ICHM, note("ichm"));
    // StoreVar notifies ICHM subscribers directly, which shows that other events are not diverted.
    driver.StoreVar(idx(Reg::ICHM), 2);
    EXPECT_EQ(heard, std::vector<std::string>{"ichm"});

    diversion.reset();
    driver.setConMode(tConnectionMode::MODE_VAR);
    heard.clear();
    receive("CC2\r\n");
    // Ending the diversion brings back both OnRecString subscribers, heard before the ICHM
    // subscriber for the same line.
    EXPECT_EQ(heard, (std::vector<std::string>{"console", "late", "ichm"}));
}

TEST_F(HubTest, ANewerDiversionReplacesAndTheOlderOneEndsNothing)
{
    auto first = hub.divert(Event::OnRecString, note("first"));
    // The second divert deactivates the first, so resetting the first later leaves the second in
    // place.
    auto second = hub.divert(Event::OnRecString, note("second"));
    EXPECT_FALSE(first.active());
    first.reset();
    EXPECT_TRUE(hub.diverted(eventOf(Event::OnRecString)));
    receive("CN1\r\n");
    EXPECT_EQ(heard, std::vector<std::string>{"second"});
    second.reset();
    EXPECT_FALSE(hub.diverted(eventOf(Event::OnRecString)));
}

TEST_F(HubTest, ADiversionMayEndFromInsideItsOwnCallback)
{
    auto after = hub.subscribe(Event::OnRecString, note("subscriber"));
    NotificationHub::Diversion d;
    d = hub.divert(Event::OnRecString, [&](TVRK_610_d &, int) {
        heard.push_back("diversion");
        d.reset();
    });
    // The first line ends the diversion from inside its callback, so the second line goes to the
    // subscriber.
    receive("CN1\r\nCN2\r\n");
    EXPECT_EQ(heard, (std::vector<std::string>{"diversion", "subscriber"}));
}

TEST_F(HubTest, SubscriberNamesInDeliveryOrder)
{
    auto b = hub.subscribe(Reg::DEV, note("b"), NotifyRank::Window, "VRK_610_d1DEVchange");
    auto a = hub.subscribe(Reg::DEV, note("a"), NotifyRank::Link, "shell DEV");
    // The Link rank comes before Window, so names are listed in delivery order, not subscription
    // order. An event with no subscribers gives an empty list.
    EXPECT_EQ(hub.subscribers(eventOf(Reg::DEV)), (std::vector<std::string_view>{"shell DEV", "VRK_610_d1DEVchange"}));
    EXPECT_TRUE(hub.subscribers(eventOf(Reg::ICHM)).empty());
}
