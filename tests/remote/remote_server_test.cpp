// The remote server over loopback: every action by HTTP and by WebSocket sends
// what the operator action sends, the state follows the device's reports, bad
// and cross-site requests are refused, and hostile clients are cut off while the
// server keeps answering.

#include "remote/server/remote_server.h"
#include "remote/switcher.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkRequest>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>
#include <QWebSocket>

#include <algorithm>
#include <memory>

using namespace varnel;
using namespace varnel::remote;
using test::report;

namespace {

// One parsed HTTP answer. The status is read from the fixed columns of the status line, so
// "HTTP/1.1 202 Accepted" gives 202.
struct Answer {
    int status = 0;  ///< 0: the connection closed without an answer
    QByteArray head;
    QByteArray body;
    // Gives an empty object when the body is not a JSON object, such as an empty body after a
    // close, so comparisons fail instead of stopping the test.
    QJsonObject json() const { return QJsonDocument::fromJson(body).object(); }
};

/// One HTTP connection to the server, kept open between requests.
class Client {
public:
    // Only starts the connection and returns at once. Nothing waits for it to be established here;
    // the first wait happens inside raw() or closed().
    explicit Client(quint16 port) : m_port(port) { m_socket.connectToHost(QHostAddress::LocalHost, port); }

    /// Sends raw bytes and waits for one whole answer (or the close).
    Answer raw(const QByteArray &bytes)
    {
        // Writes the whole request, then spins the event loop for up to five seconds. It stops
        // once complete() has parsed one whole answer or the socket is unconnected; a timeout
        // leaves status 0.
        m_socket.write(bytes);
        Answer answer;
        const bool ended = QTest::qWaitFor(
            [&] { return complete(answer) || m_socket.state() == QAbstractSocket::UnconnectedState; }, 5000);
        // When the socket closed first, the final readAll may still hold a whole answer, so it is
        // parsed once more. A status still at 0 means the server closed without answering, which
        // the broken-handshake test accepts.
        if (ended && answer.status == 0)
            complete(answer);  // the last bytes may come with the close
        return answer;
    }
    Answer request(const QByteArray &method, const QByteArray &path, const QByteArray &headers = {},
                   const QByteArray &body = {})
    {
        QByteArray text = method + ' ' + path + " HTTP/1.1\r\nHost: 127.0.0.1:" +
                          QByteArray::number(m_port) + "\r\n" + headers;
        if (!body.isEmpty())
            text += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
        return raw(text + "\r\n" + body);
    }
    bool closed()
    {
        return QTest::qWaitFor([&] { return m_socket.state() == QAbstractSocket::UnconnectedState; }, 5000);
    }
    QTcpSocket &socket() { return m_socket; }

private:
    // The head ends at the first blank line, and the body length comes from Content-Length, or 0
    // when there is none. Example: a 40-byte head with Content-Length 11 needs 40 + 4 + 11 = 55
    // buffered bytes before it returns true.
    bool complete(Answer &answer)
    {
        m_buffer += m_socket.readAll();
        const auto end = m_buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return false;
        const QByteArray head = m_buffer.left(end);
        qsizetype length = 0;
        // Splitting on '\n' leaves a trailing '\r' on each line, which trimmed() removes; mid(15)
        // skips the 15 characters of "content-length:" whatever their case.
        for (const QByteArray &line : head.split('\n'))
            if (line.toLower().startsWith("content-length:"))
                length = line.mid(15).trimmed().toLongLong();
        if (m_buffer.size() < end + 4 + length)
            return false;
        // Assumes the nine-character "HTTP/1.1 " prefix, so the three digits start at offset 9.
        answer.status = head.mid(9, 3).toInt();
        answer.head = head;
        answer.body = m_buffer.mid(end + 4, length);
        // Only the bytes of this answer are dropped, so a following answer on the same kept-open
        // connection parses from the start of the buffer.
        m_buffer.remove(0, end + 4 + length);
        return true;
    }

