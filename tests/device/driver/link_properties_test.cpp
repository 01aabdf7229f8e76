// The link property writes (Port, BaudRate, IpLocalPort, IpRemotePort,
// IpRemoteAddress), what the transports report to the driver, and the reopening
// of a failed link at the next supervision tick. Transports are fakes that log
// every call; time is the ManualTimer's.
#include "device/driver/vrk_610_d.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace varnel;

namespace {

using Log = std::vector<std::string>;

/// Logs "<name>.<call>" into a log shared by all fakes, so the order across
/// transports and events shows.
class FakeLink : public LinkTransport {
public:
    FakeLink(std::string name, Log &log) : m_name(std::move(name)), m_log(log) {}
    void write(std::string_view text) override { m_log.push_back(m_name + ".write " + std::string(text)); }
    void open() override
    {
        m_log.push_back(m_name + ".open");
        open_ = true;
    }
    // Closing reports linkRestarted to the host when one is attached, so a close the test calls
    // directly still reaches the driver.
    void close() override
    {
        m_log.push_back(m_name + ".close");
        open_ = false;
        if (host())
            host()->linkRestarted(*this);
    }
    bool isOpen() const override { return open_; }
    // Returning acceptNames lets a test make the transport refuse a name and exercise the driver's
    // fallback.
    bool setPortName(std::string_view name) override
    {
        m_log.push_back(m_name + ".port " + std::string(name));
        return acceptNames;
    }
    void setBaudRate(std::uint32_t rate) override { m_log.push_back(m_name + ".baud " + std::to_string(rate)); }
    void setLocalPort(int port) override { m_log.push_back(m_name + ".local " + std::to_string(port)); }
    void setRemote(std::string_view address, int port) override
    {
        m_log.push_back(m_name + ".remote " + std::string(address) + ":" + std::to_string(port));
    }
    // What a real transport does from its event handlers.
    void arrive(std::string_view text) { host()->linkReceived(*this, text); }
    // Asks the host for a later reopen. The tests below show the driver acting on this only at its
    // next TimerTick, and only while this link is still chosen.
    void fail() { host()->linkReopenLater(*this); }

    // Public so tests can set the open state without logging an open or close call.
    bool open_ = false;
    bool acceptNames = true;

private:
    std::string m_name;
    // A reference into the fixture's log, which is declared before the driver and so is destroyed
    // after it and the transports it owns.
    Log &m_log;
};

class LinkPropertiesTest : public ::testing::Test {
protected:
    LinkPropertiesTest()
    {
        // Installing hands the transport to the driver, which passes it the current port name and
        // endpoint; StartValues checks those entries.
        serial = install(tConnectionType::CON_RS232, "serial");
        udp = install(tConnectionType::CON_UDP, "udp");
        tcp = install(tConnectionType::CON_TCP, "tcp");
        // The handlers are set after the three installs, so from here on only transport calls and
        // these three change events are logged. Each event records its name, which shows where it
        // falls among the transport calls.
        for (Event e : {Event::OnIpLocalPortchange, Event::OnIpRemotePortchange, Event::OnIpRemoteAddresschange})
            driver.setHandler(e, [this, e](TVRK_610_d &, int) { log.push_back(std::string(eventName(eventOf(e)))); });
    }
    FakeLink *install(tConnectionType type, const char *name)
    {
        auto t = std::make_unique<FakeLink>(name, log);
        // The pointer stays valid while the driver owns the transport, which is for the life of
        // the fixture.
        FakeLink *raw = t.get();
        driver.setTransport(type, std::move(t));
        return raw;
    }
    /// Selects a link type and forgets what that logged; the supervision left in `state`.
    void select(tConnectionType type, std::uint8_t state = LS_POLL)
    {
        // Choosing a type opens that transport. Setting the state afterwards and clearing the log
        // leaves each test with only its own calls.
        driver.setConType(type);
        driver.setLinkState(state);
        log.clear();
    }

