// What the console keeps of the traffic: the grid holds the last 10 000 shown
// rows, the sent commands are bounded too, "Save" writes the received column and
// the export merges both directions in the order they happened, escaped.
#include "console/console_traffic.h"

#include <gtest/gtest.h>

using namespace varnel::console;

namespace {

ReceivedRow rowOf(const std::string &line, std::int64_t ms)
{
    return *analyseLine(line, ms);
}

TEST(ConsoleTraffic, GridKeepsTheLastRows)
{
    TConsoleTraffic t;
    for (std::size_t i = 0; i < TConsoleTraffic::kMaxRows; ++i)
        EXPECT_FALSE(t.addReceived(rowOf("TB" + std::to_string(i), 0)));
    EXPECT_EQ(t.rowCount(), 10000u);
    EXPECT_TRUE(t.addReceived(rowOf("TB10000", 0)));
    EXPECT_TRUE(t.addReceived(rowOf("TB10001", 0)));
    EXPECT_EQ(t.rowCount(), 10000u);
    EXPECT_EQ(t.row(0).line, "TB2");
    EXPECT_EQ(t.row(9999).line, "TB10001");
    for (std::size_t i = 0; i < TConsoleTraffic::kMaxSent + 5; ++i)
        t.addSent(0, "x", TConsoleTraffic::Sender::Console);
    EXPECT_EQ(t.sentCount(), TConsoleTraffic::kMaxSent);
    t.clear();
    EXPECT_EQ(t.rowCount(), 0u);
    EXPECT_EQ(t.sentCount(), 0u);
}

TEST(ConsoleTraffic, SaveAndExport)
{
    TConsoleTraffic t;
    t.addSent(1000, "3cn", TConsoleTraffic::Sender::Console);
    t.addReceived(rowOf("cn3", 1020));
    t.addSent(1100, "5HP\r", TConsoleTraffic::Sender::Console);
    t.addSent(1150, "1TK", TConsoleTraffic::Sender::Application);
    t.addReceived(rowOf("HP5", 1160));
    EXPECT_EQ(t.receivedColumn(), (std::vector<std::string>{"cn3", "HP5"}));
    EXPECT_EQ(t.exportLines(), (std::vector<std::string>{
                                   "1000\t>\t3cn",
                                   "1020\t<\tcn3\tcn\t3\t011\t3",
                                   "1100\t>\t5HP\\r",
                                   "1150\t>>\t1TK",
                                   "1160\t<\tHP5\tHP\t5\t101\t5",
                               }));
}

}  // namespace
