// The "Output" page: the output format items and the value each sends, the
// format and rate compatibility applied both ways, the format and rate fixed
// while an input gives the reference, the list positions kept for the status
// panel; the reference: the list shows REFREQM and writes it, the text names the
// reference in force (REFSTAM, inputs by the operator's names), the warning
// blinks with the main timer while the two differ, "Error" is never offered; the
// sync, test pattern and screen groups; and what the model hides.
#include "picture/output/output_page.h"
#include "core/output/output_tables.h"
#include "support/test_app.h"

#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QtTest>

using namespace varnel;
using namespace varnel::picture;
using namespace varnel::test;

class TestOutputPage : public QObject {
    Q_OBJECT
private slots:
    void formatItems_data();
    void formatItems();
    void compatibility_data();
    void compatibility();
    void formatReportDisablesIncompatibleRates_data();
    void formatReportDisablesIncompatibleRates();
    void rateReportDisablesIncompatibleFormats();
    void statusPanelGetsTheFormatPositions();
    void referenceInForceFixesRateAndFormat_data();
    void referenceInForceFixesRateAndFormat();
    void radioGroups_data();
    void radioGroups();
    void previewPatternsAreCoveredAndReportsWithoutAnItemChangeNothing();
    void singleOutputHidesThePreviewGroups();
    void referenceAndItsWarning();
    void modelHidesReferences_data();
    void modelHidesReferences();
};

void TestOutputPage::formatItems_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("value");
    const QList<std::pair<const char *, int>> table{
        {"852x480       16/9", 5},   {"800x600       4/3", 0},    {"1280x720     16/9", 6},
        {"1024x768     4/3", 1},     {"1280x768     15/9", 7},    {"1366x768     16/9", 8},
        {"1280x800      16/10", 10}, {"1440x900      16/10", 11}, {"1280x1024   5/4", 2},
        {"1400x1050   4/3", 3},      {"1920x1080 16/9", 9},       {"1600x1200   4/3", 4},
        {"1920x1200    16/10", 12},  {"1920x1080 B   16/9", 13},  {"1920x1080 C   16/9", 14},
        {"1920x1080 HD 16/9", 15}};
    for (int i = 0; i < table.size(); ++i)
        QTest::newRow(table[i].first) << i << QString::fromLatin1(table[i].first) << table[i].second;
}

void TestOutputPage::formatItems()
{
    QFETCH(int, item);
    QFETCH(int, value);
    TestApp app(41);
    TSmallCombo *list = app.room<TOutputPage>().formatList();
    QCOMPARE(list->count(), kOutputFormatCount);
    QTEST(list->itemText(item), "caption");
    QCOMPARE(outputFormatItem(std::uint32_t(value)), std::optional<int>(item));
    // Choosing the item sends its value; its report selects it.
    app.receive("OF" + std::to_string(value == 0 ? 1 : 0) + "\r\n");
    // The report just before this picks a value other than the row's (1, or 0 when the row's value
    // is 0), so the click below changes the selection from another item rather than repeating the
    // current one.
    const int from = list->ItemIndex();
    // Opens the drop-down and clicks the menu action at the item's position, at the centre of its
    // geometry, as a user would.
    list->setDroppedDown(true);
    QMenu *menu = list->shownMenu();
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(menu->actions().at(item)).center());
    // The message is the value followed by OF; for example, the row "1920x1080 16/9" sends 9OF.
    QCOMPARE(joined(app.take()), QStringLiteral("%1OF").arg(value));
    QCOMPARE(list->ItemIndex(), from);  // the device's value until it answers
    app.receive("OF" + std::to_string(value) + "\r\n");
    QCOMPARE(list->ItemIndex(), item);
}

// Each row fixes a rate value; the allowed string is read by format value, not by list position.
void TestOutputPage::compatibility_data()
{
    QTest::addColumn<int>("rate");
    QTest::addColumn<QString>("allowed");  // one character per OFMTM value 0..15
    QTest::newRow("50 Hz") << 0 << "1111111111111111";
    QTest::newRow("60 Hz") << 1 << "1111111111111111";
    QTest::newRow("72 Hz") << 2 << "1111011110110000";
    QTest::newRow("75 Hz") << 3 << "1111011110110000";
    QTest::newRow("no such rate") << 4 << "0000000000000000";
}