    quint16 m_port;
    QTcpSocket m_socket;
    QByteArray m_buffer;
};

/// A WebSocket client that keeps every message it gets.
struct Listener {
    // The origin is handed to QWebSocket for its handshake, and the query is appended verbatim to
    // the events path, for example "?token=s3cret-token".
    explicit Listener(quint16 port, const QByteArray &query = {}, const QByteArray &origin = {})
        : socket(QString::fromLatin1(origin))
    {
        // Each text frame is parsed as a JSON object, and non-objects become empty objects. All
        // are kept in arrival order, so the message count serves as the progress marker for the
        // waits.
        QObject::connect(&socket, &QWebSocket::textMessageReceived, [this](const QString &text) {
            messages.append(QJsonDocument::fromJson(text.toUtf8()).object());
        });
        QNetworkRequest request(QUrl(QStringLiteral("ws://127.0.0.1:%1/api/v1/events%2")
                                         .arg(port)
                                         .arg(QString::fromLatin1(query))));
        socket.open(request);
    }
    // Counts every message, including the state the server sends first, so waitFor(1) waits for
    // that greeting and waitFor(2) for the first reply after it.
    bool waitFor(int count) { return QTest::qWaitFor([&] { return messages.size() >= count; }, 5000); }
    QJsonObject last() const { return messages.isEmpty() ? QJsonObject{} : messages.last(); }

    QWebSocket socket;
    QList<QJsonObject> messages;
};

/// A switcher answering as a VRK610, and the server over it on a free port.
struct Rig {
    // sw is declared before server, so it is constructed first and sw.control exists when the
    // server takes it. An empty string from listen() means success; any text is the reason, and
    // qFatal ends the whole run.
    explicit Rig(RemoteAccess access = {}, ServerLimits limits = {}) : server(sw.control, std::move(access), limits)
    {
        const QString why = server.listen(QHostAddress::LocalHost);
        if (!why.isEmpty())
            qFatal("cannot listen: %s", qPrintable(why));
    }
    QByteArray origin() const { return "http://127.0.0.1:" + QByteArray::number(server.port()); }

    test::Switcher sw;
    RemoteServer server;
};

}  // namespace

// Each slot builds its own Rig, so no device state, client count or rate bucket carries from one
// test to the next.
class TestRemoteServer : public QObject {
    Q_OBJECT
private slots:
    void actionsByHttpAndWebSocketSendTheOperatorsWire_data();
    void actionsByHttpAndWebSocketSendTheOperatorsWire();
    void stateFollowsTheDeviceReports();
    void badRequestsAreRefused_data();
    void badRequestsAreRefused();
    void notConnectedRefusesWithoutSending();
    void tokenIsAskedWhenSet();
    void tooFastIsRefused();
    void pageIsServedWithItsRows();
    void webSocketActsAndFollowsTheState();
    void brokenHandshakeFreesItsPlace();
    void webSocketStatesAreThrottled();
    void webSocketFromAnotherSiteIsRefused();
    void webSocketTokenIsAskedWhenSet();
    void hostileClientsAreCutOffAndTheServerAnswers();
    void silentClientsAreDropped();
    void clientsBeyondTheLimitAreTurnedAway();
};

// Each row pairs an HTTP path with the equivalent WebSocket message and the exact lines the device
// must receive for it.
void TestRemoteServer::actionsByHttpAndWebSocketSendTheOperatorsWire_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QString>("message");  // the same action over the WebSocket
    QTest::addColumn<QStringList>("wire");
    QTest::newRow("main") << QByteArray("/api/v1/main/3") << QStringLiteral(R"({"op":"main","input":3})")
                          << QStringList{"3CN"};
    QTest::newRow("preview") << QByteArray("/api/v1/preview/5") << QStringLiteral(R"({"op":"preview","input":5})")
                             << QStringList{"5cn"};
    QTest::newRow("take") << QByteArray("/api/v1/take") << QStringLiteral(R"({"op":"take"})") << QStringList{"1TK"};
    QTest::newRow("black") << QByteArray("/api/v1/black") << QStringLiteral(R"({"op":"black"})") << QStringList{"1OB"};
    QTest::newRow("freeze main") << QByteArray("/api/v1/freeze/main") << QStringLiteral(R"({"op":"freeze/main"})")
                                 << QStringList{"1FZ"};
    QTest::newRow("freeze preview") << QByteArray("/api/v1/freeze/preview") << QStringLiteral(R"({"op":"freeze/preview"})")
                                    << QStringList{"1fz"};
    QTest::newRow("tbar") << QByteArray("/api/v1/tbar/40") << QStringLiteral(R"({"op":"tbar","position":40})")
                          << QStringList{"40TP"};
    QTest::newRow("transition") << QByteArray("/api/v1/transition/6") << QStringLiteral(R"({"op":"transition","effect":6})")
                                << QStringList{"6SW"};
    QTest::newRow("autotake") << QByteArray("/api/v1/autotake/1") << QStringLiteral(R"({"op":"autotake","on":1})")
                              << QStringList{"1TA"};
}

