// varnel-sim: a stand-in device for demonstrations and end-to-end tests. It
// answers the register protocol and the picture transfer over TCP, UDP and a
// serial line on a pseudo-terminal.
#include "sim_host.h"
#include "sim_models.h"

#include "varnel_version.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

using namespace varnel::sim;

namespace {

// Self-pipe between the signal handler and the event loop: the handler writes into one end, and a
// notifier on the other end wakes the loop. Both ends stay -1 when socketpair fails, and then no
// handler is installed.
int g_signalPipe[2] = {-1, -1};

// Runs in signal context, so it does nothing but write one byte. The byte's value never matters,
// only that the read end becomes readable. The result of the write is ignored.
void onSignal(int)
{
    const char c = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_signalPipe[1], &c, 1);
}

bool parseShare(const QString &text, double *out)
{
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok || v < 0.0 || v > 1.0)
        return false;
    *out = v;
    return true;
}

// Bounds are inclusive, and *out is written only on success, so a caller may pass a field that
// holds its default. toInt parses decimal here, so "0x10" fails, unlike the identity options
// below.
bool parseInt(const QString &text, int lo, int hi, int *out)
{
    bool ok = false;
    const int v = text.toInt(&ok);
    if (!ok || v < lo || v > hi)
        return false;
    *out = v;
    return true;
}

// Gives "code (DEV)" entries in catalogue order, used both in the help text and in the
// unknown-model error.
QString modelList()
{
    QStringList codes;
    for (const ModelProfile &m : modelCatalogue())
        codes << QStringLiteral("%1 (%2)").arg(QString::fromStdString(m.code)).arg(m.dev);
    return codes.join(QStringLiteral(", "));
}

}  // namespace