void TestOutputPage::compatibility()
{
    QFETCH(int, rate);
    QFETCH(QString, allowed);
    // For example, rate 2 (72 Hz) with format 4 reads the fifth character, '0', so rateAllowed
    // must refuse that pair.
    for (std::uint32_t f = 0; f < 16; ++f)
        QCOMPARE(rateAllowed(rate, f), allowed.at(f) == QLatin1Char('1'));
    // Format 16 is past the last value, so every rate, including the valid ones, must refuse it.
    QVERIFY(!rateAllowed(rate, 16));
}

// The rates string is indexed by rate item position; "1100" means only 50 Hz and 60 Hz stay
// enabled. These rows agree with the compatibility table, where 72 and 75 Hz refuse formats 4, 9
// and 15.
void TestOutputPage::formatReportDisablesIncompatibleRates_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("rates");  // enabled rate items
    QTest::newRow("1920x1080 16/9") << 9 << "1100";
    QTest::newRow("1024x768") << 1 << "1111";
    QTest::newRow("1600x1200") << 4 << "1100";
    QTest::newRow("1920x1080 HD") << 15 << "1100";
}

void TestOutputPage::formatReportDisablesIncompatibleRates()
{
    QFETCH(int, format);
    QFETCH(QString, rates);
    TestApp app(41);
    auto &page = app.room<TOutputPage>();
    // A format report selects the matching item and, in the same step, disables the rates that
    // format refuses.
    app.receive("OF" + std::to_string(format) + "\r\n");
    QCOMPARE(page.formatList()->ItemIndex(), *outputFormatItem(std::uint32_t(format)));
    for (int r = 0; r < 4; ++r)
        QCOMPARE(page.rateList()->isItemEnabled(r), rates.at(r) == QLatin1Char('1'));
    // A disabled rate cannot be chosen: stepping down from 60 Hz skips it.
    app.receive("OR1\r\n");
    page.rateList()->setFocus();
    QTest::keyClick(page.rateList(), Qt::Key_Down);
    const QString sent = joined(app.take());
    // From 60 Hz (item 1), Down would land on 72 Hz. When both 72 and 75 Hz are disabled nothing
    // is sent; otherwise the step sends 2OR.
    QCOMPARE(sent, rates == QLatin1String("1100") ? QString() : QStringLiteral("2OR"));
}

void TestOutputPage::rateReportDisablesIncompatibleFormats()
{
    TestApp app(41);
    auto &page = app.room<TOutputPage>();
    // Rate 3 is 75 Hz, which refuses formats 4, 9 and 12 to 15.
    app.receive("OR3\r\n");
    QCOMPARE(page.rateList()->Text(), QStringLiteral("75 Hz"));
    for (int i = 0; i < kOutputFormatCount; ++i) {
        const std::uint32_t v = kOutputFormats[std::size_t(i)].value;
        // The check goes by each item's value, so it holds whatever order the list keeps its items
        // in.
        const bool allowed = v != 4 && v != 9 && v != 12 && v != 13 && v != 14 && v != 15;
        QCOMPARE(page.formatList()->isItemEnabled(i), allowed);
    }
    // 50 Hz allows every format, so the report re-enables all the items disabled above.
    app.receive("OR0\r\n");
    for (int i = 0; i < kOutputFormatCount; ++i)
        QVERIFY(page.formatList()->isItemEnabled(i));
    // Reports only change the display; none of them writes anything back to the device.
    QVERIFY(app.take().empty());
}

void TestOutputPage::statusPanelGetsTheFormatPositions()
{
    TestApp app(41);
    auto &page = app.room<TOutputPage>();
    // Before any format report, both the main position (false) and the preview position (true) are
    // -1.
    QCOMPARE(page.formatItem(false), -1);
    QCOMPARE(page.formatItem(true), -1);
    // Uppercase OF reports the main format and lowercase of the preview one. Value 9 sits at item
    // 10 and value 2 at item 8, and the page stores both in the shell's pair in that order.
    app.receive("OF9\r\nof2\r\n");
    QCOMPARE(app.shell().outputFormatItems, (std::array<int, 2>{10, 8}));
    QCOMPARE(page.formatItem(false), 10);
    QCOMPARE(page.formatItem(true), 8);
    // A window hearing the report after the page reads the new position.
    int seen = -2;
    // This subscriber is registered after the page's. Because it sees 0, the position of value 5,
    // the page has stored the new position before later subscribers run.
    auto probe = app.hub().subscribe(Reg::OFMTM, [&](TVRK_610_d &, int) { seen = app.shell().outputFormatItems[0]; });
    app.receive("OF5\r\n");
    QCOMPARE(seen, 0);
}

