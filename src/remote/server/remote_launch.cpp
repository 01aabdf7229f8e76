#include "remote/server/remote_launch.h"

#include <QCommandLineParser>

#include <algorithm>

namespace varnel::remote {

namespace {

bool visibleAscii(const QString &text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() > 0x20 && c.unicode() < 0x7f; });
}

}  // namespace

QString launchRefusal(const RemoteLaunch &launch)
{
    if (launch.network() && launch.token.isEmpty())
        return QStringLiteral("the remote control listens on %1, beyond this computer, only with an access token "
                              "(--remote-token)")
            .arg(launch.address.toString());
    return {};
}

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
    parser.addOptions({port, listen, token});

    LaunchArguments result;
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
    if (!parser.isSet(port) && !parser.isSet(listen) && !parser.isSet(token))
        return result;

    RemoteLaunch launch;
    if (parser.isSet(port)) {
        bool ok = false;
        launch.port = parser.value(port).toInt(&ok);
        if (!ok || launch.port < 0 || launch.port > 65535) {
            result.error = QStringLiteral("'%1' is not a port (0 to 65535)").arg(parser.value(port).left(40));
            return result;
        }
    }
    if (parser.isSet(listen) && !launch.address.setAddress(parser.value(listen))) {
        result.error = QStringLiteral("'%1' is not an IP address").arg(parser.value(listen).left(60));
        return result;
    }
    if (parser.isSet(token)) {
        launch.token = parser.value(token);
        if (launch.token.isEmpty() || launch.token.size() > 256 || !visibleAscii(launch.token)) {
            result.error = QStringLiteral("an access token is 1 to 256 visible ASCII characters");
            return result;
        }
    }
    result.error = launchRefusal(launch);
    if (result.error.isEmpty())
        result.remote = launch;
    return result;
}

}  // namespace varnel::remote