// The same action is tried three ways against one server: a bare POST, a POST with a JSON body and
// the page's Origin, and a WebSocket message. Each must be accepted and must send the row's wire
// lines.
void TestRemoteServer::actionsByHttpAndWebSocketSendTheOperatorsWire()
{
    QFETCH(QByteArray, path);
    QFETCH(QString, message);
    QFETCH(QStringList, wire);
    Rig rig;
    Client client(rig.server.port());
    // As curl sends it: no body, no Content-Type.
    const Answer answer = client.request("POST", path);
    QCOMPARE(answer.status, 202);
    QCOMPARE(answer.json(), (QJsonObject{{"ok", true}}));
    QStringList sent;
    // take() drains what the device was sent, so each later check sees only the lines from its own
    // step.
    for (const std::string &line : rig.sw.device.take())
        sent.append(QString::fromStdString(line));
    QCOMPARE(sent, wire);

    // And with a JSON body and the page's own Origin.
    const Answer again = client.request("POST", path,
                                        "Content-Type: application/json\r\nOrigin: " + rig.origin() + "\r\n", "{}");
    QCOMPARE(again.status, 202);
    QCOMPARE(int(rig.sw.device.take().size()), int(wire.size()));

    Listener listener(rig.server.port());
    // The first message is the greeting state, so the reply to the action is the second one.
    QVERIFY(listener.waitFor(1));
    listener.socket.sendTextMessage(message);
    QVERIFY(listener.waitFor(2));
    QCOMPARE(listener.last(), (QJsonObject{{"type", "result"}, {"ok", true}}));
    QStringList byMessage;
    for (const std::string &line : rig.sw.device.take())
        byMessage.append(QString::fromStdString(line));
    QCOMPARE(byMessage, wire);
}

void TestRemoteServer::stateFollowsTheDeviceReports()
{
    Rig rig;
    Client client(rig.server.port());
    // Input numbers are 1-based in reports but the inputs array is 0-based: input 2 on main is
    // inputs[1], and input 4 on preview is inputs[3].
    rig.sw.device.receive(report(Reg::ICHM, 2) + report(Reg::ICHP, 4));
    const QJsonObject state = client.request("GET", "/api/v1/state").json();
    QCOMPARE(state.value("link").toString(), QStringLiteral("connected"));
    QCOMPARE(state.value("model").toString(), QStringLiteral("VRK610"));
    const QJsonArray inputs = state.value("inputs").toArray();
    QVERIFY(inputs.size() >= 4);
    QCOMPARE(inputs[1].toObject().value("main").toBool(), true);
    QCOMPARE(inputs[3].toObject().value("preview").toBool(), true);
    QCOMPARE(inputs[0].toObject().value("main").toBool(), false);
    QVERIFY(rig.sw.device.take().empty());  // reading sends nothing
}