    Log log;
    TVRK_610_d driver;
    FakeLink *serial = nullptr;
    FakeLink *udp = nullptr;
    FakeLink *tcp = nullptr;
};

}  // namespace

TEST_F(LinkPropertiesTest, StartValuesReachEveryTransportWhenInstalled)
{
    EXPECT_EQ(driver.Port(), "");
    EXPECT_EQ(driver.IpLocalPort(), 10000);
    EXPECT_EQ(driver.IpRemotePort(), 10500);
    EXPECT_EQ(driver.IpRemoteAddress(), "192.168.0.10");
    EXPECT_FALSE(driver.TcpOpening());
    // The constructor's log: each transport got the driver's endpoint.
    Log expected;
    // Each transport, in install order, gets three entries: an empty port name, the local port and
    // the remote address:port, nine in all.
    for (const char *name : {"serial", "udp", "tcp"})
        expected.insert(expected.end(), {std::string(name) + ".port ", std::string(name) + ".local 10000",
                                         std::string(name) + ".remote 192.168.0.10:10500"});
    // (the handlers were installed after the transports, so nothing else is logged)
    EXPECT_EQ(log, expected);
}

TEST_F(LinkPropertiesTest, PortClosesAnOpenPortAndOpensTheNewOneOnlyWhileSerialIsChosen)
{
    select(tConnectionType::CON_RS232);
    serial->open_ = true;
    // With serial chosen and open, the write closes, renames and reopens the port, and supervision
    // restarts from LS_IDLE.
    driver.setPort("ttyUSB1");
    EXPECT_EQ(log, (Log{"serial.close", "serial.port ttyUSB1", "serial.open"}));
    EXPECT_EQ(driver.LinkState(), LS_IDLE);
    EXPECT_EQ(driver.Port(), "ttyUSB1");

    select(tConnectionType::CON_TCP);
    driver.setPort("/dev/pts/3");  // recorded for later, nothing opened
    // Only the name is passed on: there is no close or open, and supervision stays in LS_POLL.
    EXPECT_EQ(log, (Log{"serial.port /dev/pts/3"}));
    EXPECT_EQ(driver.LinkState(), LS_POLL);
    EXPECT_EQ(driver.Port(), "/dev/pts/3");
}

TEST_F(LinkPropertiesTest, APortNameTheTransportRefusesClearsBothNames)
{
    select(tConnectionType::CON_TCP);
    serial->acceptNames = false;
    // The refused name is not kept. The driver stores an empty name and passes it back to the
    // transport, so both sides end up with no name.
    driver.setPort("bad");
    EXPECT_EQ(driver.Port(), "");
    EXPECT_EQ(log, (Log{"serial.port bad", "serial.port "}));
}

TEST_F(LinkPropertiesTest, BaudRateOnAnOpenPortChangesItInPlaceAndRestartsSupervision)
{
    select(tConnectionType::CON_RS232);
    serial->open_ = true;
    // Even though the port stays open, supervision still restarts from LS_IDLE.
    driver.setBaudRate(115200);
    EXPECT_EQ(log, (Log{"serial.baud 115200"}));  // no close: nothing queued or arriving is lost
    EXPECT_EQ(driver.LinkState(), LS_IDLE);

    // A closed port on the serial link is opened at the new rate.
    serial->open_ = false;
    select(tConnectionType::CON_RS232);
    // With serial chosen and the port closed, the rate is set first and then the port is opened.
    driver.setBaudRate(9600);
    EXPECT_EQ(log, (Log{"serial.baud 9600", "serial.open"}));
}

TEST_F(LinkPropertiesTest, BaudRateWhileUdpIsChosenOnlyRecordsTheRate)
{
    select(tConnectionType::CON_UDP);
    // The serial transport still records the rate, but nothing is opened and LS_POLL is kept.
    driver.setBaudRate(115200);
    EXPECT_EQ(log, (Log{"serial.baud 115200"}));
    EXPECT_EQ(driver.LinkState(), LS_POLL);
}