int main(int argc, char *argv[])
{
    // The application object must exist before the parser runs, since process() reads its
    // arguments.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("varnel-sim"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VARNEL_VERSION));

    QCommandLineParser parser;
    // The model list is filled in before parsing, so --help already shows every catalogue entry.
    parser.setApplicationDescription(
        QStringLiteral("Simulated VarnelSerie device: answers the register protocol and picture transfers.\n"
                       "Without --tcp, --udp or --serial only the TCP link runs.\n"
                       "Models: %1; any other number is reported as a raw DEV code.")
            .arg(modelList()));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption tcp(QStringLiteral("tcp"), QStringLiteral("Run the TCP server."));
    const QCommandLineOption udp(QStringLiteral("udp"), QStringLiteral("Run the UDP endpoint."));
    const QCommandLineOption serial(QStringLiteral("serial"), QStringLiteral("Run a serial line on a pseudo-terminal."));
    const QCommandLineOption address(QStringLiteral("address"), QStringLiteral("Address to listen on (default 127.0.0.1)."),
                                     QStringLiteral("addr"), QStringLiteral("127.0.0.1"));
    const QCommandLineOption tcpPort(QStringLiteral("tcp-port"), QStringLiteral("TCP port (default 10500, 0 any)."),
                                     QStringLiteral("port"), QStringLiteral("10500"));
    const QCommandLineOption udpPort(QStringLiteral("udp-port"), QStringLiteral("UDP port (default 10500, 0 any)."),
                                     QStringLiteral("port"), QStringLiteral("10500"));
    const QCommandLineOption link(QStringLiteral("link"),
                                  QStringLiteral("Place a symbolic link to the serial line's device here (implies --serial)."),
                                  QStringLiteral("path"));
    const QCommandLineOption model(QStringLiteral("model"), QStringLiteral("Model code or DEV value (default VRK610)."),
                                   QStringLiteral("model"), QStringLiteral("VRK610"));
    const QCommandLineOption pictureDir(QStringLiteral("picture-dir"),
                                        QStringLiteral("Write every received picture to this folder as PNG."),
                                        QStringLiteral("dir"));
    const QCommandLineOption latency(QStringLiteral("latency"), QStringLiteral("Delay every answer by ms."),
                                     QStringLiteral("ms"));
    const QCommandLineOption split(QStringLiteral("split"), QStringLiteral("Send answers in random pieces."));
    const QCommandLineOption drop(QStringLiteral("drop"), QStringLiteral("Share (0..1) of answer lines never sent."),
                                  QStringLiteral("share"));
    const QCommandLineOption garbage(QStringLiteral("garbage"),
                                     QStringLiteral("Share (0..1) of answer lines preceded by a garbage line."),
                                     QStringLiteral("share"));
    const QCommandLineOption nak(QStringLiteral("nak"),
                                 QStringLiteral("Share (0..1) of valid transfer records refused with \".0\"."),
                                 QStringLiteral("share"));
    const QCommandLineOption silentAfter(QStringLiteral("silent-after"),
                                         QStringLiteral("Stop answering s seconds after a peer appears."),
                                         QStringLiteral("s"));
    const QCommandLineOption closeAfter(QStringLiteral("close-after"),
                                        QStringLiteral("Hang up s seconds after a peer appears (TCP closes the "
                                                       "connection; UDP and serial stop answering)."),
                                        QStringLiteral("s"));
    const QCommandLineOption seed(QStringLiteral("seed"), QStringLiteral("Seed of the fault randomness (default 1)."),
                                  QStringLiteral("n"), QStringLiteral("1"));
    const QCommandLineOption unansweredFirst(
        QStringLiteral("unanswered-first"),
        QStringLiteral("Leave the first write of this register (command code such as CN, or mnemonic such as "
                       "ICHNM) unanswered; later writes are answered."),
        QStringLiteral("register"));
    const QCommandLineOption storeNeverEnds(QStringLiteral("store-never-ends"),
                                            QStringLiteral("A store or erase (LSTORE 1) never ends: LSTORE stays 1."));
    const QCommandLineOption refuseRecord(
        QStringLiteral("refuse-record"),
        QStringLiteral("Refuse record n (from 1 after \"6LM\") of every picture transfer with \".0\", retries too."),
        QStringLiteral("n"));
    const QCommandLineOption unansweredRecord(
        QStringLiteral("unanswered-record"),
        QStringLiteral("Leave record n (from 1 after \"6LM\") of every picture transfer unanswered, retries too."),
        QStringLiteral("n"));
    const QCommandLineOption stopDumpAfter(
        QStringLiteral("stop-dump-after"),
        QStringLiteral("Stop every register dump after \"#1\" and k lines, without \"#0\"."), QStringLiteral("k"));
    const QCommandLineOption firmware(QStringLiteral("firmware"),
                                      QStringLiteral("Firmware version reported in VERUPD (0..65535; 265 or 0x0109 "
                                                     "reads 1.09)."),
                                      QStringLiteral("n"));
    const QCommandLineOption protocol(QStringLiteral("protocol"),
                                      QStringLiteral("Register-set version reported in VERV (default 13)."),
                                      QStringLiteral("n"));
    const QCommandLineOption optionBits(QStringLiteral("options"),
                                        QStringLiteral("Option bits reported in OPT (0..65535)."), QStringLiteral("n"));
    const QCommandLineOption verbose(QStringLiteral("verbose"), QStringLiteral("Log every exchange with a timestamp."));
    parser.addOptions({tcp, udp, serial, address, tcpPort, udpPort, link, model, pictureDir, latency, split, drop,
                       garbage, nak, silentAfter, closeAfter, seed, unansweredFirst, storeNeverEnds, refuseRecord,
                       unansweredRecord, stopDumpAfter, firmware, protocol, optionBits, verbose});
    // process() prints a message and exits on unknown options, missing values, --help and
    // --version. Everything after it sees well-formed option syntax, but the values are still
    // unchecked.
    parser.process(app);

    // Every validation failure prints one line to stderr and returns exit status 2 before any link
    // is opened.
    auto fail = [](const QString &message) {
        std::fprintf(stderr, "varnel-sim: %s\n", qPrintable(message));
        return 2;
    };
    // The profile is held by value, so the identity options below change this copy only.
    std::optional<ModelProfile> profile = findModel(parser.value(model).toStdString());
    if (!profile)
        return fail(QStringLiteral("unknown model \"%1\"; models: %2").arg(parser.value(model), modelList()));
    // The identity registers, when a test or a demonstration wants other values.
    const std::pair<const QCommandLineOption *, std::uint16_t *> identity[] = {
        {&firmware, &profile->firmware}, {&protocol, &profile->protocol}, {&optionBits, &profile->options}};
    // Each identity option overwrites its field only when given. toUInt with base 0 reads decimal,
    // 0x hex or leading-0 octal, so "265" and "0x0109" both give 265. Values above 65535 fail
    // rather than wrap.
    for (const auto &[option, field] : identity) {
        if (!parser.isSet(*option))
            continue;
        bool ok = false;
        const uint v = parser.value(*option).toUInt(&ok, 0);
        if (!ok || v > 65535)
            return fail(QStringLiteral("--%1 takes 0..65535").arg(option->names().first()));
        *field = static_cast<std::uint16_t>(v);
    }

    // options.faults starts as a default FaultConfig, so each fault option left out keeps its
    // value that means "off".
    SimHost::Options options;
    options.tcp = parser.isSet(tcp);
    options.udp = parser.isSet(udp);
    // --link on its own is enough to start the serial line.
    options.serial = parser.isSet(serial) || parser.isSet(link);
    // With no link chosen, only TCP runs, as the description says.
    if (!options.tcp && !options.udp && !options.serial)
        options.tcp = true;
    // setAddress takes a literal IPv4 or IPv6 address; host names are not resolved and fail here.
    if (!options.address.setAddress(parser.value(address)))
        return fail(QStringLiteral("bad address \"%1\"").arg(parser.value(address)));
    // One scratch int serves both ports. Port 0 lets the system choose, and the port actually
    // bound is printed after start.
    int port = 0;
    if (!parseInt(parser.value(tcpPort), 0, 65535, &port))
        return fail(QStringLiteral("bad TCP port"));
    options.tcpPort = static_cast<quint16>(port);
    if (!parseInt(parser.value(udpPort), 0, 65535, &port))
        return fail(QStringLiteral("bad UDP port"));
    options.udpPort = static_cast<quint16>(port);
    options.linkPath = parser.value(link);
    options.pictureDir = parser.value(pictureDir);
    options.verbose = parser.isSet(verbose);
    FaultConfig &f = options.faults;
    // Latency is held to at most a minute and the silent and close delays to at most a day. Left
    // unset, silentAfterS and closeAfterS stay -1, which is off. A value of 0 turns the fault on
    // from the moment a peer appears.
    if (parser.isSet(latency) && !parseInt(parser.value(latency), 0, 60000, &f.latencyMs))
        return fail(QStringLiteral("--latency takes 0..60000 ms"));
    f.split = parser.isSet(split);
    if (parser.isSet(drop) && !parseShare(parser.value(drop), &f.dropShare))
        return fail(QStringLiteral("--drop takes a share between 0 and 1"));
    if (parser.isSet(garbage) && !parseShare(parser.value(garbage), &f.garbageShare))
        return fail(QStringLiteral("--garbage takes a share between 0 and 1"));
    if (parser.isSet(nak) && !parseShare(parser.value(nak), &f.nakShare))
        return fail(QStringLiteral("--nak takes a share between 0 and 1"));
    if (parser.isSet(silentAfter) && !parseInt(parser.value(silentAfter), 0, 86400, &f.silentAfterS))
        return fail(QStringLiteral("--silent-after takes 0..86400 s"));
    if (parser.isSet(closeAfter) && !parseInt(parser.value(closeAfter), 0, 86400, &f.closeAfterS))
        return fail(QStringLiteral("--close-after takes 0..86400 s"));
    // The seed always has text (default "1"). Parsing it as a non-negative int before the cast
    // keeps negative input out of the unsigned seed.
    int seedValue = 1;
    if (!parseInt(parser.value(seed), 0, 2147483647, &seedValue))
        return fail(QStringLiteral("bad seed"));
    f.seed = static_cast<std::uint32_t>(seedValue);
    // registerNamed matches a case-sensitive command code or a mnemonic. When neither matches, the
    // error repeats the given text.
    if (parser.isSet(unansweredFirst)) {
        f.unansweredFirstWrite = registerNamed(parser.value(unansweredFirst).toStdString());
        if (!f.unansweredFirstWrite)
            return fail(QStringLiteral("--unanswered-first: no register has the code or name \"%1\"")
                            .arg(parser.value(unansweredFirst)));
    }
    f.storeNeverEnds = parser.isSet(storeNeverEnds);
    // Record numbers start at 1, so the 0 that means "no record" can only come from leaving the
    // option out. For --stop-dump-after, 0 is allowed: every dump then ends right after "#1".
    if (parser.isSet(refuseRecord) && !parseInt(parser.value(refuseRecord), 1, 2147483647, &f.refuseRecord))
        return fail(QStringLiteral("--refuse-record takes a record number from 1"));
    if (parser.isSet(unansweredRecord) &&
        !parseInt(parser.value(unansweredRecord), 1, 2147483647, &f.unansweredRecord))
        return fail(QStringLiteral("--unanswered-record takes a record number from 1"));
    if (parser.isSet(stopDumpAfter) && !parseInt(parser.value(stopDumpAfter), 0, 2147483647, &f.stopDumpAfter))
        return fail(QStringLiteral("--stop-dump-after takes a number of lines from 0"));

    // start opens the chosen links in turn and stops with an error message at the first one that
    // fails.
    SimHost host(*profile, options);
    QString error;
    if (!host.start(&error))
        return fail(error);

    // stdout is flushed at once after these lines. When it is a pipe it is otherwise fully
    // buffered, and a reader would not see the bound ports or the pseudo-terminal path until much
    // later.
    std::printf("varnel-sim: model %s, DEV %u\n", profile->code.c_str(), unsigned(profile->dev));
    if (options.tcp)
        std::printf("tcp %s:%u\n", qPrintable(options.address.toString()), unsigned(host.tcpPort()));
    if (options.udp)
        std::printf("udp %s:%u\n", qPrintable(options.address.toString()), unsigned(host.udpPort()));
    if (options.serial)
        std::printf("serial %s%s\n", qPrintable(host.serialPath()),
                    options.linkPath.isEmpty() ? "" : qPrintable(QStringLiteral(" (link %1)").arg(options.linkPath)));
    std::fflush(stdout);

    // SIGINT and SIGTERM end the event loop, so the serial link's symlink is removed.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalPipe) == 0) {
        // The notifier is owned by app. Quitting from the loop rather than from the handler keeps
        // Qt calls out of signal context, and lets exec return normally so the host and its links
        // are destroyed.
        auto *notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, &app);
        QObject::connect(notifier, &QSocketNotifier::activated, &app, [] { QCoreApplication::quit(); });
        // The handlers are installed only after the notifier exists. If socketpair failed, default
        // handling stays, and a signal ends the process without that cleanup.
        std::signal(SIGINT, onSignal);
        std::signal(SIGTERM, onSignal);
    }
    // The host and its links are destroyed when main returns, after the loop has ended.
    return app.exec();
}
