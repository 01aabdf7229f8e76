// The "Message projector" window: key strokes become bytes (shown by name),
// "Ok" sends them with the terminating 0 to the "on" or "off" register, "Clear"
// empties the device's message with controls the device knows (a terminating 0 at
// the rewound pointer), "Cancel" sends nothing, no more bytes than the device's
// message pointer reaches (50), and a message the device reports back appears
// as if typed.
#include "app/system/message_projector.h"
#include "support/test_app.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace varnel;
using namespace varnel::app;
using namespace varnel::test;

// The message window's tests. Each builds its own app and reaches the single window through the
// room helper below.
class TestMessageProjector : public QObject {
    Q_OBJECT
private slots:
    void typedKeysAreSentWithTheTerminatingZero_data();
    void typedKeysAreSentWithTheTerminatingZero();
    void cancelSendsNothingAndShowingEmpties();
    void clearEmptiesTheDeviceMessage_data();
    void clearEmptiesTheDeviceMessage();
    void noMoreThanTheDeviceHolds();
    void readBackShowsTheDeviceMessage();
};

namespace {

// Returns the app's one message window, so every call in a test works on the same instance and its
// message.
TForm_MessageProjector &window(TestApp &app)
{
    return app.room<TForm_MessageProjector>();
}

}  // namespace

void TestMessageProjector::typedKeysAreSentWithTheTerminatingZero_data()
{
    QTest::addColumn<bool>("on");
    QTest::addColumn<QString>("sent");
    // Every byte is its own write, the decimal value and then the register's suffix, in typed
    // order with the 0 last. Only the suffix changes between the two rows.
    QTest::newRow("on") << true << "65wo 13wo 66wo 1wo 27wo 0wo";
    QTest::newRow("off") << false << "65wf 13wf 66wf 1wf 27wf 0wf";
}

