// End to end against the simulator (varnel-sim, started for the test) over a
// loopback TCP connection and over a pseudo-terminal: a luma-keyed still logo, a
// frame with large uniform areas and an animated GIF are prepared, sent, stored
// by the simulator and retrieved again pixel for pixel, with the same engine and
// Qt driver the application uses. The command-line tool is run once each way.
#include "core/pictures/picture_fixtures.h"
#include "core/pictures/picture_preparation.h"
#include "core/pictures/picture_session.h"
#include "device/link/qt_link.h"
#include "logos/test_app.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace varnel;
using namespace varnel::logos;
using namespace varnel::logos::test;

namespace {

/// varnel-sim on a free loopback port and a pseudo-terminal.
struct Simulator {
    QProcess process;
    quint16 tcpPort = 0;
    QString serialPath;

    bool start(QString *why)
    {
        process.setProgram(QStringLiteral(VARNEL_SIM_PATH));
        // Port 0 lets the simulator choose a free port. The chosen number is read back from its
        // output further down.
        process.setArguments({"--tcp", "--tcp-port", "0", "--serial", "--address", "127.0.0.1"});
        // The simulator's standard error goes straight to the test's own stderr, so only standard
        // output is gathered and scanned.
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start();
        if (!process.waitForStarted(5000)) {
            *why = process.errorString();
            return false;
        }
        QString out;
        // Polls at most 100 times with 100 ms waits, about ten seconds, and stops once both values
        // are known. The output is gathered and matched as a whole, so a line split across two
        // reads still matches.
        for (int i = 0; i < 100 && (tcpPort == 0 || serialPath.isEmpty()); ++i) {
            process.waitForReadyRead(100);
            out += QString::fromLocal8Bit(process.readAllStandardOutput());
            const auto tcp = QRegularExpression(QStringLiteral("tcp 127\\.0\\.0\\.1:(\\d+)")).match(out);
            if (tcp.hasMatch())
                tcpPort = quint16(tcp.captured(1).toUInt());
            // The device path is everything after "serial " up to the next whitespace.
            const auto serial = QRegularExpression(QStringLiteral("serial (\\S+)")).match(out);
            if (serial.hasMatch())
                serialPath = serial.captured(1);
        }
        *why = out;
        // On success *why holds the output that was read. If the process failed to launch, it
        // holds the process error text instead.
        return tcpPort != 0 && !serialPath.isEmpty();
    }
    // The destructor asks politely first and forces a kill only after 3 s. The last wait lets the
    // killed process be reaped.
    ~Simulator()
    {
        process.terminate();
        if (!process.waitForFinished(3000))
            process.kill();
        process.waitForFinished(1000);
    }
};

// The picture is deterministic so it can be rebuilt for the comparison after the command-line
// "get". Red runs 0–235 and green 0–217, while blue (x·y) wraps modulo 256.
QImage stillLogo()
{
    QImage img(48, 32, QImage::Format_RGB32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 48; ++x)
            img.setPixel(x, y, qRgb(x * 5, y * 7, (x * y) % 256));
    return img;
}

// A solid blue background, then rows 40–69: white in the left half (x < 80), and in the right half
// red = x, blue = y, which varies per pixel.
QImage uniformFrame()
{
    QImage img(160, 100, QImage::Format_RGB32);
    img.fill(qRgb(10, 60, 200));
    for (int y = 40; y < 70; ++y)
        for (int x = 0; x < 160; ++x)
            img.setPixel(x, y, x < 80 ? qRgb(250, 250, 250) : qRgb(x, 0, y));
    return img;
}

// Three 14×9 frames on a 20×12 canvas. Frame i sits at (2i, i), so the last one covers columns
// 4–17 and rows 2–10 and stays inside. Indices change every 7 pixels, twice per row, and cycle
// through the four colours shifted by the frame number.
QByteArray animatedGif()
{
    const std::vector<QRgb> colours = {qRgb(0, 0, 0), qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(30, 40, 50)};
    std::vector<GifFrameSpec> frames;
    for (int i = 0; i < 3; ++i) {
        GifFrameSpec f;
        f.left = i * 2;
        f.top = i;
        f.width = 14;
        f.height = 9;
        f.indices.resize(14 * 9);
        for (std::size_t k = 0; k < f.indices.size(); ++k)
            f.indices[k] = std::uint8_t((k / 7 + std::size_t(i)) % 4);
        f.control = GifFrameSpec::Control{1, 12, 3};
        frames.push_back(f);
    }
    return makeGif(20, 12, colours, 0, frames);
}

// Each test runs once per connection type, and all of them share one simulator started for the
// whole suite.
struct RoundTripTest : ::testing::TestWithParam<tConnectionType> {
    // Null when the simulator failed to start. Each test checks this and skips.
    static inline std::unique_ptr<Simulator> sim;

