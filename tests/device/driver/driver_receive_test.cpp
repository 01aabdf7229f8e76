// How received text becomes register values and notifications.
#include "device/driver/driver_fixture.h"

using namespace varnel;
using namespace varnel::test;

// Each line is parsed and its events fired before the next line starts: OnRecString, with that
// line as receivedString, comes first, then the register's event. The lower-case "cn" names
// another register than "CN", so codes are matched with case.
TEST_F(DriverTest, TwoLinesInOneArrivalAreStoredInOrderWithTheirEvents)
{
    log.attach(driver);
    receive("CN3\r\ncn5\r\n");
    EXPECT_EQ(driver.ICHNM(), 3u);
    EXPECT_EQ(driver.ICHNP(), 5u);
    EXPECT_EQ(log.entries, (std::vector<std::string>{"OnRecString:CN3", "OnICHNMchange", "OnRecString:cn5",
                                                     "OnICHNPchange"}));
}

// Text without a line end only waits in the buffer: nothing is stored or fired until CR LF closes
// the line, and then exactly one OnRecString and one register event fire.
TEST_F(DriverTest, LineSplitOverArrivalsIsStoredOnceWhenItEnds)
{
    log.attach(driver);
    receive("CN");
    receive("3");
    EXPECT_TRUE(log.entries.empty());
    receive("\r\n");
    EXPECT_EQ(driver.ICHNM(), 3u);
    EXPECT_EQ(log.entries.size(), 2u);
}

// Unended text longer than 10 characters is cut to its last 10. For example, "CN0000000000" (12
// characters) keeps "0000000000", so the later "5\r\n" ends a line with no code and ICHNM stays 0.
// At 10 characters, "CN00000005" survives whole and stores 5.
TEST_F(DriverTest, RecBufferCutRule)
{
    struct Case {
        std::vector<std::string> arrivals;
        std::string buffer;
        std::uint32_t ichnm;
    };
    const Case cases[] = {
        {{"ABCDEFGHIJK"}, "BCDEFGHIJK", 0},
        {{"ABCDEFGHIJ"}, "ABCDEFGHIJ", 0},
        {{"CN4\r\ncn"}, "cn", 4},
        {{"CN4\r\nABCDEFGHIJKLMN"}, "EFGHIJKLMN", 4},
        {{"CN7\r\r\n"}, "", 0},  // "CN7\r" is not a valid value
        // a 13-character line whose first 12 characters arrive alone loses 2 of them
        {{"CN0000000000", "5\r\n"}, "", 0},
        {{"CN000000000", "5\r\n"}, "", 0},
        {{"CN00000005", "\r\n"}, "", 5},
    };
    for (const Case &c : cases) {
        // Each case uses a fresh driver, so text left in the buffer by one case cannot join the
        // next case's arrivals.
        TVRK_610_d d;
        for (const auto &a : c.arrivals)
            d.ReceiveText(a);
        EXPECT_EQ(d.RecBuffer(), c.buffer) << c.arrivals.front();
        EXPECT_EQ(d.ICHNM(), c.ichnm) << c.arrivals.front();
    }
}

// With VarRanges, 0 is below ICHNM's range. The value is dropped, yet the line still counts as
// received: receivedString, LastVarIndex and OnRecString are all set.
TEST_F(DriverTest, OutOfRangeValueFiresOnRecStringButNoRegisterEvent)
{
    driver.SetRanges(&VarRanges, false);
    log.attach(driver);
    receive("CN0\r\n");
    EXPECT_EQ(driver.ICHNM(), 0u);
    EXPECT_EQ(driver.receivedString(), "CN0");
    EXPECT_EQ(log.entries, std::vector<std::string>{"OnRecString:CN0"});
    EXPECT_EQ(driver.LastVarIndex(), idx(Reg::ICHNM));

    // Going back to the initial ranges makes the same line valid, so the register event fires
    // again.
    driver.SetRanges(nullptr, true);  // the initial ranges accept it
    receive("CN0\r\n");
    EXPECT_EQ(log.entries.back(), "OnICHNMchange");
}

TEST_F(DriverTest, UnmatchedLinesAreDroppedSilently)
{
    log.attach(driver);
    // A trailing character, an unknown code, an empty line, a sign and a number too long for the
    // value each make the line unmatched.
    receive("CN3x\r\nQQ\r\n\r\nCN-1\r\nCN99999999999999999999999\r\n");
    EXPECT_TRUE(log.entries.empty());
    EXPECT_EQ(driver.receivedString(), "");
}