void TestRemoteServer::badRequestsAreRefused_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<int>("status");
    // PORT is a placeholder the test body replaces with the listening port, so only the rows that
    // change the Host on purpose fail the host check.
    const QByteArray host = "Host: 127.0.0.1:PORT\r\n";
    QTest::newRow("unknown path") << "GET /api/v1/nothing HTTP/1.1\r\n" + host + "\r\n" << 404;
    QTest::newRow("wrong method") << "GET /api/v1/take HTTP/1.1\r\n" + host + "\r\n" << 405;
    QTest::newRow("post state") << "POST /api/v1/state HTTP/1.1\r\n" + host + "\r\n" << 405;
    QTest::newRow("not a number") << "POST /api/v1/main/x HTTP/1.1\r\n" + host + "\r\n" << 400;
    QTest::newRow("input the model lacks") << "POST /api/v1/main/99 HTTP/1.1\r\n" + host + "\r\n" << 400;
    QTest::newRow("form body") << "POST /api/v1/take HTTP/1.1\r\n" + host +
                                      "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: 3\r\n\r\na=b"
                               << 415;
    QTest::newRow("text body") << "POST /api/v1/take HTTP/1.1\r\n" + host +
                                      "Content-Type: text/plain\r\nContent-Length: 2\r\n\r\n{}"
                               << 415;
    QTest::newRow("other site's origin") << "POST /api/v1/take HTTP/1.1\r\n" + host +
                                                "Origin: http://evil.example\r\n\r\n"
                                         << 403;
    QTest::newRow("other host name") << QByteArray("POST /api/v1/take HTTP/1.1\r\nHost: evil.example:PORT\r\n\r\n")
                                     << 403;
    QTest::newRow("no host") << QByteArray("POST /api/v1/take HTTP/1.1\r\n\r\n") << 403;
    // Refused from the declared length alone; no body bytes are ever sent.
    QTest::newRow("declared too large") << "POST /api/v1/take HTTP/1.1\r\n" + host +
                                               "Content-Type: application/json\r\nContent-Length: 20000\r\n\r\n"
                                        << 413;
    QTest::newRow("bad length") << "POST /api/v1/take HTTP/1.1\r\n" + host + "Content-Length: -1\r\n\r\n" << 400;
    QTest::newRow("events without upgrade") << "GET /api/v1/events HTTP/1.1\r\n" + host + "\r\n" << 426;
}

// Every refusal must carry a non-empty error, whose body QVERIFY2 prints on failure, and must
// leave the device untouched.
void TestRemoteServer::badRequestsAreRefused()
{
    QFETCH(QByteArray, request);
    QFETCH(int, status);
    Rig rig;
    Client client(rig.server.port());
    const Answer answer = client.raw(request.replace("PORT", QByteArray::number(rig.server.port())));
    QCOMPARE(answer.status, status);
    QVERIFY2(!answer.json().value("error").toString().isEmpty(), answer.body.constData());
    QVERIFY(rig.sw.device.take().empty());
}

void TestRemoteServer::notConnectedRefusesWithoutSending()
{
    Rig rig;
    // Anything sent while the link is being lost is cleared, so the empty take() below shows the
    // refused POST itself sent nothing.
    rig.sw.device.loseDevice();
    rig.sw.device.clearSent();
    Client client(rig.server.port());
    const Answer answer = client.request("POST", "/api/v1/take");
    QCOMPARE(answer.status, 409);
    QCOMPARE(answer.json(), (QJsonObject{{"error", "device not connected"}}));
    QVERIFY(rig.sw.device.take().empty());
    QCOMPARE(client.request("GET", "/api/v1/state").json().value("link").toString(), QStringLiteral("disconnected"));
}

void TestRemoteServer::tokenIsAskedWhenSet()
{
    // Only the token differs from the default access here; the server still listens on loopback
    // only.
    Rig rig(RemoteAccess{0, false, "s3cret-token"});
    Client client(rig.server.port());
    const Answer none = client.request("POST", "/api/v1/take");
    QCOMPARE(none.status, 401);
    QVERIFY(none.head.contains("WWW-Authenticate: Bearer"));
    // A token differing only in the case of its last letter is refused, so the comparison is
    // case-sensitive.
    QCOMPARE(client.request("POST", "/api/v1/take", "Authorization: Bearer s3cret-tokeN\r\n").status, 401);
    QCOMPARE(client.request("GET", "/api/v1/state?token=wrong").status, 401);
    QVERIFY(rig.sw.device.take().empty());
    QCOMPARE(client.request("POST", "/api/v1/take", "Authorization: Bearer s3cret-token\r\n").status, 202);
    QCOMPARE(client.request("GET", "/api/v1/state?token=s3cret-token").status, 200);
    // Exactly one line: only the single accepted take reached the device. The accepted GET with
    // the query token sends nothing.
    QCOMPARE(int(rig.sw.device.take().size()), 1);
}

