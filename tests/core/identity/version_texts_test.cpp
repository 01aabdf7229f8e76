// Version texts and the version check: the firmware version with its minor
// number padded below 10, checksums in at least four upper-case hexadecimal
// digits, this build's version in four numbers, and which notice a VERV asks for
// (none for a DEV outside the catalogue, nor for DEV 0 after the device was lost).
#include "core/identity/app_version.h"
#include "core/identity/version_texts.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

using namespace varnel::app;

namespace {

TEST(VersionTexts, DeviceVersion)
{
    const std::pair<std::uint32_t, const char *> cases[] = {
        {0x0109, "1.09"}, {0x0203, "2.03"}, {0x020C, "2.12"}, {0x0200, "2.00"},
        {0x0A0A, "10.10"}, {0xFFFF, "255.255"}, {0, "0.00"}, {412, "1.156"},
    };
    for (const auto &[verupd, text] : cases)
        EXPECT_EQ(deviceVersion(verupd), text) << verupd;
}

TEST(VersionTexts, ChecksumsInFourHexDigitsAtLeast)
{
    EXPECT_EQ(checksumText("R  = ", 10), "R  = 000A");
    EXPECT_EQ(checksumText("K  = ", 0xA5C3), "K  = A5C3");
    EXPECT_EQ(checksumText("I1 = ", 0), "I1 = 0000");
    EXPECT_EQ(checksumText("O  = ", 0x12345), "O  = 12345");
}

TEST(VersionTexts, ApplicationVersionIsTheBuildsFourNumbers)
{
    const std::string v = applicationVersion();
    const QStringList parts = QString::fromStdString(v).split(QLatin1Char('.'));
    ASSERT_EQ(parts.size(), 4) << v;
    for (const QString &part : parts) {
        bool number = false;
        part.toUInt(&number);
        EXPECT_TRUE(number && !part.isEmpty() && !part.startsWith(QLatin1Char('+'))) << v;
    }
    EXPECT_EQ(v, std::to_string(kAppVersion[0]) + "." + std::to_string(kAppVersion[1]) + "." +
                     std::to_string(kAppVersion[2]) + "." + std::to_string(kAppVersion[3]));
}

TEST(VersionTexts, UpdateAdvice)
{
    struct Case {
        std::uint32_t dev, verv;
        UpdateAdvice advice;
    };
    const Case cases[] = {
        {41, 13, UpdateAdvice::None},
        {41, 14, UpdateAdvice::Software},
        {41, 12, UpdateAdvice::Firmware},
        {89, 0, UpdateAdvice::Firmware},
        {70, 65535, UpdateAdvice::Software},
        {0, 14, UpdateAdvice::None},   // the device was lost: "Unknown" says nothing
        {0, 0, UpdateAdvice::None},
        {66, 14, UpdateAdvice::None},  // accepted by the link, no catalogue model
        {99, 12, UpdateAdvice::None},
    };
    for (const Case &c : cases)
        EXPECT_EQ(updateAdvice(c.dev, c.verv), c.advice) << c.dev << " " << c.verv;
    EXPECT_EQ(updateNoticeText(UpdateAdvice::Software),
              "       New Remote Control Software available, download update recommended !");
    EXPECT_EQ(updateNoticeText(UpdateAdvice::Firmware),
              "        New Rezize Vurad Firmware available, download update recommended !");
    EXPECT_EQ(updateNoticeText(UpdateAdvice::None), "");
}

}  // namespace