// One row gives the link chosen, whether UDP counts as open before the write, the write itself,
// the log expected and the supervision state after.
struct EndpointCase {
    const char *name;
    tConnectionType type;
    bool udpOpen;
    void (*write)(TVRK_610_d &);
    Log expected;
    std::uint8_t linkState;
};

class EndpointWrites : public LinkPropertiesTest, public ::testing::WithParamInterface<EndpointCase> {};

TEST_P(EndpointWrites, CloseReconfigureReopenOnlyWhatTheWriteConcerns)
{
    const EndpointCase &c = GetParam();
    select(c.type);
    udp->open_ = c.udpOpen;
    // TCP counts as open only when it is chosen, so in the UDP rows only udpOpen varies.
    tcp->open_ = c.type == tConnectionType::CON_TCP;
    c.write(driver);
    EXPECT_EQ(log, c.expected);
    EXPECT_EQ(driver.LinkState(), c.linkState);
}

// Writing a value already held only raises the change event. A new remote port or address reaches
// both UDP and TCP, but only the chosen one is closed first and reopened last, which sets LS_IDLE;
// with serial chosen, neither is reopened. The local port concerns UDP alone: rewriting 10000 on
// an unbound UDP still reopens it, and with TCP chosen the new port is only recorded. In every row
// the change event is logged last. The last lambda turns each row's name into its test name.
INSTANTIATE_TEST_SUITE_P(
    Cases, EndpointWrites,
    ::testing::Values(
        EndpointCase{"sameRemotePortTcp", tConnectionType::CON_TCP, false,
                     [](TVRK_610_d &d) { d.setIpRemotePort(10500); }, {"OnIpRemotePortchange"}, LS_POLL},
        EndpointCase{"newRemotePortTcp", tConnectionType::CON_TCP, false,
                     [](TVRK_610_d &d) { d.setIpRemotePort(10600); },
                     {"tcp.close", "udp.remote 192.168.0.10:10600", "tcp.remote 192.168.0.10:10600", "tcp.open",
                      "OnIpRemotePortchange"},
                     LS_IDLE},
        EndpointCase{"newRemotePortUdp", tConnectionType::CON_UDP, true,
                     [](TVRK_610_d &d) { d.setIpRemotePort(10501); },
                     {"udp.close", "udp.remote 192.168.0.10:10501", "tcp.remote 192.168.0.10:10501", "udp.open",
                      "OnIpRemotePortchange"},
                     LS_IDLE},
        EndpointCase{"newRemotePortSerial", tConnectionType::CON_RS232, false,
                     [](TVRK_610_d &d) { d.setIpRemotePort(7000); },
                     {"udp.remote 192.168.0.10:7000", "tcp.remote 192.168.0.10:7000", "OnIpRemotePortchange"},
                     LS_POLL},
        EndpointCase{"sameAddressUdp", tConnectionType::CON_UDP, true,
                     [](TVRK_610_d &d) { d.setIpRemoteAddress("192.168.0.10"); }, {"OnIpRemoteAddresschange"},
                     LS_POLL},
        EndpointCase{"newAddressTcp", tConnectionType::CON_TCP, false,
                     [](TVRK_610_d &d) { d.setIpRemoteAddress("127.0.0.1"); },
                     {"tcp.close", "udp.remote 127.0.0.1:10500", "tcp.remote 127.0.0.1:10500", "tcp.open",
                      "OnIpRemoteAddresschange"},
                     LS_IDLE},
        EndpointCase{"sameLocalPortBoundUdp", tConnectionType::CON_UDP, true,
                     [](TVRK_610_d &d) { d.setIpLocalPort(10000); }, {"OnIpLocalPortchange"}, LS_POLL},
        EndpointCase{"sameLocalPortUnboundUdp", tConnectionType::CON_UDP, false,
                     [](TVRK_610_d &d) { d.setIpLocalPort(10000); },
                     {"udp.close", "udp.local 10000", "udp.open", "OnIpLocalPortchange"}, LS_IDLE},
        EndpointCase{"newLocalPortUdp", tConnectionType::CON_UDP, true,
                     [](TVRK_610_d &d) { d.setIpLocalPort(10001); },
                     {"udp.close", "udp.local 10001", "udp.open", "OnIpLocalPortchange"}, LS_IDLE},
        EndpointCase{"newLocalPortTcp", tConnectionType::CON_TCP, false,
                     [](TVRK_610_d &d) { d.setIpLocalPort(10001); }, {"udp.local 10001", "OnIpLocalPortchange"},
                     LS_POLL}),
    [](const ::testing::TestParamInfo<EndpointCase> &info) { return std::string(info.param.name); });

