/*
 * Works out the remote server's listen address and its refusal from RemoteSettings, and makes and
 * checks access tokens.
 */
#include "core/settings/remote_settings.h"

#include <QRandomGenerator>

#include <algorithm>
#include <array>

namespace varnel::app {

QString remoteListenAddress(const RemoteSettings &settings)
{
    if (!settings.listenAddress.isEmpty())
        return settings.listenAddress;
    return settings.network ? QStringLiteral("0.0.0.0") : QStringLiteral("127.0.0.1");
}

QString remoteRefusal(const RemoteSettings &settings)
{
    if (settings.network && settings.token.isEmpty())
        return QStringLiteral("The remote control serves %1, beyond this computer, only with an access token.")
            .arg(remoteListenAddress(settings));
    return {};
}

QString newRemoteToken()
{
    std::array<quint32, 4> words{};
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    QString token;
    for (quint32 w : words)
        token += QStringLiteral("%1").arg(w, 8, 16, QLatin1Char('0'));
    return token;
}

bool validRemoteToken(const QString &token)
{
    // Only codes 0x21 to 0x7E pass: a space or control character anywhere refuses the token.
    return !token.isEmpty() && token.size() <= 256 &&
           std::all_of(token.begin(), token.end(), [](QChar c) { return c.unicode() > 0x20 && c.unicode() < 0x7f; });
}

}  // namespace varnel::app