TEST_F(DriverTest, BooleanKeepsItsLowByte)
{
    // 257 is 0x101 and 513 is 0x201, so keeping the low byte leaves 1 in both cases.
    receive("PE257\r\n");  // PCHAN 0: all channels
    for (int c = 1; c <= 8; ++c)
        EXPECT_EQ(driver.ReadChannelVar(Reg::PENA, c), 1u);
    receive("OB513\r\n");
    EXPECT_EQ(driver.OBLACKM(), 1u);
}

TEST_F(DriverTest, ARegisterIsReportedOnlyOnceAValueInItsRangeIsStored)
{
    // The windows send a refused entry's current value back only once the
    // device has given one: before that the copy's 0 is nobody's value.
    driver.SetRanges(&VarRanges, false);
    EXPECT_FALSE(driver.Reported(Reg::EFFDUR));
    // A dropped value leaves the register unreported, and the copy's 0 stays.
    receive("ED0\r\n");  // below the register's 5: dropped
    EXPECT_FALSE(driver.Reported(Reg::EFFDUR));
    receive("ED40\r\n");
    EXPECT_TRUE(driver.Reported(Reg::EFFDUR));
    EXPECT_FALSE(driver.Reported(Reg::LFRAMEDUR));

    receive("PC3\r\nAL20\r\n");
    EXPECT_TRUE(driver.ReportedChannel(Reg::ALEV, 3));
    EXPECT_FALSE(driver.ReportedChannel(Reg::ALEV, 4));
    EXPECT_TRUE(driver.Reported(Reg::ALEV));  // for some channel
    // PCHAN 0 marks all inputs 1 to 8 as reported; channels 0 and 9 never are.
    receive("PC0\r\nAL30\r\n");       // all inputs
    for (int c = 1; c <= 8; ++c)
        EXPECT_TRUE(driver.ReportedChannel(Reg::ALEV, c)) << c;
    EXPECT_FALSE(driver.ReportedChannel(Reg::ALEV, 0));
    EXPECT_FALSE(driver.ReportedChannel(Reg::ALEV, 9));
}

TEST_F(DriverTest, ChannelIndexedRegistersFollowPCHAN)
{
    log.attach(driver);
    // PCHAN starts at 0, so a channel register written now fills all eight elements.
    receive("PE1\r\n");  // PCHAN 0: all eight
    for (int c = 1; c <= 8; ++c)
        EXPECT_EQ(driver.ReadChannelVar(Reg::PENA, c), 1u);
    receive("PC3\r\nPE0\r\n");
    EXPECT_EQ(driver.ReadChannelVar(Reg::PENA, 3), 0u);
    EXPECT_EQ(driver.ReadChannelVar(Reg::PENA, 2), 1u);
    EXPECT_EQ(driver.PENA(), 0u);  // reads the element of PCHAN
    // PCHAN 9 selects no element: writing PENA still fires its event, and PENA() then falls back
    // to element 1.
    receive("PC9\r\n");
    log.clear();
    receive("PE0\r\n");
    EXPECT_EQ(log.entries.back(), "OnPENAchange");  // fires although nothing is stored
    for (int c : {1, 2, 4, 5, 6, 7, 8})
        EXPECT_EQ(driver.ReadChannelVar(Reg::PENA, c), 1u);
    EXPECT_EQ(driver.PENA(), 1u);  // PCHAN outside 1..8 reads element 1
    // Channel 0 reads the same element as channel 1.
    EXPECT_EQ(driver.ReadChannelVar(Reg::LHPOS1M, 0), driver.ReadChannelVar(Reg::LHPOS1M, 1));
}

TEST_F(DriverTest, AddressOctetsFollowPADIPAndRaiseAllThreeEvents)
{
    log.attach(driver);
    // PADIP 1 sends octet writes to LOCAL_IP only ("nw" is the first octet). Each octet write
    // still raises all three address events.
    receive("na1\r\nnw10\r\n");
    EXPECT_EQ(driver.LOCAL_IP(), "10.0.0.0");
    EXPECT_EQ(driver.REMOTE_IP(), "0.0.0.0");
    EXPECT_EQ(driver.GATEWAY_IP(), "0.0.0.0");
    EXPECT_EQ(log.entries, (std::vector<std::string>{"OnRecString:na1", "OnPADIPchange", "OnRecString:nw10",
                                                     "OnLOCAL_IPchange", "OnREMOTE_IPchange", "OnGATEWAY_IPchange"}));
    // PADIP 0 writes the fourth octet ("nz") of all three addresses. PADIP 2 then writes the
    // second octet ("nx") of REMOTE_IP only.
    receive("na0\r\nnz9\r\nna2\r\nnx168\r\n");
    EXPECT_EQ(driver.LOCAL_IP(), "10.0.0.9");
    EXPECT_EQ(driver.REMOTE_IP(), "0.168.0.9");
    EXPECT_EQ(driver.GATEWAY_IP(), "0.0.0.9");
}