// REFSTAM 0 is internal, 1 to 8 are inputs, 9 and 10 are seamless computers, and 11 is the error
// value. Any input fixes the rate, only a seamless computer also fixes the format, and the error
// value fixes neither.
void TestOutputPage::referenceInForceFixesRateAndFormat_data()
{
    QTest::addColumn<int>("refstam");
    QTest::addColumn<bool>("rate");
    QTest::addColumn<bool>("format");
    QTest::newRow("internal") << 0 << true << true;
    QTest::newRow("input 1") << 1 << false << true;
    QTest::newRow("input 3") << 3 << false << true;
    QTest::newRow("input 8") << 8 << false << true;
    QTest::newRow("seamless computer 1") << 9 << false << false;
    QTest::newRow("seamless computer 8") << 10 << false << false;
    QTest::newRow("error") << 11 << true << true;
}

void TestOutputPage::referenceInForceFixesRateAndFormat()
{
    QFETCH(int, refstam);
    TestApp app(41);
    auto &page = app.room<TOutputPage>();
    app.receive("XA9\r\n");  // from fixed, so that each row shows its own effect
    app.receive("XA" + std::to_string(refstam) + "\r\n");
    QTEST(page.rateList()->isEnabled(), "rate");
    QTEST(page.formatList()->isEnabled(), "format");
}

// Radio object names are the stem plus the value. A report is the code plus the value, and a
// choice sends the value plus the code. In a button caption, && stands for one literal ampersand
// rather than a mnemonic.
void TestOutputPage::radioGroups_data()
{
    QTest::addColumn<QString>("stem");
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QString>("code");
    const QStringList syncs{"H && V", "Comp", "SOG"};
    const QStringList patterns{"OFF", "Centering", "Vertical color bar", "Vertical grey scale", "Grid", "Burst"};
    QTest::newRow("main sync") << "RadioButton_OSYNCM" << syncs << "OY";
    QTest::newRow("preview sync") << "RadioButton_OSYNCP" << syncs << "oy";
    QTest::newRow("main pattern") << "RadioButton_OPATM" << patterns << "OP";
    QTest::newRow("screen") << "RadioButton_OSCREEN" << QStringList{"4/3", "16/9"} << "OS";
}

void TestOutputPage::radioGroups()
{
    QFETCH(QString, stem);
    QFETCH(QStringList, captions);
    QFETCH(QString, code);
    TestApp app(41);
    auto radio = [&](int v) { return app.child<QRadioButton>(stem + QString::number(v)); };
    for (int v = 0; v < captions.size(); ++v)
        QCOMPARE(radio(v)->text(), captions[v]);
    // Selecting the last value first means the click on value 0 is a real change, for example
    // sending 0OY for main sync.
    const int last = int(captions.size()) - 1;
    app.receive(code.toStdString() + std::to_string(last) + "\r\n");
    QVERIFY(radio(last)->isChecked());
    radio(0)->click();
    QCOMPARE(joined(app.take()), QStringLiteral("0") + code);
    QVERIFY(radio(last)->isChecked() && !radio(0)->isChecked());  // until the device answers
    app.receive(code.toStdString() + "0\r\n");
    QVERIFY(radio(0)->isChecked() && !radio(last)->isChecked());
}

// For the preview output (true) only patterns 0, 1 and 4 are enabled, while the main output keeps
// all six.
void TestOutputPage::previewPatternsAreCoveredAndReportsWithoutAnItemChangeNothing()
{
    TestApp app(41);
    auto &page = app.room<TOutputPage>();
    for (int v = 0; v < 6; ++v) {
        QCOMPARE(page.patternChoice(true, v)->isEnabled(), v == 0 || v == 1 || v == 4);
        QVERIFY(page.patternChoice(false, v)->isEnabled());
    }
    // Lowercase op is the preview pattern report.
    app.receive("op4\r\n");
    QVERIFY(page.patternChoice(true, 4)->isChecked());
    app.receive("op6\r\n");  // the register allows 6; no item is "6"
    QVERIFY(page.patternChoice(true, 4)->isChecked());
    // An out-of-range report leaves exactly the previous choice checked, not zero or two choices.
    for (int v = 0; v < 6; ++v)
        QCOMPARE(page.patternChoice(true, v)->isChecked(), v == 4);
}

