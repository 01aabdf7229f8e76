/*
 * Checks the tally and OSC text the settings hold: single "HOST:PORT" entries, and comma lists of
 * them or of bare addresses. It also decides where OSC listens and whether that is allowed. Both
 * lists go through parseList, which stops at the first wrong entry.
 */
#include "core/settings/tally_osc_settings.h"

#include <QHostAddress>

namespace varnel::app {

namespace {

template <typename Check>
std::optional<QStringList> parseList(const QString &text, QString *bad, Check valid)
{
    QStringList list;
    for (const QString &part : text.split(QLatin1Char(','))) {
        const QString entry = part.trimmed();
        // Only a blank text yields an empty list; an empty entry, as in "a,,b", reaches valid and
        // fails, since neither check accepts an empty text.
        if (entry.isEmpty() && text.trimmed().isEmpty())
            break;
        if (!valid(entry)) {
            if (bad)
                *bad = entry;
            return std::nullopt;
        }
        list << entry;
    }
    return list;
}

}  // namespace

std::optional<HostPort> parseHostPort(const QString &text)
{
    // The last colon splits host from port: "[::1]:9000" gives host "::1" and port 9000, while
    // "::1:9000" yields an unbracketed IPv6 host and is refused below. A leading colon, or no
    // colon at all, is refused.
    const qsizetype colon = text.lastIndexOf(QLatin1Char(':'));
    if (colon <= 0)
        return std::nullopt;
    QString host = text.left(colon);
    const bool bracketed = host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']'));
    if (bracketed)
        host = host.mid(1, host.size() - 2);
    bool ok = false;
    const int port = text.mid(colon + 1).toInt(&ok);
    QHostAddress address;
    if (!ok || port < 1 || port > 65535 || !address.setAddress(host))
        return std::nullopt;
    // An IPv6 address keeps its colons apart from the port only in brackets.
    if (address.protocol() == QAbstractSocket::IPv6Protocol && !bracketed)
        return std::nullopt;
    // The host is returned in QHostAddress's own text form, so the brackets are gone.
    return HostPort{address.toString(), port};
}

std::optional<QStringList> parseHostPortList(const QString &text, QString *bad)
{
    return parseList(text, bad, [](const QString &entry) { return parseHostPort(entry).has_value(); });
}

std::optional<QStringList> parseAddressList(const QString &text, QString *bad)
{
    return parseList(text, bad, [](const QString &entry) { return !QHostAddress(entry).isNull(); });
}

QString joinedList(const QStringList &list)
{
    return list.join(QStringLiteral(", "));
}

QString oscListenAddress(const OscSettings &settings)
{
    if (!settings.listenAddress.isEmpty())
        return settings.listenAddress;
    return settings.network ? QStringLiteral("0.0.0.0") : QStringLiteral("127.0.0.1");
}

QString oscRefusal(const OscSettings &settings)
{
    if (!QHostAddress(oscListenAddress(settings)).isLoopback() && settings.allowedSenders.isEmpty())
        return QStringLiteral("OSC has no password: it listens beyond this computer only with the senders it may "
                              "hear.");
    return {};
}

}  // namespace varnel::app
