// The command line turns the remote server on for one run; listening beyond
// this computer without a token, and anything the program does not know, is
// refused (the program then exits with status 2).

#include "remote/server/remote_launch.h"

#include <gtest/gtest.h>

namespace varnel::remote {
namespace {

// Puts a program name in front, so each case lists only options while the list keeps the
// application's layout, whose first entry is the program.
LaunchArguments read(QStringList arguments)
{
    arguments.prepend(QStringLiteral("varnelserie"));
    return readLaunchArguments(arguments);
}

TEST(RemoteLaunch, TurnsTheServerOnForThisRun)
{
    struct Case {
        QStringList arguments;
        QString address;
        int port;
        QString token;
    };
    const Case cases[] = {
        {{"--remote-port", "9000"}, "127.0.0.1", 9000, ""},
        {{"--remote-port=0"}, "127.0.0.1", 0, ""},
        {{"--remote-listen", "::1", "--remote-port", "9000"}, "::1", 9000, ""},
        {{"--remote-token", "abc"}, "127.0.0.1", app::kDefaultRemotePort, "abc"},
        {{"--remote-listen", "0.0.0.0", "--remote-token", "abc"}, "0.0.0.0", app::kDefaultRemotePort, "abc"},
        {{"--remote-listen", "192.168.1.20", "--remote-port", "81", "--remote-token", "t0k"}, "192.168.1.20", 81, "t0k"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const LaunchArguments launch = read(c.arguments);
        EXPECT_EQ(launch.error, QString());
        ASSERT_TRUE(launch.remote);
        EXPECT_TRUE(launch.remote->enabled);
        EXPECT_EQ(launch.remote->listenAddress, c.address);
        EXPECT_EQ(launch.remote->network, c.address != "127.0.0.1" && c.address != "::1");
        EXPECT_EQ(launch.remote->port, c.port);
        EXPECT_EQ(launch.remote->token, c.token);
    }
    // With no option there is no remote setting and no error.
    EXPECT_FALSE(read({}).remote);
    EXPECT_EQ(read({}).error, QString());
}

TEST(RemoteLaunch, RefusesWhatItCannotServeSafely)
{
    struct Case {
        QStringList arguments;
        const char *said;  ///< a piece of the error
    };
    // Refused: a non-loopback address without a token, ports outside 0–65535 or with trailing
    // characters, a missing value, host names where an IP is needed, empty tokens or tokens with a
    // space, misspelled options and stray arguments.
    const Case cases[] = {
        {{"--remote-listen", "0.0.0.0"}, "only with an access token"},
        {{"--remote-listen", "192.168.1.20", "--remote-port", "9000"}, "only with an access token"},
        {{"--remote-port", "65536"}, "is not a port"},
        {{"--remote-port", "-1"}, "is not a port"},
        {{"--remote-port", "80x"}, "is not a port"},
        {{"--remote-port"}, "Missing value"},
        {{"--remote-listen", "switcher.example"}, "is not an IP address"},
        {{"--remote-token", ""}, "visible ASCII"},
        {{"--remote-token", "two words"}, "visible ASCII"},
        {{"--remote-prt", "9000"}, "Unknown option"},
        {{"stray"}, "unexpected argument"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const LaunchArguments launch = read(c.arguments);
        // Any error leaves no remote setting, so the server never starts half-configured.
        EXPECT_FALSE(launch.remote);
        EXPECT_TRUE(launch.error.contains(QLatin1String(c.said))) << launch.error.toStdString();
    }
}

TEST(RemoteLaunch, TallyDestinationsAreCheckedOneByOne)
{
    // --tally-tsl may repeat, in both spellings. A bracketed IPv6 address takes a port, and the
    // order is kept in the UDP list.
    const LaunchArguments two = read({"--tally-tsl", "127.0.0.1:8900", "--tally-tsl=[::1]:8901"});
    EXPECT_EQ(two.error, QString());
    ASSERT_TRUE(two.tally);
    EXPECT_TRUE(two.tally->enabled);
    EXPECT_EQ(two.tally->udp, (QStringList{"127.0.0.1:8900", "[::1]:8901"}));
    EXPECT_TRUE(two.tally->tcp.isEmpty());
    EXPECT_FALSE(read({}).tally);
    EXPECT_FALSE(two.remote);  // tally alone serves nothing
    // One bad destination fails the whole command line, even though the first is good.
    const LaunchArguments bad = read({"--tally-tsl", "127.0.0.1:8900", "--tally-tsl", "tally.example:8900"});
    EXPECT_TRUE(bad.error.contains("is not a destination")) << bad.error.toStdString();
}

TEST(RemoteLaunch, OscPortAndFeedback)
{
    // OSC port 0 is accepted. Feedback destinations, like --osc-listen, need --osc-port as well.
    const LaunchArguments osc = read({"--osc-port", "0", "--osc-feedback", "127.0.0.1:9001"});
    EXPECT_EQ(osc.error, QString());
    ASSERT_TRUE(osc.osc);
    EXPECT_TRUE(osc.osc->enabled);
    EXPECT_EQ(osc.osc->port, 0);
    EXPECT_EQ(osc.osc->feedback, QStringList{"127.0.0.1:9001"});
    EXPECT_FALSE(read({}).osc);
    EXPECT_TRUE(read({"--osc-port", "x"}).error.contains("is not a port"));
    EXPECT_TRUE(read({"--osc-feedback", "127.0.0.1:9001"}).error.contains("go with --osc-port"));
    EXPECT_EQ(osc.osc->listenAddress, QStringLiteral("127.0.0.1"));
    EXPECT_FALSE(osc.osc->network);

    // The network only from named senders: OSC has no authentication.
    const LaunchArguments network =
        read({"--osc-port", "9000", "--osc-listen", "0.0.0.0", "--osc-allow", "192.168.1.30", "--osc-allow", "::1"});
    EXPECT_EQ(network.error, QString());
    ASSERT_TRUE(network.osc);
    EXPECT_EQ(network.osc->listenAddress, QStringLiteral("0.0.0.0"));
    EXPECT_TRUE(network.osc->network);
    EXPECT_EQ(network.osc->allowedSenders, (QStringList{"192.168.1.30", "::1"}));
    // Listening beyond loopback needs at least one --osc-allow, while ::1 needs none; allowed
    // senders must be IP addresses.
    EXPECT_TRUE(read({"--osc-port", "9000", "--osc-listen", "0.0.0.0"}).error.contains("--osc-allow"));
    EXPECT_TRUE(read({"--osc-port", "9000", "--osc-listen", "::1"}).error.isEmpty());
    EXPECT_TRUE(read({"--osc-port", "9000", "--osc-allow", "desk.example"}).error.contains("is not an IP address"));
    EXPECT_TRUE(read({"--osc-listen", "127.0.0.1"}).error.contains("go with --osc-port"));
    EXPECT_TRUE(read({"--osc-port", "9000", "--osc-feedback", "show.example:1"}).error.contains("is not a destination"));
}

TEST(RemoteLaunch, HelpNamesTheOptions)
{
    // The help text must name the remote options.
    const LaunchArguments launch = read({"--help"});
    EXPECT_TRUE(launch.help.contains("--remote-port"));
    EXPECT_TRUE(launch.help.contains("--remote-token"));
}

}  // namespace
}  // namespace varnel::remote
