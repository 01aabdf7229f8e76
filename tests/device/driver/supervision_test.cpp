// The link supervision: probing, finding a device, the query-all request, polls,
// losing the device. Time is the ManualTimer's: each test calls TimerTick itself.
#include "device/driver/driver_fixture.h"

using namespace varnel;
using namespace varnel::test;

namespace {

class SupervisionTest : public ::testing::Test {
protected:
    SupervisionTest()
    {
        auto t = std::make_unique<RecordingTransport>();
        // The driver takes ownership; the raw pointer lets the tests read writes, opens and
        // closes.
        tcp = t.get();
        driver.setTransport(tConnectionType::CON_TCP, std::move(t));
        log.attach(driver);
    }
    // Tests read the interval, the enabled flag and the restart count through this cast.
    ManualTimer &timer() { return static_cast<ManualTimer &>(driver.timer()); }
    /// Ticks once and returns what was written during the tick.
    std::vector<std::string> tick()
    {
        // Clearing first makes the returned writes belong to this tick alone.
        tcp->clear();
        driver.TimerTick();
        return tcp->writes();
    }
    int count(const std::string &event) const { return int(std::count(log.entries.begin(), log.entries.end(), event)); }

    TVRK_610_d driver;
    RecordingTransport *tcp = nullptr;
    EventLog log;
};

using Writes = std::vector<std::string>;

}  // namespace

TEST_F(SupervisionTest, FindsAKnownDeviceQueriesAllThenPolls)
{
    EXPECT_FALSE(timer().isEnabled());
    EXPECT_EQ(timer().interval(), 3000);
    // Choosing TCP opens it once and enables the timer, still at 3000 ms.
    driver.setConType(tConnectionType::CON_TCP);
    EXPECT_TRUE(timer().isEnabled());
    EXPECT_EQ(timer().interval(), 3000);  // first tick after 3000 ms
    EXPECT_EQ(tcp->opens, 1);

    EXPECT_EQ(tick(), Writes{});  // state 0: clear, start probing
    EXPECT_EQ(timer().interval(), 2000);
    EXPECT_EQ(driver.LinkState(), LS_PROBE);
    // The probe goes out on the second tick: 3000 + 2000 = 5000 ms.
    EXPECT_EQ(tick(), Writes{"?"});  // 5000 ms after the link was chosen
    // A known DEV answer sets LS_FOUND with a 1 ms interval, but Connected waits for the next
    // tick.
    driver.ReceiveText("DEV41\r\n");
    EXPECT_EQ(driver.LinkState(), LS_FOUND);
    EXPECT_EQ(timer().interval(), 1);
    EXPECT_FALSE(driver.Connected());

    log.clear();
    // That tick raises OnConnected and returns to 2000 ms. The tick after it sends the query-all
    // and enters LS_SETTLE.
    EXPECT_EQ(tick(), Writes{});
    EXPECT_TRUE(driver.Connected());
    EXPECT_EQ(log.entries, Writes{"OnConnected"});
    EXPECT_EQ(timer().interval(), 2000);
    EXPECT_EQ(tick(), Writes{"1#\r\n"});
    EXPECT_EQ(driver.LinkState(), LS_SETTLE);

    const int restarts = timer().restarts();
    driver.ReceiveText("#1\r\nCN3\r\n");  // the dump postpones the next tick
    // The arrival restarts the timer once and keeps 2000 ms, so settling is counted from the last
    // arrival.
    EXPECT_EQ(timer().restarts(), restarts + 1);
    EXPECT_EQ(timer().interval(), 2000);

    // The settle tick writes nothing and drops to 1 ms, so the first poll follows at once and
    // enters LS_WAIT. A DEV answer then moves to LS_POLL.
    EXPECT_EQ(tick(), Writes{});
    EXPECT_EQ(timer().interval(), 1);
    EXPECT_EQ(tick(), Writes{"?"});
    EXPECT_EQ(driver.LinkState(), LS_WAIT);
    driver.ReceiveText("DEV41\r\n");
    EXPECT_EQ(driver.LinkState(), LS_POLL);
    EXPECT_EQ(timer().interval(), 2000);  // next poll 2000 ms after the answer
    EXPECT_EQ(tick(), Writes{"?"});
}

