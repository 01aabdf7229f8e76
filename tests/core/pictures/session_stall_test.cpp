// A retrieval the device never finishes is stopped by the stall guard, and the
// result says so: the operator did not abort it. Runs about half a second.
#include "core/pictures/picture_session.h"
#include "device/transfer/fake_picture_device.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace varnel;
using namespace varnel::logos;

namespace {

QCoreApplication &coreApp()
{
    static int argc = 1;
    static char name[] = "varnel_logos_session_stall_test";
    static char *argv[] = {name, nullptr};
    static QCoreApplication instance(argc, argv);
    return instance;
}

}  // namespace

TEST(PictureSessionStallTest, AStalledRetrievalSaysWhyItStopped)
{
    coreApp();
    TVRK_610_d driver;
    auto d = std::make_unique<test::FakePictureDevice>();
    d->silentFrom = 1;  // takes the retrieval request and never answers it
    driver.setTransport(tConnectionType::CON_RS232, std::move(d));
    driver.setConType(tConnectionType::CON_RS232);
    NotificationHub hub(driver);

    WorkPicture picture;
    TransferJob job;
    job.sending = false;
    job.kindCode = kKindStillLogo;
    job.slotIndex = 1;
    TransferWatch watch;
    watch.stallMs = 400;
    const std::string result = RunTransfer(hub, picture, job, watch);
    EXPECT_EQ(result, "Transfer stopped: the device sent no end of the picture in 1 s.");
    EXPECT_NE(result, kTextAborted);
    EXPECT_EQ(driver.ConMode(), tConnectionMode::MODE_VAR);

    // Stopped by the operator, it stays the operator's abort.
    watch.stop = [] { return true; };
    watch.stallMs = 60000;
    EXPECT_EQ(RunTransfer(hub, picture, job, watch), kTextAborted);
}