void TestOutputPage::singleOutputHidesThePreviewGroups()
{
    // No device number is given here, so the device report below decides which groups the page
    // shows.
    TestApp app;
    auto &page = app.room<TOutputPage>();
    app.receive(report(Reg::DEV, 44));  // VKA602: one output
    QVERIFY(!page.syncChoice(true, 0)->isVisibleTo(&page));
    QVERIFY(!page.patternChoice(true, 0)->isVisibleTo(&page));
    QVERIFY(page.syncChoice(false, 0)->isVisibleTo(&page));
    QCOMPARE(page.screenCaption()->text(), QStringLiteral("Main"));
    // Reporting device 0 and then device 41 returns to a two-output model, and the preview groups
    // and the joint caption come back.
    app.receive("DEV0\r\nDEV41\r\n");
    QVERIFY(page.syncChoice(true, 0)->isVisibleTo(&page));
    QVERIFY(page.patternChoice(true, 0)->isVisibleTo(&page));
    QCOMPARE(page.screenCaption()->text(), QStringLiteral("Main & Preview"));
}

void TestOutputPage::referenceAndItsWarning()
{
    TestApp app;
    auto &page = app.room<TOutputPage>();
    // XR2 requests input 2 while XA0 reports the internal rate in force, so the two differ and the
    // warning names the requested input.
    app.receive("XR2\r\nXA0\r\n");
    QCOMPARE(page.referenceText()->text(), QStringLiteral("Internal Rate"));
    QCOMPARE(page.referenceWarning()->text(), QStringLiteral("No signal or incompatible signal on Input 2"));
    QCOMPARE(page.referenceList()->ItemIndex(), 2);
    // The warning's starting visibility is recorded, so the test holds whatever phase the blink is
    // in.
    const bool before = page.referenceWarning()->isHidden();
    // Each tick of the main timer toggles the warning's visibility, so two ticks bring it back.
    app.tick();
    QCOMPARE(page.referenceWarning()->isHidden(), !before);
    app.tick();
    QCOMPARE(page.referenceWarning()->isHidden(), before);
    // The operator's name of an input names its reference.
    app.shell().settings.names.inputs[2] = QStringLiteral("Camera");
    app.receive("XA3\r\n");
    QCOMPARE(page.referenceText()->text(), QStringLiteral("Camera"));
    // Once the reference in force matches the request, the warning is hidden and the blinking
    // stops showing it.
    app.receive("XA2\r\n");
    QVERIFY(page.referenceWarning()->isHidden());
    QVERIFY(!page.referenceList()->isItemVisible(app::kReferenceError));
    QVERIFY(app.take().empty());
    // A choice writes REFREQM and shows the device's value until it answers.
    QTest::keyClick(page.referenceList(), Qt::Key_Down);
    // Down from item 2 selects input 3 and sends 3XR, but the list stays on 2 until a report
    // arrives.
    QCOMPARE(joined(app.take()), QStringLiteral("3XR"));
    QCOMPARE(page.referenceList()->ItemIndex(), 2);
}

// Reference list item k, for k from 1 to 8, is input k. Item 9 is seamless computer 1, and item 10
// is seamless computer 8.
void TestOutputPage::modelHidesReferences_data()
{
    QTest::addColumn<int>("dev");
    QTest::addColumn<int>("inputs");
    QTest::addColumn<bool>("seamless1");
    QTest::newRow("VRK610") << 41 << 8 << true;
    QTest::newRow("TBA301: four inputs, no effects") << 50 << 4 << false;
    QTest::newRow("TBE310: four inputs") << 89 << 4 << true;
}

void TestOutputPage::modelHidesReferences()
{
    QFETCH(int, dev);
    QFETCH(int, inputs);
    TestApp app;
    app.receive(report(Reg::DEV, std::uint32_t(dev)));
    TSmallCombo *list = app.room<TOutputPage>().referenceList();
    for (int k = 1; k <= 8; ++k)
        QCOMPARE(list->isItemVisible(k), k <= inputs);
    QTEST(list->isItemVisible(9), "seamless1");
    // Seamless computer 8 is offered only on eight-input models.
    QCOMPARE(list->isItemVisible(10), inputs == 8);
}

QTEST_MAIN(TestOutputPage)
#include "tst_output_page.moc"