TEST_F(SupervisionTest, UnansweredPollLosesTheDeviceAndProbingResumes)
{
    driver.setConType(tConnectionType::CON_TCP);
    // These five ticks and one answer bring the link to the first poll, as traced in the test
    // above.
    tick();
    tick();
    driver.ReceiveText("DEV42\r\n");
    tick();
    tick();
    tick();
    EXPECT_EQ(tick(), Writes{"?"});
    log.clear();
    EXPECT_EQ(tick(), Writes{});  // no answer within 2000 ms
    // Connected and DEV survive until the following LS_IDLE tick, which clears them and raises
    // OnDEVchange and then OnConnected. Probing then resumes with "?" on each tick.
    EXPECT_EQ(driver.LinkState(), LS_IDLE);
    EXPECT_EQ(timer().interval(), 1);
    EXPECT_TRUE(driver.Connected());
    EXPECT_EQ(tick(), Writes{});
    EXPECT_EQ(driver.DEV(), 0u);
    EXPECT_FALSE(driver.Connected());
    EXPECT_EQ(log.entries, (Writes{"OnDEVchange", "OnConnected"}));
    EXPECT_EQ(tick(), Writes{"?"});
    EXPECT_EQ(tick(), Writes{"?"});
}

TEST_F(SupervisionTest, UnknownDeviceIsAnnouncedButNeverConnected)
{
    driver.setConType(tConnectionType::CON_TCP);
    tick();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(tick(), Writes{"?"});
        // 7 is not a known code. It is stored and raises OnDEVchange on every answer, even when
        // the value repeats, but the state stays LS_PROBE.
        driver.ReceiveText("DEV7\r\n");
        EXPECT_EQ(driver.DEV(), 7u);
        EXPECT_EQ(driver.LinkState(), LS_PROBE);
    }
    EXPECT_EQ(count("OnDEVchange"), 3);
    EXPECT_FALSE(driver.Connected());
}

TEST_F(SupervisionTest, KnownDeviceCodes)
{
    for (std::uint32_t code = 0; code < 200; ++code) {
        // Known codes are 41 to 50, 66, 70, 88 and 89; every other code below 200 is unknown.
        const bool known = (code >= 41 && code <= 50) || code == 66 || code == 70 || code == 88 || code == 89;
        EXPECT_EQ(isKnownDeviceCode(code), known) << code;
    }
}

TEST_F(SupervisionTest, ForcedConnectionQueriesAndNeverDrops)
{
    driver.setForceConn(true);  // even with CON_NONE
    // Forcing sets LS_FOUND with a 1 ms interval and enables the timer, so the next tick connects.
    EXPECT_EQ(driver.LinkState(), LS_FOUND);
    EXPECT_EQ(timer().interval(), 1);
    EXPECT_TRUE(timer().isEnabled());
    tick();
    EXPECT_TRUE(driver.Connected());
    driver.setConType(tConnectionType::CON_TCP);
    EXPECT_TRUE(driver.Connected());  // forced: ConType leaves the state alone
    // The query-all comes after the connecting tick, then one settle tick, then the poll.
    EXPECT_EQ(tick(), Writes{"1#\r\n"});
    tick();
    EXPECT_EQ(tick(), Writes{"?"});
    EXPECT_EQ(tick(), Writes{});  // unanswered: back to polling, not lost
    EXPECT_EQ(driver.LinkState(), LS_POLL);
    EXPECT_TRUE(driver.Connected());
    EXPECT_EQ(tick(), Writes{"?"});
    driver.ReceiveText("DEV3\r\n");  // any DEV answer counts while forced
    EXPECT_EQ(driver.LinkState(), LS_POLL);

    driver.setForceConn(false);
    // Clearing the force restarts at LS_IDLE; the next tick drops Connected and clears DEV.
    EXPECT_EQ(driver.LinkState(), LS_IDLE);
    tick();
    EXPECT_FALSE(driver.Connected());
    EXPECT_EQ(driver.DEV(), 0u);
}

