// The "EDID DVI" window: a choice is sent at once, "Apply" stores it, "Cancel"
// or closing sends the snapshot back only after a choice; formats the EDID
// cannot hold are disabled; the device's reports select the items and enable
// the rates the format allows, but only with a model connected.
#include "app/system/edid_dvi.h"
#include "support/test_app.h"

#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <QStandardItemModel>
#include <QtTest>

using namespace varnel;
using namespace varnel::app;
using namespace varnel::test;

// The EDID window's tests. Each one builds a fresh app, so a snapshot or a choice never leaks into
// another test.
class TestEdidDvi : public QObject {
    Q_OBJECT
private slots:
    void choicesAreSentAtOnceAndApplyStores();
    void abandoning_data();
    void abandoning();
    void formatsTheEdidCannotHoldAreDisabled();
    void reportsSelectTheItems();
};

namespace {

// QComboBox's default model is a QStandardItemModel, and a disabled entry is an item whose enabled
// flag is off. This helper reads that flag.
bool itemEnabled(QComboBox *box, int i)
{
    return qobject_cast<QStandardItemModel *>(box->model())->item(i)->isEnabled();
}

// Opens the window the way the operator does, through the menu action rather than by showing the
// widget.
void openFromTheMenu(TestApp &app)
{
    app.window->findChild<QAction *>(QStringLiteral("actionEdidDvi"))->trigger();
}

}  // namespace

void TestEdidDvi::choicesAreSentAtOnceAndApplyStores()
{
    TestApp app(41);
    openFromTheMenu(app);
    QVERIFY(app.startupWindow("TForm_EDIDDVI")->isVisible());
    auto *format = app.child<QComboBox>(QStringLiteral("ComboBox_EDIDFormat"));
    auto *rate = app.child<QComboBox>(QStringLiteral("ComboBox_EDIDRate"));
    QCOMPARE(format->count(), 16);
    QCOMPARE(rate->count(), 4);
    // Activation alone sends the value, the same as a user pick, without any Apply.
    emit format->activated(3);  // "1024x768     4/3" is value 1
    emit rate->activated(2);
    // Each choice is written at once, in the order it was made, the format and then the rate.
    QCOMPARE(joined(app.take()), QStringLiteral("1EM 2ER"));
    app.child<QPushButton>(QStringLiteral("Button_EDIDApply"))->click();
    // Apply sends one store write and closes the window.
    QCOMPARE(joined(app.take()), QStringLiteral("1ES"));
    QVERIFY(!app.startupWindow("TForm_EDIDDVI")->isVisible());
}

void TestEdidDvi::abandoning_data()
{
    QTest::addColumn<bool>("chosen");
    QTest::addColumn<bool>("byClose");
    QTest::addColumn<QString>("sent");
    // What is sent back is the pair reported before the window opened: format 8 and rate 1.
    QTest::newRow("cancel after a choice") << true << false << "8EM 1ER";
    QTest::newRow("close after a choice") << true << true << "8EM 1ER";
    QTest::newRow("cancel, nothing chosen") << false << false << "";
    QTest::newRow("close, nothing chosen") << false << true << "";
}

void TestEdidDvi::abandoning()
{
    QFETCH(bool, chosen);
    QFETCH(bool, byClose);
    QFETCH(QString, sent);
    TestApp app(41);
    // These two reports come before the window opens, so they become the snapshot that opening
    // takes.
    app.receive(report(Reg::EDIDFMT, 8));
    app.receive(report(Reg::EDIDRATE, 1));
    openFromTheMenu(app);
    if (chosen) {
        // Item 0 sends 5, which differs from the reported 8, so a restore has something to undo.
        emit app.child<QComboBox>(QStringLiteral("ComboBox_EDIDFormat"))->activated(0);
        QCOMPARE(joined(app.take()), QStringLiteral("5EM"));
    }
    QWidget *w = app.startupWindow("TForm_EDIDDVI");
    // Closing and Cancel must take the same path. Both rows of each kind expect the same writes.
    if (byClose)
        w->close();
    else
        app.child<QPushButton>(QStringLiteral("Button_EDIDCancel"))->click();
    QCOMPARE(joined(app.take()), sent);
    QVERIFY(!w->isVisible());
}

void TestEdidDvi::formatsTheEdidCannotHoldAreDisabled()
{
    TestApp app(41);
    // The window is never opened here: the disabled entries are fixed from the start, before any
    // report.
    auto *format = app.child<QComboBox>(QStringLiteral("ComboBox_EDIDFormat"));
    QStringList disabled;
    for (int i = 0; i < format->count(); ++i)
        if (!itemEnabled(format, i))
            disabled << format->itemText(i);
    QCOMPARE(disabled, (QStringList{"1920x1080 C   16/9", "1920x1080 HD 16/9"}));
}

void TestEdidDvi::reportsSelectTheItems()
{
    TestApp app(41);
    auto *format = app.child<QComboBox>(QStringLiteral("ComboBox_EDIDFormat"));
    auto *rate = app.child<QComboBox>(QStringLiteral("ComboBox_EDIDRate"));
    app.receive(report(Reg::EDIDFMT, 4));  // "1600x1200   4/3": 50 and 60 Hz only
    app.receive(report(Reg::EDIDRATE, 1));
    QCOMPARE(format->currentText(), QStringLiteral("1600x1200   4/3"));
    QCOMPARE(rate->currentIndex(), 1);
    QVERIFY(itemEnabled(rate, 0) && itemEnabled(rate, 1) && !itemEnabled(rate, 2) && !itemEnabled(rate, 3));
    // Format 1 allows all four rates, so the last rate item becomes enabled again.
    app.receive(report(Reg::EDIDFMT, 1));
    QVERIFY(itemEnabled(rate, 3));
    // Reports only select and enable items and never cause a write.
    QCOMPARE(joined(app.take()), QString());
    // Without a model the reports are not shown.
    app.receive(report(Reg::DEV, 0));
    app.receive(report(Reg::EDIDFMT, 4));
    // The combo stays on value 1's item, the last report shown before DEV reported 0.
    QCOMPARE(format->currentText(), QStringLiteral("1024x768     4/3"));
}

QTEST_MAIN(TestEdidDvi)
#include "tst_edid_dvi.moc"
