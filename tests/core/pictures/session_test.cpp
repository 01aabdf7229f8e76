// The nested event loop of RunTransfer and WaitForDevice is refused in a window
// program: this test program's application is a QGuiApplication, as every
// window program's is. Against a device that would take the picture, nothing
// reaches the link, no event is delivered from inside the calls, and the driver
// keeps its mode and receive handler.
#include "core/pictures/picture_session.h"
#include "device/transfer/fake_picture_device.h"

#include <QGuiApplication>
#include <QTimer>

#include <gtest/gtest.h>

using namespace varnel;
using namespace varnel::logos;

namespace {

QGuiApplication &guiApp()
{
    static int argc = 1;
    static char name[] = "varnel_logos_session_test";
    static char *argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication instance(argc, argv);
    return instance;
}

}  // namespace

TEST(PictureSessionTest, NestedEventLoopIsRefusedInAWindowProgram)
{
    guiApp();
    ASSERT_TRUE(InWindowProgram());

    TVRK_610_d driver;
    auto d = std::make_unique<test::FakePictureDevice>();
    test::FakePictureDevice *device = d.get();
    driver.setTransport(tConnectionType::CON_RS232, std::move(d));
    driver.setConType(tConnectionType::CON_RS232);
    NotificationHub hub(driver);
    int handlerCalls = 0;
    auto console = hub.subscribe(Event::OnRecString, [&](TVRK_610_d &, int) { ++handlerCalls; });
    const tConnectionMode modeBefore = driver.ConMode();

    // An event waiting in the queue: a nested loop would deliver it.
    bool delivered = false;
    QTimer::singleShot(0, [&] { delivered = true; });

    WorkPicture picture;
    picture.image = QImage(16, 8, kWorkFormat);
    picture.image.fill(Qt::red);
    TransferJob job;
    job.kindCode = kKindStillLogo;
    job.slotIndex = 1;
    int progressCalls = 0;
    TransferStats stats;
    stats.sends = 77;
    TransferWatch watch;
    watch.progress = [&](double) { ++progressCalls; };
    watch.stats = &stats;
    EXPECT_EQ(RunTransfer(hub, picture, job, watch), kTextNestedLoopRefused);

    int stopCalls = 0;
    EXPECT_FALSE(WaitForDevice(driver, 5000, [&] {
        ++stopCalls;
        return false;
    }));

    EXPECT_FALSE(delivered) << "an event was delivered from inside the calls";
    EXPECT_EQ(stopCalls, 0);
    EXPECT_EQ(progressCalls, 0);
    EXPECT_EQ(stats.sends, 77u) << "the statistics are left alone";
    EXPECT_EQ(device->records, 0);
    EXPECT_TRUE(device->bauds.empty());
    EXPECT_EQ(driver.ConMode(), modeBefore);
    EXPECT_FALSE(hub.diverted(eventOf(Event::OnRecString)));
    driver.ReceiveText("CN1\r\n");
    EXPECT_EQ(handlerCalls, 1) << "the received text still reaches its subscribers";

    QCoreApplication::processEvents();
    EXPECT_TRUE(delivered) << "the event was waiting all along";
    QCoreApplication::processEvents();  // answers of a transfer, had one been started
    EXPECT_EQ(device->records, 0);
    EXPECT_FALSE(device->complete);
}
