#pragma once
// HostilePeer: a TCP server on 127.0.0.1 that behaves as no device should, one
// behaviour at a time, for the application to survive. Set `mode` before the
// application connects (or reconnects); `accepts` counts the connections.
//
//   HostilePeer peer;                 // listens on a free port
//   peer.mode = HostilePeer::Flood;   // 20 MB without a line end
//   ... point the driver at 127.0.0.1:peer.port() ...

#include <QByteArray>
#include <QPointer>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>

namespace varnel::test {

class HostilePeer : public QObject {
public:
    enum Mode {
        Flood,          ///< 20 MB without a line end
        Garbage,        ///< 5 MB of random bytes, zero bytes included
        ManyReports,    ///< 200 000 lines: in range, out of range, overlong digits, unknown codes
        AcceptClose,    ///< every connection closed as soon as it is accepted
        OddDev,         ///< "?" answered with an unknown, a huge and an empty DEV in turn
        DumpNeverEnds,  ///< a known DEV, then "#1" and part of a dump, never "#0"
        SilentAfterDump,///< a known DEV and a whole dump, then nothing more
        ModelFlips,     ///< "?" answered with DEV flipping between two models 2 500 times at once
    };

    HostilePeer()
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QTcpServer::newConnection, this, [this] { accept(); });
    }
    quint16 port() const { return m_server.serverPort(); }
    bool listening() const { return m_server.isListening(); }
    /// Stops listening: the application's connections are refused.
    void refuse()
    {
        m_server.close();
        if (m_client)
            m_client->abort();
    }

    Mode mode = Flood;
    int accepts = 0;
    qint64 bytesSent = 0;

private:
    void accept()
    {
        while (QTcpSocket *s = m_server.nextPendingConnection()) {
            ++accepts;
            if (m_client)
                m_client->abort();
            m_client = s;
            connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            if (mode == AcceptClose) {
                s->abort();
                continue;
            }
            connect(s, &QTcpSocket::readyRead, this, [this, s] { answer(s); });
            if (mode == Flood)
                send(s, QByteArray(20 << 20, 'A'));
            else if (mode == Garbage)
                send(s, garbage(5 << 20));
            else if (mode == ManyReports)
                send(s, manyReports(200000));
        }
    }
    void answer(QTcpSocket *s)
    {
        const QByteArray in = s->readAll();
        if (mode == OddDev && in.contains('?')) {
            static const char *const odd[3] = {"DEV7\r\n", "DEV99999999999999999\r\n", "DEV\r\n"};
            send(s, odd[m_odd++ % 3]);
        } else if (mode == ModelFlips && in.contains('?')) {
            send(s, QByteArray("DEV41\r\nDEV89\r\n").repeated(2500));
        } else if ((mode == DumpNeverEnds || mode == SilentAfterDump) && !m_dumped) {
            if (in.contains("1#\r\n")) {
                QByteArray dump = "#1\r\nCC1\r\ncc2\r\nCN1\r\ncn2\r\n";
                if (mode == SilentAfterDump)
                    dump += "#0\r\n";
                send(s, dump);
                m_dumped = true;
            } else if (in.contains('?')) {
                send(s, "DEV41\r\n");
            }
        }
    }
    void send(QTcpSocket *s, const QByteArray &bytes)
    {
        bytesSent += bytes.size();
        s->write(bytes);
    }
    static QByteArray garbage(int size)
    {
        QByteArray b(size, '\0');
        QRandomGenerator rng(7);
        for (char &c : b)
            c = char(rng.bounded(256));
        return b;
    }
    static QByteArray manyReports(int lines)
    {
        QByteArray b;
        b.reserve(lines * 12);
        for (int i = 0; i < lines; ++i) {
            switch (i % 4) {
            case 0: b += "xi" + QByteArray::number(i % 65536) + "\r\n"; break;  // in range
            case 1: b += "CN0\r\n"; break;                                        // out of range
            case 2: b += "xj" + QByteArray(40, '9') + "\r\n"; break;             // overlong digits
            default: b += "Qz" + QByteArray::number(i) + "\r\n"; break;          // no such code
            }
        }
        return b;
    }

    QTcpServer m_server;
    QPointer<QTcpSocket> m_client;
    int m_odd = 0;
    bool m_dumped = false;
};

}  // namespace varnel::test
