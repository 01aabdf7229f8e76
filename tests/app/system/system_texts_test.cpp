// The device-wide commands' plain rules: key-locking captions and the value
// each item sends, the stand-by delay text, the projector message's bytes,
// names and limit, the baud rate items against the register, the key strokes it takes, its read-back, and the EDID
// window's snapshot rule.
#include "app/system/edid_snapshot.h"
#include "app/system/projector_message.h"
#include "app/system/system_texts.h"
#include "device/registers/register_table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace varnel::app {
namespace {

TEST(KeyLocking, CaptionsAndWritesForEveryState)
{
    struct Row {
        std::uint32_t lock;
        const char *all, *menu, *input;
        std::uint32_t allSends, menuSends, inputSends;
    };
    const Row rows[] = {
        {0, "All     : Unlock", "Menu: Unlock", "Input: Unlock", 3, 1, 2},
        {1, "All     : Unlock", "Menu: Locked", "Input: Unlock", 3, 0, 3},
        {2, "All     : Unlock", "Menu: Unlock", "Input: Locked", 3, 3, 0},
        {3, "All     : Locked", "Menu: Locked", "Input: Locked", 0, 2, 1},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.lock);
        EXPECT_EQ(lockCaption(LockItem::All, r.lock).toStdString(), r.all);
        EXPECT_EQ(lockCaption(LockItem::Menu, r.lock).toStdString(), r.menu);
        EXPECT_EQ(lockCaption(LockItem::Input, r.lock).toStdString(), r.input);
        EXPECT_EQ(lockAfter(LockItem::All, r.lock), r.allSends);
        EXPECT_EQ(lockAfter(LockItem::Menu, r.lock), r.menuSends);
        EXPECT_EQ(lockAfter(LockItem::Input, r.lock), r.inputSends);
    }
}

TEST(StandByDelay, Text)
{
    const std::pair<std::uint32_t, const char *> rows[] = {
        {0, "Off"}, {1, "0h : 1min"}, {59, "0h : 59min"}, {60, "1h : 0min"}, {75, "1h : 15min"}, {255, "4h : 15min"}};
    for (const auto &[minutes, text] : rows)
        EXPECT_EQ(standByDelayText(minutes).toStdString(), text) << minutes;
}

TEST(ProjectorMessage, NamesBytesAndJoinsThem)
{
    ProjectorMessage m;
    for (std::uint8_t b : {65, 13, 66, 0, 32, 31, 0x80, 0xE9})
        ASSERT_TRUE(m.append(b));
    EXPECT_EQ(m.description(),
              QStringLiteral("A+Carriage return+B+Null+Space+Unit separator+\u20AC+\u00E9"));
    EXPECT_EQ(m.toSend(), (std::vector<std::uint8_t>{65, 13, 66, 0, 32, 31, 0x80, 0xE9, 0}));
    m.clear();
    EXPECT_TRUE(m.description().isEmpty());
    EXPECT_EQ(m.toSend(), std::vector<std::uint8_t>{0});
}

TEST(ProjectorRates, AgreeWithTheRegister)
{
    // Each item sends a value the register holds, and the register's own
    // description gives that value the item's rate ("2 1200").
    const RegisterInfo &rate = registerInfo(Reg::MESSRATE);
    const std::string meaning(rate.meaning);
    std::set<std::uint32_t> values;
    for (const ProjectorRate &r : kProjectorRates) {
        SCOPED_TRACE(std::string(r.caption));
        EXPECT_GE(std::int64_t(r.value), std::int64_t(rate.minimum));
        EXPECT_LE(std::int64_t(r.value), std::int64_t(rate.maximum));
        EXPECT_TRUE(values.insert(r.value).second);
        const std::string baud(r.caption.substr(0, r.caption.find(' ')));
        EXPECT_NE(meaning.find(std::to_string(r.value) + " " + baud), std::string::npos) << meaning;
    }
    EXPECT_EQ(values.size(), std::size_t(rate.maximum - rate.minimum + 1));  // every value has its item
}