void TestRemoteServer::tooFastIsRefused()
{
    // Five a second here, so that a slow machine cannot refill the bucket
    // during the burst; the bucket itself is tested with its own clock.
    ServerLimits limits;
    limits.actionsPerSecond = 5;
    Rig rig({}, limits);
    Client client(rig.server.port());
    // Opened before the burst so that its WebSocket comes from the same address that spends the
    // bucket.
    Listener listener(rig.server.port());
    QVERIFY(listener.waitFor(1));
    int taken = 0;
    int refused = 0;
    for (int i = 0; i < 20; ++i) {
        const int status = client.request("POST", "/api/v1/preview/2").status;
        taken += status == 202;
        refused += status == 429;
    }
    // At least five must pass, the bucket's starting fill, but not all twenty. Every request is
    // answered as either accepted or refused.
    QVERIFY2(taken >= 5 && taken < 20, qPrintable(QString::number(taken)));
    QCOMPARE(taken + refused, 20);
    QCOMPARE(int(rig.sw.device.take().size()), taken);
    // The same address's WebSocket shares the bucket: of ten at once, some are refused.
    for (int i = 0; i < 10; ++i)
        listener.socket.sendTextMessage(QStringLiteral(R"({"op":"take"})"));
    const auto refusals = [&] {
        return std::count_if(listener.messages.begin(), listener.messages.end(), [](const QJsonObject &m) {
            return m.value("error").toString().startsWith("too many actions");
        });
    };
    // Every message that is not a state broadcast is a reply to one of the ten takes, whether a
    // result or an error.
    const auto answers = [&] {
        return std::count_if(listener.messages.begin(), listener.messages.end(),
                             [](const QJsonObject &m) { return m.value("type").toString() != "state"; });
    };
    QVERIFY(QTest::qWaitFor([&] { return answers() == 10; }, 5000));
    QVERIFY(refusals() > 0);
}

void TestRemoteServer::pageIsServedWithItsRows()
{
    Rig rig;
    Client client(rig.server.port());
    // Besides the page's markup, the head must carry a frame-ancestors 'none' policy, and the body
    // must contain no absolute http or https URL.
    const Answer page = client.request("GET", "/");
    QCOMPARE(page.status, 200);
    QVERIFY(page.head.contains("Content-Type: text/html"));
    QVERIFY(page.head.contains("frame-ancestors 'none'"));
    QVERIFY(page.body.contains("data-bus=\"main\""));
    QVERIFY(page.body.contains("data-bus=\"preview\""));
    QVERIFY(!page.body.contains("http://") && !page.body.contains("https://"));  // nothing from elsewhere
    const Answer script = client.request("GET", "/page.js");
    QCOMPARE(script.status, 200);
    QVERIFY(script.body.contains("/api/v1/events"));
    QCOMPARE(client.request("GET", "/page.css").status, 200);
    // The page answers GET only.
    QCOMPARE(client.request("POST", "/").status, 405);
}

