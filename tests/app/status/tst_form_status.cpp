// The "Status" window: the device's reports reach the panel's cells (through the
// per-channel signal-type cache, the output page's format positions and the
// operator's names), the model's flags blank its sections, stray zeros leave
// cells empty, and nothing is ever written back.
#include "app/status/form_status.h"
#include "app/status/status_control.h"
#include "support/test_app.h"

#include <QtTest>

using namespace varnel;
using namespace varnel::app;
using namespace varnel::test;

// Qt Test runs each private slot as a test; the _data slots feed rows to the slot of the same
// name.
class TestFormStatus : public QObject {
    Q_OBJECT
private slots:
    // Reads one sample cell per section after the register reports, as texts, rather than the
    // whole grid.
    void reportsFillTheCells();
    void channelZeroSignalTypeAppliesToEveryInput();
    void strayZerosLeaveTheFrequenciesEmpty_data();
    void strayZerosLeaveTheFrequenciesEmpty();
    void modelsBlankTheirMissingSections_data();
    void modelsBlankTheirMissingSections();
    void namesShowAfterTheyChange();
    void aToolWindowThatFitsThePanel();
};

namespace {

// Register reports mirroring palOnMain in the cell test: time base 2700, line duration 864 and
// frame duration 625, so the expected frequencies are the same 31KHz and 50Hz.
void livePalOnInput3(TestApp &app)
{
    // Each pair goes through app.receive as a separate report, as the device would send them; the
    // list order is the delivery order.
    for (const auto &[reg, value] : std::initializer_list<std::pair<Reg, std::uint32_t>>{
             {Reg::UNITy, 2700}, {Reg::PCHAN, 3}, {Reg::PRGBI, 6}, {Reg::ICHM, 3}, {Reg::ILDM, 864},
             {Reg::IFDM, 625}, {Reg::IPSIGM, 1}, {Reg::IHPOLM, 1}, {Reg::IFAMM, 13}, {Reg::OFMTM, 1},
             {Reg::REFFRQM, 5000}, {Reg::LPIXELSIZ1M, 720}, {Reg::LLINESIZ1M, 576}})
        app.receive(report(reg, value));
}

}  // namespace

void TestFormStatus::reportsFillTheCells()
{
    // Model 41 is the row "eight inputs, logos, preview" in modelsBlankTheirMissingSections_data,
    // so every section of the panel is present.
    TestApp app(41);
    livePalOnInput3(app);
    auto &panel = app.room<TForm_Status>().panel();
    // Pairs are (row, column) in the input grid: row 1 is the main source, 2 the signal type, 3
    // the format, 4 and 5 the line and frame frequencies, 6 the sync and its polarities.
    const QStringList input{panel.inputCell(1, 0), panel.inputCell(1, 1), panel.inputCell(2, 0), panel.inputCell(3, 0),
                            panel.inputCell(4, 1), panel.inputCell(5, 1), panel.inputCell(6, 1), panel.inputCell(6, 2)};
    QCOMPARE(input, (QStringList{"Main:", "Input 3", "Computer,S.O.G.", "1024x768", "31KHz", "50Hz", "H & V", "H+ V-"}));
    // OFMTM 1 is the list's fourth item; the preview output runs at 60 Hz once
    // the main's rate is known.
    const QStringList output{panel.outputCell(1, 1), panel.outputCell(2, 1), panel.outputCell(3, 1),
                             panel.outputCell(6, 1), panel.outputCell(14, 1)};
    // The output name arrives in upper case although the operator's name is "Output 1"; 720 x 576
    // comes from the LPIXELSIZ1M and LLINESIZ1M reports.
    QCOMPARE(output, (QStringList{"OUTPUT 1", "1024x768     4/3", "720 x 576", "50 Hz", "60 Hz"}));
    // take() drains what the app queued for the device; an empty join shows that filling the panel
    // sent nothing.
    QCOMPARE(joined(app.take()), QString());
}

void TestFormStatus::channelZeroSignalTypeAppliesToEveryInput()
{
    TestApp app(41);
    livePalOnInput3(app);
    // ICHP names channel 5, whose signal type the preview row 9 then shows.
    app.receive(report(Reg::ICHP, 5));
    // PCHAN selects the channel the next PRGBI applies to; channel 0 makes that value apply to
    // every input, so the order PCHAN then PRGBI matters.
    app.receive(report(Reg::PCHAN, 0));
    app.receive(report(Reg::PRGBI, 9));
    auto &panel = app.room<TForm_Status>().panel();
    QCOMPARE(panel.inputCell(2, 0), QStringLiteral("HDTV YUV"));
    QCOMPARE(panel.inputCell(9, 0), QStringLiteral("HDTV YUV"));
    // A later report for one channel changes that channel only.
    app.receive(report(Reg::PCHAN, 5));
    app.receive(report(Reg::PRGBI, 0));
    QCOMPARE(panel.inputCell(2, 0), QStringLiteral("HDTV YUV"));
    QCOMPARE(panel.inputCell(9, 0), QStringLiteral("SDTV Composite"));
}