    static void SetUpTestSuite()
    {
        app();
        sim = std::make_unique<Simulator>();
        QString why;
        // A failed start only logs a warning, so the tests skip rather than fail.
        if (!sim->start(&why)) {
            sim.reset();
            GTEST_LOG_(WARNING) << "simulator did not start: " << why.toStdString();
        }
    }
    static void TearDownTestSuite() { sim.reset(); }

    // Requires a running simulator. TCP uses its loopback port, the other link its pseudo-terminal
    // path.
    std::unique_ptr<TVRK_610_d> connect()
    {
        auto driver = makeQtDriver();
        driver->SetRanges(&VarRanges, false);
        if (GetParam() == tConnectionType::CON_TCP) {
            driver->setIpRemoteAddress("127.0.0.1");
            driver->setIpRemotePort(sim->tcpPort);
        } else {
            driver->setPort(sim->serialPath.toStdString());
        }
        driver->setConType(GetParam());
        return driver;
    }

    /// Sends the prepared picture, retrieves the memory again and compares.
    void roundTrip(TVRK_610_d &driver, WorkPicture &sent, TransferJob job, std::uint8_t retrieveSlot)
    {
        NotificationHub hub(driver);
        ASSERT_EQ(RunTransfer(hub, sent, job), "");
        // The retrieve keeps only the low four bits of the sent kind code. The slot is given
        // separately because it may differ from the send slot.
        TransferJob back{false, std::uint8_t(job.kindCode & 0x0F), retrieveSlot};
        WorkPicture got;
        ASSERT_EQ(RunTransfer(hub, got, back), "");
        // The retrieve fills in frame count and delay from the device, and they must equal what
        // was sent.
        EXPECT_EQ(back.frameCount, job.frameCount);
        EXPECT_EQ(back.frameDelay, job.frameDelay);
        // Both pictures' mutexes are held while the images are compared.
        std::lock_guard a(sent.mutex), b(got.mutex);
        EXPECT_EQ(got.image, sent.image);
        // After both transfers the driver must be back in MODE_VAR.
        EXPECT_EQ(driver.ConMode(), tConnectionMode::MODE_VAR);
    }
};

}  // namespace

TEST_P(RoundTripTest, StillFrameAndAnimationComeBackUnchanged)
{
    if (!sim)
        GTEST_SKIP() << "simulator not available";
    auto driver = connect();
    // Waits up to 20 s for the simulator to answer before any transfer.
    ASSERT_TRUE(WaitForDevice(*driver, 20000)) << "device not found";

    WorkPicture picture;
    TPicturePreparation prep(picture);
    prep.LLEVEL = 40;  // some dark pixels keyed to black
    ASSERT_TRUE(prep.PrepareStill(stillLogo()));
    ASSERT_TRUE(prep.CheckCapacity(MemoryKind::StillLogo));
    // The last two job values are frame count and delay: one frame and no delay for a still.
    roundTrip(*driver, picture, {true, kKindStillLogo | kKindKeyed, 5, 1, 0}, 5);

    // Keying is switched off for the frame, and its job carries no keyed flag.
    prep.LLEVEL = 0;
    ASSERT_TRUE(prep.PrepareStill(uniformFrame()));
    ASSERT_TRUE(prep.CheckCapacity(MemoryKind::Frame));
    roundTrip(*driver, picture, {true, kKindFrame, 2, 1, 0}, 2);

    const LoadedPicture gif = LoadPictureBytes(animatedGif(), "anim.gif");
    ASSERT_TRUE(gif.ok) << gif.error;
    const auto r = prep.PrepareAnimation(gif.animation);
    ASSERT_TRUE(r);
    // All three GIF frames must survive preparation, and the result must be keyed, matching
    // kKindKeyed in the job.
    ASSERT_EQ(r->frameCount, 3);
    ASSERT_TRUE(r->keyed);
    // Sent with slot 9 but retrieved with slot 10, and the same picture is still expected back.
    roundTrip(*driver, picture, {true, kKindAnimatedLogo | kKindKeyed, 9, 3, std::uint16_t(r->delayMs)}, 10);
}