void TestRemoteServer::webSocketActsAndFollowsTheState()
{
    Rig rig;
    Listener listener(rig.server.port());
    QVERIFY(listener.waitFor(1));
    QCOMPARE(listener.messages[0].value("type").toString(), QStringLiteral("state"));
    QCOMPARE(listener.messages[0].value("model").toString(), QStringLiteral("VRK610"));

    listener.socket.sendTextMessage(QStringLiteral(R"({"op":"main","input":3})"));
    QVERIFY(listener.waitFor(2));
    QCOMPARE(listener.last(), (QJsonObject{{"type", "result"}, {"ok", true}}));
    QCOMPARE(rig.sw.device.take(), std::vector<std::string>{"3CN"});

    // The reply to the action leaves the state unchanged; only this report puts input 3 on main,
    // shown as inputs[2].
    rig.sw.device.receive(report(Reg::ICHM, 3));  // the device's report, not the request, moves the state
    QVERIFY(listener.waitFor(3));
    QCOMPARE(listener.last().value("type").toString(), QStringLiteral("state"));
    QCOMPARE(listener.last().value("inputs").toArray()[2].toObject().value("main").toBool(), true);

    // Input 42 is outside the model's range and the text is not JSON. Both get an error message,
    // and neither sends anything to the device.
    listener.socket.sendTextMessage(QStringLiteral(R"({"op":"main","input":42})"));
    QVERIFY(listener.waitFor(4));
    QCOMPARE(listener.last().value("type").toString(), QStringLiteral("error"));
    listener.socket.sendTextMessage(QStringLiteral("not json"));
    QVERIFY(listener.waitFor(5));
    QCOMPARE(listener.last().value("type").toString(), QStringLiteral("error"));
    QVERIFY(rig.sw.device.take().empty());

    // The client leaves while the server stays: its place is free again.
    QCOMPARE(rig.server.clientCount(), 1);
    listener.socket.close();
    QVERIFY(QTest::qWaitFor([&] { return rig.server.clientCount() == 0; }, 5000));
    rig.sw.device.receive(report(Reg::ICHM, 4));  // nobody to tell: nothing breaks
    // Lets the broadcast for the report run with no clients connected.
    QTest::qWait(100);
}

void TestRemoteServer::brokenHandshakeFreesItsPlace()
{
    Rig rig;
    Client client(rig.server.port());
    // A WebSocket asked for without its key: the handshake fails.
    const Answer answer = client.raw("GET /api/v1/events HTTP/1.1\r\nHost: 127.0.0.1:" +
                                     QByteArray::number(rig.server.port()) +
                                     "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n\r\n");
    QVERIFY(answer.status == 0 || answer.status >= 400);
    QVERIFY(client.closed());
    QVERIFY(QTest::qWaitFor([&] { return rig.server.clientCount() == 0; }, 5000));
}

void TestRemoteServer::webSocketStatesAreThrottled()
{
    Rig rig;
    Listener listener(rig.server.port());
    QVERIFY(listener.waitFor(1));
    // Forty changes at once: the first is sent at once, the rest once the
    // throttle's time is up, and the last message holds the last report.
    for (int i = 0; i < 40; ++i)
        rig.sw.device.receive(report(Reg::TBARPO, std::uint32_t(i * 5)));
    QVERIFY(QTest::qWaitFor([&] { return listener.last().value("tbar").toInt() == 195; }, 5000));
    QVERIFY2(listener.messages.size() <= 4, qPrintable(QString::number(listener.messages.size())));
}

void TestRemoteServer::webSocketFromAnotherSiteIsRefused()
{
    Rig rig;
    Listener evil(rig.server.port(), {}, "http://evil.example");
    // Refused during the handshake, so the socket ends up unconnected and no state message ever
    // arrives.
    QVERIFY(QTest::qWaitFor([&] { return evil.socket.state() == QAbstractSocket::UnconnectedState; }, 5000));
    QVERIFY(evil.messages.isEmpty());

    Listener own(rig.server.port(), {}, rig.origin());
    QVERIFY(own.waitFor(1));
    QCOMPARE(own.messages[0].value("type").toString(), QStringLiteral("state"));
}

void TestRemoteServer::webSocketTokenIsAskedWhenSet()
{
    Rig rig(RemoteAccess{0, false, "s3cret-token"});
    Listener without(rig.server.port());
    QVERIFY(QTest::qWaitFor([&] { return without.socket.state() == QAbstractSocket::UnconnectedState; }, 5000));
    QVERIFY(without.messages.isEmpty());

    // The token travels in the query string, since this WebSocket client sets no Authorization
    // header here.
    Listener with(rig.server.port(), "?token=s3cret-token");
    QVERIFY(with.waitFor(1));
    QCOMPARE(with.messages[0].value("type").toString(), QStringLiteral("state"));
}

