// How property writes become commands, and when they are not sent.
#include "device/driver/driver_fixture.h"

using namespace varnel;
using namespace varnel::test;

// The expected list follows call order, and each command is the value followed by the register's
// command code, for example setICHNM(3) gives "3CN". The XCR command also carries a trailing "\r".
// WriteVar with 4294967295 checks that the unsigned 32-bit maximum goes out as its full decimal
// digits.
TEST_F(DriverTest, WritesSendValueAndCommandCodeAndLeaveTheCopyAlone)
{
    log.attach(driver);
    driver.setICHNM(3);
    driver.setPENA(1);
    driver.setADDRDBG(7);
    driver.setSTBDBG(5);
    driver.setXCR(2);
    driver.WriteVar(Reg::TBARPO, 4294967295u);
    EXPECT_EQ(sent(), (std::vector<std::string>{"3CN", "1PE", "7@", "5+", "2X\r", "4294967295TP"}));
    // sentString holds only the last command sent, not all six.
    EXPECT_EQ(driver.sentString(), "4294967295TP");
    // ICHNM still reads 0 after setICHNM(3): the write sends the command but leaves the driver's
    // stored copy as it was.
    EXPECT_EQ(driver.ICHNM(), 0u);
    // Each of the six sends raises OnSentString once, so the count matches the number of commands.
    EXPECT_EQ(std::count(log.entries.begin(), log.entries.end(), "OnSentString"), 6);
}

TEST_F(DriverTest, ReadOnlyRegistersAreNotWrittenByWriteVar)
{
    // WriteVar treats ICHM and DEV as read-only, so neither call reaches the transport.
    driver.WriteVar(Reg::ICHM, 3);
    driver.WriteVar(Reg::DEV, 41);
    EXPECT_TRUE(sent().empty());
}

TEST_F(DriverTest, SendVarNeedsConnectedAndVarModeSendCodeOnlyVarMode)
{
    driver.setConType(tConnectionType::CON_NONE);
    // Once Connected is false, the value write below sends nothing, while SendCode still goes out
    // in var mode.
    driver.setConType(tConnectionType::CON_TCP);  // clears Connected
    ASSERT_FALSE(driver.Connected());
    driver.setICHNM(3);
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(driver.sentString(), "");
    // SendCode sends the register's code with no value, so the DEV index yields "?" alone.
    driver.SendCode(idx(Reg::DEV));
    EXPECT_EQ(sent(), std::vector<std::string>{"?"});
    EXPECT_EQ(driver.sentString(), "?");

    tcp->clear();
    // In raw mode, value writes and SendCode are dropped, while SendRaw and SendString pass their
    // text through unchanged.
    driver.setConMode(tConnectionMode::MODE_RAW);
    driver.setICHNM(3);
    driver.SendCode(idx(Reg::DEV));
    EXPECT_TRUE(sent().empty());
    driver.SendRaw(":00000001FF\r");
    driver.SendString("direct");
    EXPECT_EQ(sent(), (std::vector<std::string>{":00000001FF\r", "direct"}));
    // Back in var mode SendRaw is dropped, so the count stays at the two raw-mode sends.
    driver.setConMode(tConnectionMode::MODE_VAR);
    driver.SendRaw("not in var mode");
    EXPECT_EQ(sent().size(), 2u);
}

TEST_F(DriverTest, NothingIsWrittenWithoutALinkType)
{
    // A second recording transport for CON_AMX lets the test check that this type writes nothing
    // either.
    auto amx = std::make_unique<RecordingTransport>();
    auto *amxRaw = amx.get();
    driver.setTransport(tConnectionType::CON_AMX, std::move(amx));
    // Both CON_NONE and CON_AMX are tried with ForceConn set, so forcing the connection does not
    // enable writes on these types.
    for (auto type : {tConnectionType::CON_NONE, tConnectionType::CON_AMX}) {
        driver.setConType(type);
        driver.setForceConn(true);
        driver.setICHNM(2);
        driver.SendString("x");
        driver.setForceConn(false);
    }
    EXPECT_TRUE(sent().empty());
    EXPECT_TRUE(amxRaw->writes().empty());
}

TEST_F(DriverTest, AddressPortAndMaskWrites)
{
    struct Case {
        std::function<void(TVRK_610_d &)> write;
        std::vector<std::string> commands;
    };
    const Case cases[] = {
        {[](TVRK_610_d &d) { d.setLOCAL_IP("192.168.0.10"); }, {"1na", "192nw", "168nx", "0ny", "10nz"}},
        {[](TVRK_610_d &d) { d.setREMOTE_IP("10.1.2.3"); }, {"2na", "10nw", "1nx", "2ny", "3nz"}},
        {[](TVRK_610_d &d) { d.setGATEWAY_IP(" 10.$10.0x1.+3"); }, {"3na", "10nw", "16nx", "1ny", "3nz"}},
        {[](TVRK_610_d &d) { d.setLOCAL_IP("1.2.3"); }, {}},
        {[](TVRK_610_d &d) { d.setLOCAL_IP("1.2.3.4.5"); }, {}},
        {[](TVRK_610_d &d) { d.setLOCAL_IP("1.2.3.256"); }, {}},
        {[](TVRK_610_d &d) { d.setLOCAL_IP("1.2.-3.4"); }, {}},
        {[](TVRK_610_d &d) { d.setLOCAL_IP("a.b.c.d"); }, {}},
        {[](TVRK_610_d &d) { d.setLOCAL_PORT(10500); }, {"1na", "10500np"}},
        {[](TVRK_610_d &d) { d.setREMOTE_PORT(10000); }, {"2na", "10000np"}},
        {[](TVRK_610_d &d) { d.setNETMASK("255.255.0.0"); }, {"16nk"}},
        {[](TVRK_610_d &d) { d.setNETMASK("255.255.255.0"); }, {"8nk"}},
        {[](TVRK_610_d &d) { d.setNETMASK("255.255.255.255"); }, {"0nk"}},
        {[](TVRK_610_d &d) { d.setNETMASK("0.0.0.0"); }, {"32nk"}},
        {[](TVRK_610_d &d) { d.setNETMASK("255.255.0"); }, {}},
        {[](TVRK_610_d &d) { d.setIP3(7); }, {"7nx"}},
    };
    for (const Case &c : cases) {
        // Clearing before each case leaves sent() with that case's commands alone.
        tcp->clear();
        c.write(driver);
        // The first expected command labels a failing case; rows that expect nothing print an
        // empty label.
        EXPECT_EQ(sent(), c.commands) << (c.commands.empty() ? "" : c.commands.front());
    }
}