TEST_F(LinkPropertiesTest, EndpointWritesAreKept)
{
    // Port 0 is stored as given, like the other two writes.
    driver.setIpLocalPort(0);
    driver.setIpRemotePort(10501);
    driver.setIpRemoteAddress("127.0.0.1");
    EXPECT_EQ(driver.IpLocalPort(), 0);
    EXPECT_EQ(driver.IpRemotePort(), 10501);
    EXPECT_EQ(driver.IpRemoteAddress(), "127.0.0.1");
}

TEST_F(LinkPropertiesTest, ArrivalsCountOnlyFromTheChosenTransport)
{
    select(tConnectionType::CON_TCP);
    udp->arrive("DEV41\r\n");  // late datagram of a link no longer chosen
    serial->arrive("DEV42\r\n");
    // DEV stays 0 because text from a transport that is not chosen is ignored.
    EXPECT_EQ(driver.DEV(), 0u);
    tcp->arrive("DEV43\r\n");
    EXPECT_EQ(driver.DEV(), 43u);
}

TEST_F(LinkPropertiesTest, AFailedLinkReopensAtTheNextTickNotBefore)
{
    // The close reports linkRestarted, which puts supervision back to LS_IDLE. The fail request
    // itself logs nothing until a tick.
    select(tConnectionType::CON_TCP, LS_PROBE);
    tcp->close();  // what a refused connection does ...
    tcp->fail();   // ... and asks to be reopened
    EXPECT_EQ(log, (Log{"tcp.close"}));
    EXPECT_EQ(driver.LinkState(), LS_IDLE);

    log.clear();
    // The tick first reopens TCP and then runs its LS_IDLE step, which moves to LS_PROBE.
    driver.TimerTick();
    EXPECT_EQ(log, (Log{"tcp.open"}));
    EXPECT_EQ(driver.LinkState(), LS_PROBE);  // the tick went on as usual

    log.clear();
    // This tick only sends the probe; the single reopen request has been used.
    driver.TimerTick();  // one failure, one reopen
    EXPECT_EQ(log, (Log{"tcp.write ?"}));
}

TEST_F(LinkPropertiesTest, AFailedLinkThatIsNoLongerChosenStaysClosed)
{
    select(tConnectionType::CON_TCP);
    tcp->fail();
    // Choosing another type drops the pending reopen request for TCP.
    select(tConnectionType::CON_UDP);
    driver.TimerTick();
    EXPECT_EQ(std::count(log.begin(), log.end(), "tcp.open"), 0);

    // Nor does an old request reopen it once it is chosen again and closed by hand.
    select(tConnectionType::CON_TCP);
    // Marks TCP closed without logging a close, to check that no reopen request was kept from
    // before.
    tcp->open_ = false;
    driver.TimerTick();
    EXPECT_EQ(std::count(log.begin(), log.end(), "tcp.open"), 0);
}

TEST_F(LinkPropertiesTest, FailuresReachTheLinkErrorHandler)
{
    std::vector<std::string> shown;
    driver.setLinkErrorHandler([&](TVRK_610_d &, const std::string &text) { shown.push_back(text); });
    // Reached through host() as a transport would do it; the text goes to the handler and is also
    // kept as LinkError.
    udp->host()->linkFailed(*udp, "Network unreachable");
    EXPECT_EQ(shown, (std::vector<std::string>{"Network unreachable"}));
    EXPECT_EQ(driver.LinkError(), "Network unreachable");
}
