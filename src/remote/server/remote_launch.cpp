/*
 * Turns the command line into this run's remote server, TSL tally and OSC settings, or into help
 * text, or into an error. Checks run in order, and the first failure returns at once with error
 * set. The OSC and remote blocks default to listening on 127.0.0.1. Each block asks the app
 * layer's refusal check whether its settings are acceptable before storing them. An option group
 * that was not given leaves its optional empty.
 */
#include "remote/server/remote_launch.h"


#include <QCommandLineParser>
#include <QHostAddress>

#include <utility>


namespace varnel::remote {

namespace {

/// A port, 0 to 65535, into `port`; else false with `error` said.
bool readPort(const QString &text, int &port, QString &error)
{
    bool ok = false;
    // port is written even when the text is refused. Text that is not a number, or that overflows
    // int, fails toInt; "70000" parses but fails the range check. The echoed text is cut to 40
    // characters.
    port = text.toInt(&ok);
    if (ok && port >= 0 && port <= 65535)
        return true;
    error = QStringLiteral("'%1' is not a port (0 to 65535)").arg(text.left(40));
    return false;
}

}  // namespace

LaunchArguments readLaunchArguments(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Remote control of a VarnelSerie switcher."));
    parser.addHelpOption();
    const QCommandLineOption port(QStringLiteral("remote-port"),
                                  QStringLiteral("Serve the remote control on 127.0.0.1:<port> (0: any free port)."),
                                  QStringLiteral("port"));
    const QCommandLineOption listen(QStringLiteral("remote-listen"),
                                    QStringLiteral("Serve it on <address> instead (an IP address; beyond this "
                                                   "computer only with a token)."),
                                    QStringLiteral("address"));
    const QCommandLineOption token(QStringLiteral("remote-token"),
                                   QStringLiteral("Ask every remote client for <token>."), QStringLiteral("token"));
    const QCommandLineOption tally(QStringLiteral("tally-tsl"),
                                   QStringLiteral("Send the tally over TSL UMD 5.0 (UDP) to <host:port>; repeatable."),
                                   QStringLiteral("host:port"));
    const QCommandLineOption osc(QStringLiteral("osc-port"),
                                 QStringLiteral("Hear OSC on 127.0.0.1:<port> (0: any free port)."),
                                 QStringLiteral("port"));
    const QCommandLineOption feedback(QStringLiteral("osc-feedback"),
                                      QStringLiteral("Send OSC feedback to <host:port>; repeatable."),
                                      QStringLiteral("host:port"));
    const QCommandLineOption oscListen(QStringLiteral("osc-listen"),
                                       QStringLiteral("Hear OSC on <address> instead (beyond this computer only "
                                                      "from the --osc-allow senders)."),
                                       QStringLiteral("address"));
    const QCommandLineOption oscAllow(QStringLiteral("osc-allow"),
                                      QStringLiteral("Hear OSC from <address> beyond this computer; repeatable."),
                                      QStringLiteral("address"));
    parser.addOptions({port, listen, token, tally, osc, feedback, oscListen, oscAllow});

    LaunchArguments result;
    // Fails on unknown options or an option missing its value; the parser's own message is
    // returned.
    if (!parser.parse(arguments)) {
        result.error = parser.errorText();
        return result;
    }
    if (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all"))) {
        result.help = parser.helpText();
        return result;
    }
    if (!parser.positionalArguments().isEmpty()) {
        result.error = QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().first());
        return result;
    }
    QStringList tallyTo, feedbackTo;
    // Tally and feedback destinations are checked in one pass, and the first one parseHostPort
    // rejects ends parsing. A malformed --osc-feedback is therefore reported before the check that
    // it needs --osc-port.
    for (const auto &[option, list] : {std::pair{&tally, &tallyTo}, std::pair{&feedback, &feedbackTo}}) {
        for (const QString &destination : parser.values(*option)) {
            if (!app::parseHostPort(destination)) {
                result.error = QStringLiteral("'%1' is not a destination (an IP address and a port, "
                                              "127.0.0.1:8900)")
                                   .arg(destination.left(60));
                return result;
            }
            list->append(destination);
        }
    }
    // The tally is enabled only when at least one destination was named.
    if (!tallyTo.isEmpty()) {
        app::TallySettings run;
        run.enabled = true;
        run.udp = tallyTo;
        result.tally = run;
    }
    if (parser.isSet(osc)) {
        app::OscSettings run;
        run.enabled = true;
        run.feedback = feedbackTo;
        run.listenAddress = QStringLiteral("127.0.0.1");
        // readPort writes straight into result.error, so returning here carries its message.
        if (!readPort(parser.value(osc), run.port, result.error))
            return result;
        for (const QString &sender : parser.values(oscAllow)) {
            // Senders are checked only as IP addresses; a QHostAddress built from text that is not
            // one is null.
            if (QHostAddress(sender).isNull()) {
                result.error = QStringLiteral("'%1' is not an IP address").arg(sender.left(60));
                return result;
            }
            run.allowedSenders.append(sender);
        }
        if (parser.isSet(oscListen)) {
            const QHostAddress address(parser.value(oscListen));
            if (address.isNull()) {
                result.error = QStringLiteral("'%1' is not an IP address").arg(parser.value(oscListen).left(60));
                return result;
            }
            run.listenAddress = address.toString();
            run.network = !address.isLoopback();
        }
        // OSC has no authentication: the network is heard only from named senders.
        if (!app::oscRefusal(run).isEmpty()) {
            result.error = QStringLiteral("OSC listens on %1, beyond this computer, only with the senders it may "
                                          "hear (--osc-allow)")
                               .arg(run.listenAddress);
            return result;
        }
        result.osc = run;
    } else if (parser.isSet(feedback) || parser.isSet(oscListen) || parser.isSet(oscAllow)) {
        result.error = QStringLiteral("--osc-feedback, --osc-listen and --osc-allow go with --osc-port");
        return result;
    }
    // Without any --remote option, remote stays empty; tally and osc may still have been set
    // above.
    if (!parser.isSet(port) && !parser.isSet(listen) && !parser.isSet(token))
        return result;

    app::RemoteSettings launch;
    launch.enabled = true;
    launch.listenAddress = QStringLiteral("127.0.0.1");
    if (parser.isSet(port)) {
        if (!readPort(parser.value(port), launch.port, result.error))
            return result;
    }
    if (parser.isSet(listen)) {
        QHostAddress address;
        // setAddress accepts only a literal IP address, so a host name such as "localhost" is
        // refused.
        if (!address.setAddress(parser.value(listen))) {
            result.error = QStringLiteral("'%1' is not an IP address").arg(parser.value(listen).left(60));
            return result;
        }
        launch.listenAddress = address.toString();
        launch.network = !address.isLoopback();
    }
    if (parser.isSet(token)) {
        launch.token = parser.value(token);
        if (!app::validRemoteToken(launch.token)) {
            result.error = QStringLiteral("an access token is 1 to 256 visible ASCII characters");
            return result;
        }
    }
    // A non-empty refusal becomes the error, with a pointer to --remote-token, and remote stays
    // empty.
    if (const QString refusal = app::remoteRefusal(launch); !refusal.isEmpty())
        result.error = refusal + QStringLiteral(" Give one with --remote-token.");
    else
        result.remote = launch;
    return result;
}

}  // namespace varnel::remote