TEST(ProjectorMessage, TakesNoMoreThanTheDeviceHolds)
{
    // The device's message pointer runs 0..50: 50 bytes, the 0 in the last place.
    ASSERT_EQ(projectorMessageCapacity(), 50u);
    ProjectorMessage m;
    for (int i = 0; i < 50; ++i)
        ASSERT_TRUE(m.append(std::uint8_t('a' + i % 26)));
    EXPECT_FALSE(m.append('z'));
    EXPECT_EQ(m.bytes().size(), 50u);
    EXPECT_EQ(m.toSend().size(), 51u);
    EXPECT_EQ(m.description().count(QLatin1Char('+')), 49);
}

TEST(ProjectorMessage, KeyStrokes)
{
    struct Row {
        int key;
        bool control;
        QString text;
        std::optional<std::uint8_t> byte;
    };
    const Row rows[] = {
        {Qt::Key_A, false, QStringLiteral("A"), 65},
        {Qt::Key_A, false, QStringLiteral("a"), 97},
        {Qt::Key_Return, false, QStringLiteral("\r"), 13},
        {Qt::Key_Enter, false, QStringLiteral("\r"), 13},
        {Qt::Key_Tab, false, QStringLiteral("\t"), 9},
        {Qt::Key_Backspace, false, QStringLiteral("\b"), 8},
        {Qt::Key_Escape, false, QStringLiteral("\x1b"), 27},
        {Qt::Key_A, true, QStringLiteral("\x01"), 1},
        {Qt::Key_Z, true, QStringLiteral("\x1a"), 26},
        {Qt::Key_E, false, QStringLiteral("\u00E9"), 0xE9},
        {Qt::Key_unknown, false, QStringLiteral("\u20AC"), 0x80},
        {Qt::Key_Question, false, QStringLiteral("?"), 63},
        {Qt::Key_unknown, false, QStringLiteral("\u4E2D"), std::nullopt},  // not in the code page
        {Qt::Key_Shift, false, QString(), std::nullopt},
    };
    for (const Row &r : rows)
        EXPECT_EQ(keyByte(r.key, r.control, r.text), r.byte) << r.key << " " << r.text.toStdString();
}

TEST(MessageReadBack, ZeroEndsTheMessageAtTheDevicePosition)
{
    MessageReadBack rb;
    EXPECT_FALSE(rb.report(72, 0));
    EXPECT_FALSE(rb.report(73, 1));
    EXPECT_FALSE(rb.report(33, 2));
    EXPECT_FALSE(rb.report(99, 300));  // beyond the buffer: ignored
    const auto message = rb.report(0, 2);
    ASSERT_TRUE(message);
    EXPECT_EQ(*message, (std::vector<std::uint8_t>{72, 73, 33}));
    // The buffer was cleared: an empty message reads back empty.
    EXPECT_EQ(rb.report(0, 5), std::vector<std::uint8_t>{});
    // Only slots up to the position count.
    rb.report(1, 0);
    rb.report(2, 3);
    EXPECT_EQ(rb.report(0, 1), std::vector<std::uint8_t>{1});
}

TEST(EdidSnapshot, SentBackOnlyWhenAChoiceWasSent)
{
    EdidSnapshot s;
    s.open(5, 1);
    EXPECT_FALSE(s.cancel());  // nothing chosen: the device keeps its values
    s.open(5, 1);
    s.choiceSent();
    EXPECT_EQ(s.cancel(), (std::pair<std::uint32_t, std::uint32_t>{5, 1}));
    EXPECT_FALSE(s.cancel());  // once
    s.choiceSent();
    s.open(7, 0);  // a new opening forgets the earlier choice
    EXPECT_FALSE(s.cancel());
}

}  // namespace
}  // namespace varnel::app