TEST_F(DriverTest, PortRegisterFollowsPADIP)
{
    log.attach(driver);
    // PADIP 3 sends the port write to neither port, yet both port events fire.
    receive("na3\r\n");
    log.clear();
    receive("np5000\r\n");
    EXPECT_EQ(driver.LOCAL_PORT(), 0);
    EXPECT_EQ(driver.REMOTE_PORT(), 0);
    EXPECT_EQ(log.entries, (std::vector<std::string>{"OnRecString:np5000", "OnLOCAL_PORTchange", "OnREMOTE_PORTchange"}));
    // Under PADIP 1 only the local port is written, so the remote port keeps the 10500 written
    // under PADIP 0.
    receive("na0\r\nnp10500\r\nna1\r\nnp10000\r\n");
    EXPECT_EQ(driver.LOCAL_PORT(), 10000);
    EXPECT_EQ(driver.REMOTE_PORT(), 10500);
}

TEST_F(DriverTest, NetmaskIsReceivedAsHostBits)
{
    struct Case {
        const char *line;
        const char *mask;
    };
    for (const Case &c : {Case{"nk16\r\n", "255.255.0.0"}, Case{"nk8\r\n", "255.255.255.0"}, Case{"nk0\r\n", "255.255.255.255"},
                          Case{"nk24\r\n", "255.0.0.0"}, Case{"nk31\r\n", "128.0.0.0"}, Case{"nk32\r\n", "0.0.0.0"},
                          Case{"nk4000000000\r\n", "0.0.0.0"}}) {
        receive(c.line);
        EXPECT_EQ(driver.NETMASK(), c.mask) << c.line;
    }
}

TEST_F(DriverTest, DevStoreRaisesRS232busyAfterAnotherDev)
{
    log.attach(driver);
    // The first DEV after another line raises OnDEVchange. A second DEV in a row raises
    // ONRS232busy instead. A DEV line with no digits stores 0.
    receive("CN3\r\nDEV41\r\n");
    EXPECT_EQ(log.entries.back(), "OnDEVchange");
    receive("DEV41\r\n");
    EXPECT_EQ(log.entries.back(), "ONRS232busy");
    receive("CN3\r\nDEV\r\n");
    EXPECT_EQ(driver.DEV(), 0u);
    EXPECT_EQ(log.entries.back(), "OnDEVchange");
    // A busy flag set from outside makes even the first DEV raise ONRS232busy.
    driver.setRS232busy(true);
    receive("DEV5\r\n");
    EXPECT_EQ(log.entries.back(), "ONRS232busy");
}

TEST_F(DriverTest, RawModeHandsTextOverUnparsed)
{
    int rawEvents = 0;
    std::string taken;
    driver.setHandler(Event::OnRecString, [&](TVRK_610_d &d, int) {
        ++rawEvents;
        taken += d.TakeRawString();
    });
    // In raw mode one arrival fires a single OnRecString with the text unparsed, line ends
    // included, and no register is touched.
    driver.setConMode(tConnectionMode::MODE_RAW);
    receive("CN3\r\n.1\r");
    EXPECT_EQ(rawEvents, 1);
    EXPECT_EQ(taken, "CN3\r\n.1\r");
    EXPECT_EQ(driver.ICHNM(), 0u);
    driver.setConMode(tConnectionMode::MODE_VAR);
    EXPECT_EQ(driver.TakeRawString(), "");  // only in raw mode
    receive("CN3\r\n");
    EXPECT_EQ(driver.ICHNM(), 3u);
}

TEST_F(DriverTest, HandlersCanBeReassignedFromInsideAHandler)
{
    int first = 0, second = 0;
    driver.setHandler(Reg::ICHNM, [&](TVRK_610_d &d, int) {
        ++first;
        // The handler swapped in here is the one the second line of the same arrival reaches.
        d.setHandler(Reg::ICHNM, [&](TVRK_610_d &, int) { ++second; });
    });
    receive("CN1\r\nCN2\r\n");
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    // With an empty handler the event is skipped, but the value is still stored.
    driver.setHandler(Reg::ICHNM, {});
    receive("CN4\r\n");  // a missing handler is skipped
    EXPECT_EQ(driver.ICHNM(), 4u);
}

TEST_F(DriverTest, HandlersReceiveTheTag)
{
    int seen = -1;
    // Every handler gets the driver's tag as its int argument.
    driver.setTag(7);
    driver.setHandler(Reg::ICHM, [&](TVRK_610_d &, int tag) { seen = tag; });
    receive("CC2\r\n");
    EXPECT_EQ(seen, 7);
}