void TestFormStatus::strayZerosLeaveTheFrequenciesEmpty_data()
{
    QTest::addColumn<int>("reg");
    // Each row zeroes one register after the live setup; the test asserts an empty frame frequency
    // for all three.
    QTest::newRow("time base") << int(Reg::UNITy);
    QTest::newRow("line duration") << int(Reg::ILDM);
    QTest::newRow("frame duration") << int(Reg::IFDM);
}

void TestFormStatus::strayZerosLeaveTheFrequenciesEmpty()
{
    QFETCH(int, reg);
    TestApp app(41);
    livePalOnInput3(app);
    app.receive(report(Reg(reg), 0));
    auto &panel = app.room<TForm_Status>().panel();
    QCOMPARE(panel.inputCell(5, 1), QString());
    // The line frequency does not use the frame duration, so only a zero IFDM leaves it filled,
    // while a zero time base or line duration empties it too.
    QCOMPARE(panel.inputCell(4, 1).isEmpty(), reg != int(Reg::IFDM));
    // A zero duration blanks only the frequency cells; the sync row still shows its text.
    QCOMPARE(panel.inputCell(6, 1), QStringLiteral("H & V"));  // the rest still shows
}

void TestFormStatus::modelsBlankTheirMissingSections_data()
{
    QTest::addColumn<int>("dev");
    QTest::addColumn<bool>("layers");
    QTest::addColumn<bool>("preview");
    // Each row pairs a DEV value with whether logo/frame layers and the preview output exist on
    // that model.
    QTest::newRow("eight inputs, logos, preview") << 41 << true << true;
    QTest::newRow("eight inputs, no logos") << 43 << false << true;
    QTest::newRow("eight inputs, single output") << 44 << true << false;
    QTest::newRow("four inputs, logos, preview") << 89 << true << true;
    QTest::newRow("four inputs, nothing more") << 49 << false << false;
}

void TestFormStatus::modelsBlankTheirMissingSections()
{
    QFETCH(int, dev);
    QFETCH(bool, layers);
    QFETCH(bool, preview);
    TestApp app(41);
    // The model always comes from a DEV report, sent after DEV 0, even when it is the 41 the app
    // was built with.
    app.receive(report(Reg::DEV, 0));
    app.receive(report(Reg::DEV, std::uint32_t(dev)));
    auto &panel = app.room<TForm_Status>().panel();
    // Output row 3 is the first layer title; row 12 is the preview's layer title, so it needs both
    // layers and preview.
    QCOMPARE(!panel.outputCell(3, 0).isEmpty(), layers);
    QCOMPARE(!panel.outputCell(12, 0).isEmpty(), layers && preview);
    QCOMPARE(!panel.inputCell(8, 0).isEmpty(), preview);
    QCOMPARE(!panel.outputCell(15, 0).isEmpty(), preview);
    // The main titles stay on every model; note the output title keeps a trailing blank that the
    // input title lacks.
    QCOMPARE(panel.outputCell(1, 0), QStringLiteral("Main: "));
    QCOMPARE(panel.inputCell(1, 0), QStringLiteral("Main:"));
}

void TestFormStatus::namesShowAfterTheyChange()
{
    TestApp app(41);
    livePalOnInput3(app);
    // Settings are edited directly, so the room learns of them only through the namesChanged()
    // call that follows.
    app.shell().settings.names.inputs[2] = QStringLiteral("Camera left");
    app.shell().settings.names.outputs[1] = QStringLiteral("Monitor");
    app.room<TForm_Status>().namesChanged();
    auto &panel = app.room<TForm_Status>().panel();
    QCOMPARE(panel.inputCell(1, 1), QStringLiteral("Camera left"));
    // outputs[1] is the second output, shown in the preview section at output row 9 and in upper
    // case like the main output.
    QCOMPARE(panel.outputCell(9, 1), QStringLiteral("MONITOR"));
}

void TestFormStatus::aToolWindowThatFitsThePanel()
{
    TestApp app(41);
    // Opened by class name, the way the app builds its windows at startup.
    QWidget *w = app.startupWindow("TForm_Status");
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QStringLiteral("Status"));
    QVERIFY(w->windowFlags() & Qt::Tool);
    w->show();
    auto &panel = app.room<TForm_Status>().panel();
    QCOMPARE(panel.canvasStatusPosition(), TStatusPosition::_GaucheDroite);
    // Two 337-pixel columns plus 3 pixels give 677 x 291 for the _GaucheDroite layout.
    QCOMPARE(panel.size(), QSize(2 * 337 + 3, 291));
    // The window may exceed the panel by at most 16 pixels of frame, never be narrower than it.
    QVERIFY(w->width() >= panel.width() && w->width() <= panel.width() + 16);
}

QTEST_MAIN(TestFormStatus)
#include "tst_form_status.moc"