TEST_F(SupervisionTest, SameConTypeOnlyNotifies)
{
    driver.setConType(tConnectionType::CON_TCP);
    driver.setLinkState(LS_POLL);
    log.clear();
    // Choosing the same type again only raises OnConTypechange: nothing is closed or reopened, and
    // the state is kept.
    driver.setConType(tConnectionType::CON_TCP);
    EXPECT_EQ(log.entries, Writes{"OnConTypechange"});
    EXPECT_EQ(tcp->opens, 1);
    EXPECT_EQ(tcp->closes, 0);
    EXPECT_EQ(driver.LinkState(), LS_POLL);
}

TEST_F(SupervisionTest, ConTypeChangeClosesOldOpensNewAndClearsTheDevice)
{
    auto udp = std::make_unique<RecordingTransport>();
    auto *udpRaw = udp.get();
    driver.setTransport(tConnectionType::CON_UDP, std::move(udp));
    driver.setConType(tConnectionType::CON_TCP);
    driver.setConMode(tConnectionMode::MODE_VAR);
    driver.ReceiveText("DEV41\r\n");
    log.clear();
    // The change closes TCP and opens UDP. Clearing DEV and Connected raises their events before
    // OnConTypechange.
    driver.setConType(tConnectionType::CON_UDP);
    EXPECT_EQ(tcp->closes, 1);
    EXPECT_EQ(udpRaw->opens, 1);
    EXPECT_EQ(driver.DEV(), 0u);
    EXPECT_FALSE(driver.Connected());
    EXPECT_EQ(log.entries, (Writes{"OnDEVchange", "OnConnected", "OnConTypechange"}));
    // CON_NONE disables the timer.
    driver.setConType(tConnectionType::CON_NONE);
    EXPECT_FALSE(timer().isEnabled());
    EXPECT_EQ(udpRaw->closes, 2);  // the old type, then all three
}

TEST_F(SupervisionTest, RawModeStayDropsConnectedAndVarModeRestoresItSilently)
{
    driver.setConType(tConnectionType::CON_TCP);
    tick();
    tick();
    driver.ReceiveText("DEV41\r\n");
    tick();
    tick();
    tick();
    log.clear();
    // Raw mode keeps LS_POLL, but the poll writes nothing.
    driver.setConMode(tConnectionMode::MODE_RAW);
    EXPECT_EQ(driver.LinkState(), LS_POLL);
    EXPECT_EQ(tick(), Writes{});  // the poll sends nothing in raw mode
    driver.ReceiveText(".1\r");    // raw text does not restart the timer
    EXPECT_EQ(timer().interval(), 2000);
    tick();                        // unanswered
    tick();                        // state 0: DEV kept in raw mode
    EXPECT_FALSE(driver.Connected());
    EXPECT_EQ(driver.DEV(), 41u);
    // raw text raises OnRecString (receivedString still holds the last matched line)
    EXPECT_EQ(log.entries, (Writes{"OnRecString:DEV41", "OnConnected"}));
    log.clear();
    // Var mode restores Connected without raising OnConnected, and the next tick polls again.
    driver.setConMode(tConnectionMode::MODE_VAR);
    EXPECT_TRUE(driver.Connected());
    EXPECT_TRUE(log.entries.empty());
    EXPECT_EQ(tick(), Writes{"?"});
}

TEST_F(SupervisionTest, PlugAndPlayRestartsProbing)
{
    driver.setConType(tConnectionType::CON_TCP);
    driver.setLinkState(LS_POLL);
    const int restarts = timer().restarts();
    // Writing false leaves supervision alone. Writing true restarts it at LS_IDLE without
    // restarting the timer.
    driver.setQuenor_s_plug_and_play(false);
    EXPECT_EQ(driver.LinkState(), LS_POLL);
    driver.setQuenor_s_plug_and_play(true);
    EXPECT_EQ(driver.LinkState(), LS_IDLE);
    EXPECT_EQ(timer().restarts(), restarts);
}

TEST_F(SupervisionTest, ReceivedTextRestartsTheTimerOnlyInWatchedStates)
{
    // States 0 to 6 are tried; only LS_IDLE and LS_FOUND ignore arrivals for the timer.
    for (std::uint8_t state = 0; state <= 6; ++state) {
        driver.setLinkState(state);
        const int before = timer().restarts();
        driver.ReceiveText("x");
        const bool restarted = timer().restarts() == before + 1;
        EXPECT_EQ(restarted, state != LS_IDLE && state != LS_FOUND) << int(state);
    }
}