void TestRemoteServer::hostileClientsAreCutOffAndTheServerAnswers()
{
    Rig rig;
    const quint16 port = rig.server.port();
    {
        Client garbage(port);  // not HTTP at all
        // A fixed pattern of 4096 bytes, not an HTTP request line, followed by a blank line so the
        // server sees a complete head.
        QByteArray noise(4096, '\0');
        for (int i = 0; i < noise.size(); ++i)
            noise[i] = char((i * 131 + 7) & 0xff);
        garbage.raw(noise + "\r\n\r\n");
        QVERIFY(garbage.closed());
    }
    {
        Client big(port);  // ten megabytes of body, no length told
        QVERIFY(big.socket().waitForConnected(5000));
        big.socket().write("POST /api/v1/take HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port) +
                           "\r\nTransfer-Encoding: chunked\r\n\r\n");
        // Each chunk declares a hex size of 10000, that is 65536 bytes, so 160 chunks add up to
        // 10,485,760 bytes. The loop stops early once the server closes; qWait(1) lets that close
        // be noticed.
        const QByteArray chunk = "10000\r\n" + QByteArray(0x10000, 'x') + "\r\n";
        for (int i = 0; i < 160 && big.socket().state() == QAbstractSocket::ConnectedState; ++i) {
            big.socket().write(chunk);
            QTest::qWait(1);
        }
        QVERIFY(big.closed());
    }
    {
        // A thousand connections opened and closed.
        for (int i = 0; i < 1000; ++i) {
            QTcpSocket s;
            s.connectToHost(QHostAddress::LocalHost, port);
            s.waitForConnected(1000);
            s.abort();
            QCoreApplication::processEvents();
        }
        QVERIFY(QTest::qWaitFor([&] { return rig.server.clientCount() == 0; }, 10000));
    }
    Client fine(port);
    // After all of this the server still answers a plain request, and nothing reached the device.
    QCOMPARE(fine.request("GET", "/api/v1/state").status, 200);
    QVERIFY(rig.sw.device.take().empty());
}

void TestRemoteServer::silentClientsAreDropped()
{
    ServerLimits limits;
    // One second of silence ends a connection, so the later 2500 ms wait spans more than two idle
    // periods.
    limits.gate.idle = std::chrono::milliseconds(1000);
    Rig rig({}, limits);
    Client slow(rig.server.port());
    slow.socket().write("GET /api/v1/st");  // and nothing more
    QVERIFY(slow.closed());

    Client kept(rig.server.port());
    QCOMPARE(kept.request("GET", "/api/v1/state").status, 200);
    // After its answer this client sends nothing more, so the kept-open connection is dropped as
    // well.
    QVERIFY(kept.closed());  // silent after its answer

    Listener listener(rig.server.port());  // answers pings by itself: stays
    QVERIFY(listener.waitFor(1));
    QTest::qWait(2500);
    QCOMPARE(listener.socket.state(), QAbstractSocket::ConnectedState);
}

void TestRemoteServer::clientsBeyondTheLimitAreTurnedAway()
{
    ServerLimits limits;
    // At most three connections are counted at once.
    limits.gate.maxClients = 3;
    Rig rig({}, limits);
    std::vector<std::unique_ptr<Client>> clients;
    for (int i = 0; i < 3; ++i) {
        clients.push_back(std::make_unique<Client>(rig.server.port()));
        QCOMPARE(clients.back()->request("GET", "/api/v1/state").status, 200);
    }
    Client fourth(rig.server.port());
    QCOMPARE(fourth.request("GET", "/api/v1/state").status, 503);
    // Destroying the last client closes its socket. The count then falls to 2 although fourth is
    // still alive, so the turned-away connection holds no place.
    clients.pop_back();
    QVERIFY(QTest::qWaitFor([&] { return rig.server.clientCount() == 2; }, 5000));
    Client next(rig.server.port());
    QCOMPARE(next.request("GET", "/api/v1/state").status, 200);
}

// Runs the slots under a QCoreApplication, without GUI classes.
QTEST_GUILESS_MAIN(TestRemoteServer)
#include "remote_server_test.moc"