// The name generator gives readable test names, "Tcp" and "PseudoTerminal", instead of parameter
// indices.
INSTANTIATE_TEST_SUITE_P(Links, RoundTripTest, ::testing::Values(tConnectionType::CON_TCP, tConnectionType::CON_RS232),
                         [](const auto &info) { return info.param == tConnectionType::CON_TCP ? "Tcp" : "PseudoTerminal"; });

TEST(PictureTool, SendsAndGetsOverTcpAndRefusesWhatDoesNotFit)
{
    app();
    // This test starts its own simulator, apart from the suite-wide one.
    Simulator sim;
    QString why;
    if (!sim.start(&why))
        GTEST_SKIP() << "simulator not available: " << why.toStdString();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString in = dir.filePath("logo.BMP"), out = dir.filePath("back.bmp"), big = dir.filePath("big.bmp");
    ASSERT_TRUE(stillLogo().save(in, "BMP"));
    // Only this image's size matters here: it is sent to provoke the size refusal.
    QImage(600, 600, QImage::Format_RGB32).save(big, "BMP");
    // Runs the tool against this simulator's TCP port and waits up to 120 s. It returns the exit
    // code, or -1 if the tool crashed. Standard error is captured only when a string is passed.
    auto run = [&](QStringList args, QString *stderrText = nullptr) {
        QProcess p;
        p.setProgram(QStringLiteral(VARNEL_PICTURE_PATH));
        p.setArguments(QStringList{"--address", "127.0.0.1", "--port", QString::number(sim.tcpPort), "--quiet"} + args);
        p.start();
        p.waitForFinished(120000);
        if (stderrText)
            *stderrText = QString::fromLocal8Bit(p.readAllStandardError());
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    };
    EXPECT_EQ(run({"send", in, "--logo", "4"}), 0);
    EXPECT_EQ(run({"get", "--logo", "4", out}), 0);
    QImage back(out);
    ASSERT_FALSE(back.isNull());
    // The BMP read back is converted to RGB32 because the loaded format need not match the
    // generated one.
    EXPECT_EQ(back.convertToFormat(QImage::Format_RGB32), stillLogo());
    // A PNG's transparent pixels go keyed, black; opaque black is kept apart as (1, 1, 1).
    QImage png(8, 4, QImage::Format_ARGB32);
    png.fill(qRgba(30, 60, 90, 255));
    png.setPixel(1, 1, qRgba(255, 255, 255, 0));
    png.setPixel(2, 1, qRgba(0, 0, 0, 255));
    const QString pngIn = dir.filePath("logo.png"), pngOut = dir.filePath("png-back.bmp");
    ASSERT_TRUE(png.save(pngIn, "PNG"));
    EXPECT_EQ(run({"send", pngIn, "--logo", "6"}), 0);
    EXPECT_EQ(run({"get", "--logo", "6", pngOut}), 0);
    const QImage pngBack = QImage(pngOut).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(pngBack.size(), QSize(8, 4));
    // Masking with 0xFFFFFF drops alpha, so only the colour is compared.
    EXPECT_EQ(pngBack.pixel(1, 1) & 0xFFFFFF, 0u);
    EXPECT_EQ(pngBack.pixel(2, 1) & 0xFFFFFF, qRgb(1, 1, 1) & 0xFFFFFF);
    EXPECT_EQ(pngBack.pixel(5, 2) & 0xFFFFFF, qRgb(30, 60, 90) & 0xFFFFFF);

    QString err;
    // An oversize picture must exit with code 2 and print the capacity message on standard error.
    EXPECT_EQ(run({"send", big, "--logo", "1"}, &err), 2);
    EXPECT_TRUE(err.contains("Picture exceed logo size")) << err.toStdString();
    // --keyed together with --frame is also refused with exit code 2.
    EXPECT_EQ(run({"send", in, "--frame", "1", "--keyed"}, &err), 2);
}