void TestMessageProjector::typedKeysAreSentWithTheTerminatingZero()
{
    QFETCH(bool, on);
    QFETCH(QString, sent);
    TestApp app(41);
    // showFor picks the register that Ok writes to and shows the window.
    window(app).showFor(on);
    auto *entry = app.child<QLineEdit>(QStringLiteral("Edit_Message"));
    QTest::keyClick(entry, 'A');
    QTest::keyClick(entry, Qt::Key_Return);
    QTest::keyClick(entry, 'B');
    // Ctrl+A becomes byte 1 through keyByte's control rule, and the description names it "Start of
    // heading".
    QTest::keyClick(entry, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(entry, Qt::Key_Escape);
    QVERIFY(window(app).isVisible());  // Esc is a byte here, it does not close
    QCOMPARE(app.child<QLineEdit>(QStringLiteral("Edit_MessageInformation"))->text(),
             QStringLiteral("A+Carriage return+B+Start of heading+Escape"));
    // The entry shows only the printable strokes. Control bytes appear only in the description
    // line.
    QCOMPARE(entry->text(), QStringLiteral("AB"));
    // Typing builds the message locally, and nothing reaches the device until Ok.
    QCOMPARE(joined(app.take()), QString());
    app.child<QPushButton>(QStringLiteral("Button_MessageOk"))->click();
    QCOMPARE(joined(app.take()), sent);
    QVERIFY(!window(app).isVisible());
}

void TestMessageProjector::cancelSendsNothingAndShowingEmpties()
{
    TestApp app(41);
    window(app).showFor(true);
    QTest::keyClick(app.child<QLineEdit>(QStringLiteral("Edit_Message")), Qt::Key_X);
    app.child<QPushButton>(QStringLiteral("Button_MessageCancel"))->click();
    QVERIFY(!window(app).isVisible());
    QCOMPARE(joined(app.take()), QString());
    // Showing again starts from an empty message, even though X was typed before Cancel.
    window(app).showFor(false);
    QVERIFY(window(app).message().bytes().empty());
    QVERIFY(app.child<QLineEdit>(QStringLiteral("Edit_MessageInformation"))->text().isEmpty());
    // Ok on an empty message still sends the terminating 0.
    app.child<QPushButton>(QStringLiteral("Button_MessageOk"))->click();
    QCOMPARE(joined(app.take()), QStringLiteral("0wf"));
}

void TestMessageProjector::clearEmptiesTheDeviceMessage_data()
{
    QTest::addColumn<bool>("on");
    QTest::addColumn<QString>("sent");
    // Clear sends a control write, a 0 to the window's own message register, then a second control
    // write. The first control value differs between on and off, and the last is the same for
    // both.
    QTest::newRow("on") << true << "1wt 0wo 3wt";
    QTest::newRow("off") << false << "2wt 0wf 3wt";
}

void TestMessageProjector::clearEmptiesTheDeviceMessage()
{
    QFETCH(bool, on);
    QFETCH(QString, sent);
    TestApp app(41);
    window(app).showFor(on);
    // type() feeds one byte without a key event, so there is something for Clear to discard.
    window(app).type('Q');
    app.child<QPushButton>(QStringLiteral("Button_MessageClear"))->click();
    QCOMPARE(joined(app.take()), sent);
    QVERIFY(window(app).message().bytes().empty());
    QVERIFY(app.child<QLineEdit>(QStringLiteral("Edit_Message"))->text().isEmpty());
    // Clear keeps the window open in the same on or off mode.
    QCOMPARE(window(app).onMode(), on);
    QVERIFY(window(app).isVisible());
}

void TestMessageProjector::noMoreThanTheDeviceHolds()
{
    TestApp app(41);
    window(app).showFor(true);
    QCOMPARE(app.child<QLabel>(QStringLiteral("Label_MessageLimit"))->text(), QStringLiteral("50 bytes at most"));
    auto *entry = app.child<QLineEdit>(QStringLiteral("Edit_Message"));
    for (int i = 0; i < 60; ++i)
        QTest::keyClick(entry, 'Z');
    // The ten strokes past the limit are dropped by both the message and the entry.
    QCOMPARE(entry->text().size(), 50);
    app.child<QPushButton>(QStringLiteral("Button_MessageOk"))->click();
    // Positions 0..50 of the device's message: 50 bytes and the terminating 0.
    const std::vector<std::string> writes = app.take();
    // Ok makes one write per byte, 50 in all, and then the 0.
    QCOMPARE(writes.size(), std::size_t(51));
    QCOMPARE(QString::fromStdString(writes.back()), QStringLiteral("0wo"));
}

void TestMessageProjector::readBackShowsTheDeviceMessage()
{
    TestApp app(41);
    window(app).showFor(true);
    // Each pair is a position report followed by the byte at that position.
    const std::pair<std::uint32_t, std::uint32_t> on[] = {{0, 79}, {1, 78}, {2, 13}};
    for (const auto &[pos, byte] : on) {
        app.receive(report(Reg::IMESSON, pos));
        app.receive(report(Reg::MESSON, byte));
    }
    QVERIFY(window(app).message().bytes().empty());  // not before the end
    // A 0 byte ends the message at the last reported position, 2, so slots 0 to 2 become the
    // message and are shown by name.
    app.receive(report(Reg::MESSON, 0));
    QCOMPARE(app.child<QLineEdit>(QStringLiteral("Edit_MessageInformation"))->text(),
             QStringLiteral("O+N+Carriage return"));
    // The "off" message read back does not land in the "on" window.
    app.receive(report(Reg::IMESSOFF, 0));
    // The off message's byte and its ending 0 reach the off read-back only, and the shown message
    // keeps its three bytes.
    app.receive(report(Reg::MESSOFF, 70));
    app.receive(report(Reg::MESSOFF, 0));
    QCOMPARE(window(app).message().bytes().size(), std::size_t(3));
    // Reading a message back writes nothing to the device.
    QCOMPARE(joined(app.take()), QString());
}

QTEST_MAIN(TestMessageProjector)
#include "tst_message_projector.moc"
