// The "Image" page: the slider table (captions, ranges, large steps, start
// positions, displayed values) and what its entries send or refuse; Brightness
// and Black level as two views of one register; the choices with their exact
// items; the "Zoom" sub-page offered only while the output aspect is "Zoom"; the
// alignment and "Preset" buttons; the not-available panel of each output (a
// seamless reference input, then an audio-only input, which wins); which
// adjustments a source's signal type has, on the page of the output that asked
// for it; further views of a slider for another page; and no "Preview" tab on
// single-output models.
#include "picture/image/image_page.h"
#include "support/test_app.h"
#include "app/system/busy_window.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QtTest>

using namespace varnel;
using namespace varnel::app;
using namespace varnel::picture;
using namespace varnel::test;

namespace {

// Sliders are found by object name: the same stem prefixed with Edit_, ScrollBar_ or Label_ names
// the three widgets of one row.
QLineEdit *edit(TestApp &app, const QString &stem)
{
    return app.child<QLineEdit>(QStringLiteral("Edit_") + stem);
}

QScrollBar *bar(TestApp &app, const QString &stem)
{
    return app.child<QScrollBar>(QStringLiteral("ScrollBar_") + stem);
}

// Return commits the typed text, and entries() then expects exactly the write that this produces.
void enter(TestApp &app, const QString &stem, const QString &typed)
{
    QLineEdit *e = edit(app, stem);
    e->setText(typed);
    QTest::keyClick(e, Qt::Key_Return);
}

QStringList items(const QComboBox *list)
{
    QStringList l;
    for (int i = 0; i < list->count(); ++i)
        l << list->itemText(i);
    return l;
}

// This is the same listing for TSmallCombo, read through its own count() and itemText().
QStringList items(const TSmallCombo *combo)
{
    QStringList l;
    for (int i = 0; i < combo->count(); ++i)
        l << combo->itemText(i);
    return l;
}

}  // namespace

class TestImagePage : public QObject {
    Q_OBJECT
private slots:
    void sliderTable_data();
    void sliderTable();
    void entries_data();
    void entries();
    void brightnessAndBlackLevelAreOneRegister();
    void choicesAndTheirItems();
    void inputAspectWithoutAnItemShowsNothing();
    void zoomSubPageFollowsTheOutputAspect_data();
    void zoomSubPageFollowsTheOutputAspect();
    void choosingZoomSendsItAndTheReportOpensTheSubPage();
    void buttonsSendWhateverTheirCaption();
    void anotherPageAddsAViewOfASlider();
    void notAvailablePanels();
    void capabilityTable_data();
    void capabilityTable();
    void sourceSignalTypeOfInputsAndFrames_data();
    void sourceSignalTypeOfInputsAndFrames();
    void previewTabFollowsTheModel_data();
    void previewTabFollowsTheModel();
};

void TestImagePage::sliderTable_data()
{
    QTest::addColumn<QString>("stem");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("largeStep");
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("startText");
    QTest::addColumn<QString>("report");  // a device report, and what the edit then shows
    QTest::addColumn<QString>("shown");
    // Reports are two letters followed by a decimal value, upper case for the main output and
    // lower case for the preview (stems ending in M and P). Positions show value - 128, so HP0
    // shows -128 and VP255 shows 127.
    QTest::newRow("H. pos") << "HPOSM" << "H. pos" << 0 << 255 << 10 << 128 << "0" << "HP0" << "-128";
    QTest::newRow("V. pos") << "VPOSM" << "V. pos" << 0 << 255 << 10 << 128 << "0" << "VP255" << "127";
    // Sizes show the raw register value, so the bar starts at 128 and the edit reads 128.
    QTest::newRow("H. size") << "HSIZM" << "H. size" << 0 << 255 << 10 << 128 << "128" << "HW200" << "200";
    QTest::newRow("V. size") << "VSIZM" << "V. size" << 0 << 255 << 10 << 128 << "128" << "VS0" << "0";
    // Black level and brightness read the same BR report: 118 - 128 = -10.
    QTest::newRow("Black level") << "BLACKM" << "Black level" << 0 << 255 << 10 << 128 << "0" << "BR118" << "-10";
    QTest::newRow("Brightness") << "BRGTM" << "Brightness" << 0 << 255 << 10 << 128 << "0" << "BR118" << "-10";
    QTest::newRow("Contrast") << "CONTRM" << "Contrast" << 0 << 255 << 10 << 128 << "0" << "CT128" << "0";
    QTest::newRow("Color") << "COLORM" << "Color" << 0 << 255 << 10 << 128 << "0" << "CL1" << "-127";
    // Hue shows the raw value, so its start reads 128 rather than 0.
    QTest::newRow("Hue") << "HUEM" << "Hue (NTSC)" << 0 << 255 << 10 << 128 << "128" << "HU3" << "3";
    QTest::newRow("Red level") << "RLVM" << "Red level" << 0 << 255 << 10 << 128 << "0" << "QR130" << "2";
    QTest::newRow("Green level") << "GLVM" << "Green level" << 0 << 255 << 10 << 128 << "0" << "QG0" << "-128";
    QTest::newRow("Blue level") << "BLVM" << "Blue level" << 0 << 255 << 10 << 128 << "0" << "QB255" << "127";
    // Clock has its own range of 512 to 2800 and starts at 1656. Phase uses 0 to 31 with a large
    // step of 4.
    QTest::newRow("Clock") << "DIVM" << "Clock" << 512 << 2800 << 10 << 1656 << "1656" << "MC1656" << "1656";
    QTest::newRow("Phase") << "PHASEM" << "Phase" << 0 << 31 << 4 << 16 << "16" << "MP31" << "31";
    QTest::newRow("H. zoom pos") << "ZMHPM" << "H. zoom pos" << 0 << 255 << 10 << 128 << "128" << "ZH7" << "7";
    QTest::newRow("V. zoom pos") << "ZMVPM" << "V. zoom pos" << 0 << 255 << 10 << 128 << "128" << "ZV9" << "9";
    // The zoom sizes' register starts at 10 (105 %); 105.5 rounds up.
    QTest::newRow("H. zoom size") << "ZMHSZM" << "H. zoom size" << 10 << 200 << 10 << 100 << "150" << "ZW11"
                                  << "106";
    // Zoom sizes show 100 + value / 2 percent: 10 is 105, the start of 100 is 150 and 200 is 200.
    QTest::newRow("V. zoom size") << "ZMVSZM" << "V. zoom size" << 10 << 200 << 10 << 100 << "150" << "ZS200"
                                  << "200";
    // Preview rows use the same captions and ranges on their own registers, read from lower-case
    // reports.
    QTest::newRow("preview H. pos") << "HPOSP" << "H. pos" << 0 << 255 << 10 << 128 << "0" << "hp0" << "-128";
    QTest::newRow("preview Phase") << "PHASEP" << "Phase" << 0 << 31 << 4 << 16 << "16" << "mp2" << "2";
    QTest::newRow("preview Clock") << "DIVP" << "Clock" << 512 << 2800 << 10 << 1656 << "1656" << "mc2800"
                                   << "2800";
    QTest::newRow("preview V. zoom size") << "ZMVSZP" << "V. zoom size" << 10 << 200 << 10 << 100 << "150"
                                          << "zs10" << "105";
}

void TestImagePage::sliderTable()
{
    QFETCH(QString, stem);
    QFETCH(QString, report);
    // Model 41 has both outputs. Each row checks the bar's range and start, then a report, then
    // that the report wrote nothing back.
    TestApp app(41);
    QScrollBar *b = bar(app, stem);
    QTEST(app.child<QLabel>(QStringLiteral("Label_") + stem)->text(), "caption");
    QTEST(b->minimum(), "min");
    QTEST(b->maximum(), "max");
    QTEST(b->pageStep(), "largeStep");
    QTEST(b->value(), "start");
    QTEST(edit(app, stem)->text(), "startText");
    app.receive(report.toStdString() + "\r\n");
    QTEST(edit(app, stem)->text(), "shown");
    // The bar always holds the raw register value, the digits after the two-letter code, whatever
    // the edit displays.
    QCOMPARE(QString::number(b->value()), report.mid(2));
    QVERIFY(app.take().empty());
}

void TestImagePage::entries_data()
{
    QTest::addColumn<QString>("stem");
    QTest::addColumn<QString>("current");  // what the device reported first
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("sent");
    // Entries are typed in display units and sent as register value then code: 127 + 128 gives
    // 255HP, and -128 + 128 gives 0HP.
    QTest::newRow("H. pos 127") << "HPOSM" << "HP100" << "127" << "255HP";
    QTest::newRow("H. pos -128") << "HPOSM" << "HP100" << "-128" << "0HP";
    // A refused entry resends the device's last reported value, here 100, instead of the typed
    // one.
    QTest::newRow("H. pos 200 refused") << "HPOSM" << "HP100" << "200" << "100HP";
    QTest::newRow("Black level -10") << "BLACKM" << "BR0" << "-10" << "118BR";
    QTest::newRow("Brightness -10") << "BRGTM" << "BR0" << "-10" << "118BR";
    // -129 would be register -1, outside 0 to 255.
    QTest::newRow("Contrast -129 refused") << "CONTRM" << "CT5" << "-129" << "5CT";
    QTest::newRow("H. size 255") << "HSIZM" << "HW0" << "255" << "255HW";
    QTest::newRow("H. size 256 refused") << "HSIZM" << "HW7" << "256" << "7HW";
    QTest::newRow("Hue 0") << "HUEM" << "HU9" << "0" << "0HU";
    // Clock entries are raw values and must lie within 512 to 2800.
    QTest::newRow("Clock 600") << "DIVM" << "MC1656" << "600" << "600MC";
    QTest::newRow("Clock 3000 refused") << "DIVM" << "MC1656" << "3000" << "1656MC";
    QTest::newRow("Clock 511 refused") << "DIVM" << "MC1656" << "511" << "1656MC";
    QTest::newRow("Phase 31") << "PHASEM" << "MP16" << "31" << "31MP";
    // Phase's register only reaches 31, so 40 is refused and the reported 16 goes back.
    QTest::newRow("Phase 40 beyond the register") << "PHASEM" << "MP16" << "40" << "16MP";
    QTest::newRow("Phase -1 refused") << "PHASEM" << "MP16" << "-1" << "16MP";
    QTest::newRow("preview Phase 40") << "PHASEP" << "mp3" << "40" << "3mp";
    QTest::newRow("zoom pos 255") << "ZMHPM" << "ZH1" << "255" << "255ZH";
    // Percent converts back as (percent - 100) * 2: 150 % is 100 and 105 % is 10.
    QTest::newRow("zoom size 150 %") << "ZMHSZM" << "ZW40" << "150" << "100ZW";
    QTest::newRow("zoom size 105 %") << "ZMHSZM" << "ZW40" << "105" << "10ZW";
    // 104 % would be register 8, under the register's start of 10, so the reported 40 is sent
    // back.
    QTest::newRow("zoom size 104 % beyond the register") << "ZMHSZM" << "ZW40" << "104" << "40ZW";
    QTest::newRow("zoom size 90 % refused") << "ZMVSZM" << "ZS40" << "90" << "40ZS";
    QTest::newRow("zoom size 250 % refused") << "ZMVSZM" << "ZS40" << "250" << "40ZS";
    // Nothing reported yet: a refused entry has no device value to send back.
    QTest::newRow("zoom size 90 % before any report") << "ZMHSZM" << "" << "90" << "";
    QTest::newRow("H. pos 200 before any report") << "HPOSM" << "" << "200" << "";
    // An accepted entry is sent whether or not anything was reported.
    QTest::newRow("zoom size 150 % before any report") << "ZMHSZM" << "" << "150" << "100ZW";
}

void TestImagePage::entries()
{
    QFETCH(QString, stem);
    QFETCH(QString, current);
    QFETCH(QString, typed);
    TestApp app(41);
    // An empty current column skips the first report, leaving the register unknown.
    if (!current.isEmpty())
        app.receive(current.toStdString() + "\r\n");
    enter(app, stem, typed);
    QTEST(joined(app.take()), "sent");
    QCOMPARE(edit(app, stem)->text(), typed);  // until the device answers
    // Refusals resend without comment: no message reaches the prompter.
    QVERIFY(app.prompter->told.isEmpty());
}

void TestImagePage::brightnessAndBlackLevelAreOneRegister()
{
    TestApp app(41);
    // br is the preview register shared by two sliders. Both show 200 - 128 = 72 and hold 200 on
    // their bars.
    app.receive("br200\r\n");
    for (const char *stem : {"BLACKP", "BRGTP"}) {
        QCOMPARE(edit(app, QLatin1String(stem))->text(), QStringLiteral("72"));
        QCOMPARE(bar(app, QLatin1String(stem))->value(), 200);
    }
    QCOMPARE(edit(app, QStringLiteral("BRGTM"))->text(), QStringLiteral("0"));  // the main one is another register
    // A computer source shows the black level, a video source the brightness.
    app.receive("PC2\r\nPR6\r\nPC3\r\nPR1\r\ncn2\r\nCN3\r\n");
    // Each PC report names a channel and the PR after it gives that channel's signal type; cn and
    // CN choose what preview and main show. So preview shows type 6 on input 2, and main shows
    // type 1 on input 3.
    QVERIFY(!bar(app, QStringLiteral("BLACKP"))->isHidden());
    QVERIFY(bar(app, QStringLiteral("BRGTP"))->isHidden());
    QVERIFY(bar(app, QStringLiteral("BLACKM"))->isHidden());
    QVERIFY(!bar(app, QStringLiteral("BRGTM"))->isHidden());
    // Hiding and showing the sliders writes nothing.
    QVERIFY(app.take().empty());
}

void TestImagePage::choicesAndTheirItems()
{
    TestApp app(41);
    auto &page = app.room<TImagePage>();
    for (bool preview : {false, true}) {
        // Item texts are compared exactly, spacing included, for both outputs.
        QCOMPARE(items(page.inputAspect(preview)),
                 (QStringList{"4/3   Standard", "16/9 Letter box", "16/9 WS Anamorphic"}));
        QCOMPARE(items(page.outputAspect(preview)), (QStringList{"4/3  Standard", "Crop", "Full screen", "Zoom"}));
        QCOMPARE(items(page.scanList(preview)), (QStringList{"Under scan", "Over   scan"}));
        QStringList sharpness{"Std picture sharpness"};
        // Sharpness lists the standard item and then levels 1 to 7, so index i is level i.
        for (int level = 1; level <= 7; ++level)
            sharpness << QStringLiteral("Level %1 picture sharpness").arg(level);
        QCOMPARE(items(page.sharpnessList(preview)), sharpness);
    }
    // Both outputs' aspect combos drop down one shared list.
    QCOMPARE(page.inputAspect(false)->PopUpMenu(), page.inputAspect(true)->PopUpMenu());
    // This checks that the shared menu exists, since two null pointers would also compare equal.
    QVERIFY(page.inputAspect(false)->PopUpMenu() != nullptr);
    QCOMPARE(page.outputAspect(false)->PopUpMenu(), page.outputAspect(true)->PopUpMenu());

    // IA2, OV1 and QP5 set main values, while qp0 and oa1 set preview ones. Each list shows the
    // item at the reported position.
    app.receive("IA2\r\nOV1\r\nQP5\r\nqp0\r\noa1\r\n");
    QCOMPARE(page.inputAspect(false)->Text(), QStringLiteral("16/9 WS Anamorphic"));
    QCOMPARE(page.scanList(false)->currentText(), QStringLiteral("Over   scan"));
    QCOMPARE(page.sharpnessList(false)->currentIndex(), 5);
    QCOMPARE(page.sharpnessList(true)->currentIndex(), 0);
    QCOMPARE(page.outputAspect(true)->Text(), QStringLiteral("Crop"));
    QVERIFY(app.take().empty());
    // Choices send their position; the list shows the device's value until it answers.
    emit page.scanList(true)->activated(1);
    emit page.sharpnessList(false)->activated(7);
    page.inputAspect(true)->setFocus();
    // Down on the preview input aspect sends position 1, just as a choice does.
    QTest::keyClick(page.inputAspect(true), Qt::Key_Down);
    QCOMPARE(joined(app.take()), QStringLiteral("1ov 7QP 1ia"));
    // The sharpness list still shows the reported 5, not the chosen 7, because no answer came.
    QCOMPARE(page.sharpnessList(false)->currentIndex(), 5);
}

void TestImagePage::inputAspectWithoutAnItemShowsNothing()
{
    TestApp app(41);
    auto &page = app.room<TImagePage>();
    app.receive("ia1\r\n");
    QCOMPARE(page.inputAspect(true)->Text(), QStringLiteral("16/9 Letter box"));
    app.receive("ia3\r\n");  // the register's range allows 3; no item holds it
    // The driver keeps 3 even though the list shows no item and empty text.
    QCOMPARE(app.driver().IASPP(), 3u);
    QCOMPARE(page.inputAspect(true)->ItemIndex(), -1);
    QCOMPARE(page.inputAspect(true)->Text(), QString());
}

void TestImagePage::zoomSubPageFollowsTheOutputAspect_data()
{
    QTest::addColumn<QString>("reports");
    QTest::addColumn<bool>("mainZoom");
    QTest::addColumn<bool>("previewZoom");
    // Reports are space-separated and applied in order, so the last OA or oa of each output
    // decides.
    QTest::newRow("none reported") << "" << false << false;
    QTest::newRow("main zoom") << "OA3" << true << false;
    QTest::newRow("preview zoom") << "oa3" << false << true;
    QTest::newRow("zoom then full screen") << "OA3 OA2" << false << false;
    // Preview went to zoom and then to crop, so only main keeps its zoom sub-page.
    QTest::newRow("both zoom, preview crop") << "OA3 oa3 oa1" << true << false;
}

void TestImagePage::zoomSubPageFollowsTheOutputAspect()
{
    QFETCH(QString, reports);
    TestApp app(41);
    auto &page = app.room<TImagePage>();
    for (const QString &r : reports.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // A report away from zoom while the zoom sub-page is shown goes back to the image.
        for (bool preview : {false, true})
            if (page.subPages(preview)->isTabVisible(TImagePage::kZoomSubPage))
                page.subPages(preview)->setCurrentIndex(TImagePage::kZoomSubPage);
        app.receive(r.toStdString() + "\r\n");
    }
    QTEST(page.subPages(false)->isTabVisible(TImagePage::kZoomSubPage), "mainZoom");
    QTEST(page.subPages(true)->isTabVisible(TImagePage::kZoomSubPage), "previewZoom");
    for (bool preview : {false, true}) {
        // The image sub-page is offered in every case.
        QVERIFY(page.subPages(preview)->isTabVisible(TImagePage::kImageSubPage));
        // Wherever the zoom tab is hidden, the image sub-page must be current, whatever was
        // current before the report.
        if (!page.subPages(preview)->isTabVisible(TImagePage::kZoomSubPage))
            QCOMPARE(page.subPages(preview)->currentIndex(), TImagePage::kImageSubPage);
    }
}

void TestImagePage::choosingZoomSendsItAndTheReportOpensTheSubPage()
{
    TestApp app(41);
    auto &page = app.room<TImagePage>();
    app.receive("OA0\r\n");
    TSmallCombo *combo = page.outputAspect(false);
    combo->setFocus();
    // The list shows the device's 0 until a report arrives, so each Down starts from item 0 and
    // sends 1 again.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(combo, Qt::Key_Down);  // each step is a choice
    QCOMPARE(joined(app.take()), QStringLiteral("1OA 1OA 1OA"));
    QVERIFY(!page.subPages(false)->isTabVisible(TImagePage::kZoomSubPage));
    app.receive("OA2\r\n");
    // After the report of 2, Down sends 3, the Zoom item.
    QTest::keyClick(combo, Qt::Key_Down);
    QCOMPARE(joined(app.take()), QStringLiteral("3OA"));
    app.receive("OA3\r\n");
    QCOMPARE(combo->Text(), QStringLiteral("Zoom"));
    // The zoom tab appears only on the report of 3; sending 3 did not show it.
    QVERIFY(page.subPages(false)->isTabVisible(TImagePage::kZoomSubPage));
}

void TestImagePage::buttonsSendWhateverTheirCaption()
{
    TestApp app(41);
    auto &page = app.room<TImagePage>();
    // Input 2 carries a video signal, input 3 a computer one.
    app.receive("PC2\r\nPR0\r\nPC3\r\nPR7\r\nCN2\r\ncn3\r\n");
    // The caption follows each output's source type: Reset for video and Auto-centering for
    // computer.
    QCOMPARE(page.alignmentButton(false)->text(), QStringLiteral("Reset"));
    QCOMPARE(page.alignmentButton(true)->text(), QStringLiteral("Auto-centering"));
    app.take();
    page.alignmentButton(false)->click();
    page.alignmentButton(true)->click();
    page.presetButton(false)->click();
    page.presetButton(true)->click();
    // The writes carry only the output, not the caption: yC and yP for main, yc and yp for
    // preview.
    QCOMPARE(joined(app.take()), QStringLiteral("1yC 1yc 1yP 1yp"));
}

void TestImagePage::anotherPageAddsAViewOfASlider()
{
    TestApp app(41);
    TImagePage &page = app.room<TImagePage>();
    QWidget logoPage;
    auto *viewBar = new QScrollBar(Qt::Horizontal, &logoPage);
    auto *viewEdit = new QLineEdit(&logoPage);
    app.receive("vs40\r\n");
    QVERIFY(page.addSliderView(Reg::VSIZP, viewBar, viewEdit));
    // The view added later must take the register's current value, 40, without a new report.
    QCOMPARE(viewBar->value(), 40);  // shows the register at once
    QCOMPARE(viewEdit->text(), QStringLiteral("40"));
    app.receive("vs41\r\n");
    QCOMPARE(viewBar->value(), 41);
    // Reports reach the page's own VSIZP edit and the added view alike.
    QCOMPARE(edit(app, QStringLiteral("VSIZP"))->text(), QStringLiteral("41"));
    viewEdit->setText(QStringLiteral("99"));
    QTest::keyClick(viewEdit, Qt::Key_Return);
    // Return in the view sends through the same register as the page's slider.
    QCOMPARE(joined(app.take()), QStringLiteral("99vs"));
    // addSliderView answers false for AMASTM.
    QVERIFY(!page.addSliderView(Reg::AMASTM, viewBar, viewEdit));
}

void TestImagePage::notAvailablePanels()
{
    TestApp app(41);
    auto &page = app.room<TImagePage>();
    QLabel *mainPanel = page.notAvailablePanel(false);
    QLabel *previewPanel = page.notAvailablePanel(true);
    app.receive("CC1\r\ncc8\r\nXA9\r\n");
    // These reports show the seamless text on main only; XA10 then moves the panel to preview.
    QCOMPARE(mainPanel->text(), QStringLiteral("Not available for the referenced input (SEAMLESS mode)"));
    QVERIFY(!mainPanel->isHidden());
    QVERIFY(previewPanel->isHidden());
    app.receive("XA10\r\n");
    QVERIFY(mainPanel->isHidden());
    QVERIFY(!previewPanel->isHidden());
    app.receive("PC1\r\nPR10\r\n");
    // An audio-only type (10) on channel 1 replaces the seamless text on main, so the audio panel
    // wins.
    QCOMPARE(mainPanel->text(), QStringLiteral("     Not available for the audio input (SIGNAL TYPE)"));
    app.receive("PC1\r\nPR0\r\nXA0\r\n");
    // Type 0 on channel 1 and XA0 clear both reasons, hiding both panels.
    QVERIFY(mainPanel->isHidden() && previewPanel->isHidden());
    // A frame on main follows the type the device gave all inputs.
    app.receive("CC11\r\n");
    QVERIFY(mainPanel->isHidden());
    app.receive("PC0\r\nPR10\r\n");
    // A frame takes the type reported for channel 0, so making that type audio shows the audio
    // panel on main.
    QCOMPARE(mainPanel->text(), QStringLiteral("     Not available for the audio input (SIGNAL TYPE)"));
    QVERIFY(!mainPanel->isHidden());
    QVERIFY(app.take().empty());
}

void TestImagePage::capabilityTable_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<quint32>("format");
    QTest::addColumn<QString>("shown");  // one character per adjustment, table order
    QTest::newRow("composite") << 0 << 0u << "11000011100011";
    // Composite and composite NTSC differ only in the fourth adjustment, which format 2 turns on.
    // Y/C with format 37 turns it on as well.
    QTest::newRow("composite NTSC") << 0 << 2u << "11010011100011";
    QTest::newRow("Y/C NTSC 37") << 1 << 37u << "11010011100011";
    QTest::newRow("RGB analogue") << 5 << 0u << "11000011100001";
    QTest::newRow("computer S.O.G.") << 6 << 0u << "01101100011101";
    QTest::newRow("DVI") << 8 << 0u << "01100000011101";
    QTest::newRow("HDTV YUV") << 9 << 0u << "01000111100001";
    // Audio only keeps just that fourth adjustment, with format 2.
    QTest::newRow("audio only") << 10 << 2u << "00010000000000";
    // Type 11 lies outside the types handled and shows nothing.
    QTest::newRow("unknown type") << 11 << 0u << "00000000000000";
}

void TestImagePage::capabilityTable()
{
    QFETCH(int, type);
    QFETCH(quint32, format);
    QFETCH(QString, shown);
    QString got;
    // The free adjustmentShown(type, format, a) is the rule alone, and this loop builds the same
    // 0/1 string as the data.
    for (int a = 0; a < kAdjustmentCount; ++a)
        got += adjustmentShown(type, format, Adjustment(a)) ? QLatin1Char('1') : QLatin1Char('0');
    QCOMPARE(got, shown);
    // Through the page: each output follows the signal type of the channel it asks for.
    if (type <= 10) {
        TestApp app(41);
        auto &page = app.room<TImagePage>();
        // Main is pointed at channel 4 and preview at channel 6, both given the same type and
        // format, so one expected string serves both outputs.
        app.receive("PC4\r\nPR" + std::to_string(type) + "\r\nCN4\r\nIF" + std::to_string(format) + "\r\n");
        app.receive("PC6\r\nPR" + std::to_string(type) + "\r\ncn6\r\nif" + std::to_string(format) + "\r\n");
        for (int a = 0; a < kAdjustmentCount; ++a) {
            const bool expected = shown.at(a) == QLatin1Char('1');
            for (bool preview : {false, true}) {
                QCOMPARE(page.adjustmentVisible(preview, Adjustment(a)), expected);
                // The controls follow the rule.
                QCOMPARE(page.adjustmentShown(preview, Adjustment(a)), expected);
            }
        }
        const QString caption = QString::fromLatin1(alignmentCaption(type).data());
        // Some types give an empty caption, and the button check is skipped for them.
        if (!caption.isEmpty())
            QCOMPARE(page.alignmentButton(true)->text(), caption);
    }
}

void TestImagePage::sourceSignalTypeOfInputsAndFrames_data()
{
    QTest::addColumn<QString>("reports");
    QTest::addColumn<QString>("shown");  // the main page's adjustments, table order
    QTest::addColumn<QString>("busy");   // the busy window while the main source is aligned
    // Main shows input 3, whose type 6 is computer, so alignment reads Auto-centering.
    QTest::newRow("input 3, computer") << "PC3 PR6 CN3" << "01101100011101" << "Auto-centering...";
    // PR6 goes to channel 4 and leaves input 3 without a type: no adjustments and a bare busy
    // text.
    QTest::newRow("input 3, type not reported") << "PC4 PR6 CN3" << "00000000000000" << "...";
    // CN10 is a frame, and it takes channel 0's type 0.
    QTest::newRow("frame 2, type of all inputs") << "PC0 PR0 CN10" << "11000011100011" << "Reset...";
    // Input 3's own type does not change the frame, which follows channel 0.
    QTest::newRow("frame 2 after input 3's own type") << "PC0 PR0 PC3 PR6 CN10" << "11000011100011" << "Reset...";
    // Channel 0 never reported a type, so the frame has none.
    QTest::newRow("frame 2, type never reported") << "PC3 PR6 CN10" << "00000000000000" << "...";
    // Channel 0's audio-only type gives the frame no adjustments.
    QTest::newRow("frame 4, audio only for all") << "PC0 PR10 CN12" << "00000000000000" << "...";
}

void TestImagePage::sourceSignalTypeOfInputsAndFrames()
{
    // The page and the busy window take a source's signal type by one rule:
    // what the device reported for its channel, frames included.
    QFETCH(QString, reports);
    QFETCH(QString, shown);
    TestApp app(41);
    auto &page = app.room<TImagePage>();
    for (const QString &r : reports.split(QLatin1Char(' ')))
        app.receive(r.toStdString() + "\r\n");
    QString got;
    for (int a = 0; a < kAdjustmentCount; ++a) {
        // The rule behind visibility and the controls' own shown state must agree for every
        // adjustment.
        QCOMPARE(page.adjustmentShown(false, Adjustment(a)), page.adjustmentVisible(false, Adjustment(a)));
        got += page.adjustmentVisible(false, Adjustment(a)) ? QLatin1Char('1') : QLatin1Char('0');
    }
    QCOMPARE(got, shown);
    // The yC1 report raises the busy window, whose text is taken from the main source's type by
    // the same rule.
    app.receive("yC1\r\n");
    auto *busy = qobject_cast<app::TForm_Panel_MSG *>(app.startupWindow("TForm_Panel_MSG"));
    QVERIFY(busy);
    QTEST(busy->text(), "busy");
    QVERIFY(app.take().empty());
}

void TestImagePage::previewTabFollowsTheModel_data()
{
    QTest::addColumn<QList<int>>("devs");
    QTest::addColumn<bool>("preview");
    // Model 41 has a preview output; 44 and 50 have one output only.
    QTest::newRow("VRK610") << QList<int>{41} << true;
    QTest::newRow("VKA602 single output") << QList<int>{44} << false;
    QTest::newRow("TBA301 single output") << QList<int>{50} << false;
    // In a run of DEV reports the last one, 89, decides and brings the tab back.
    QTest::newRow("back to two outputs") << QList<int>{50, 0, 89} << true;
}

void TestImagePage::previewTabFollowsTheModel()
{
    QFETCH(QList<int>, devs);
    TestApp app;
    for (int dev : devs)
        app.receive(report(Reg::DEV, std::uint32_t(dev)));
    QTabWidget *outputs = app.room<TImagePage>().outputs();
    // The second tab keeps its Preview text while hidden; only its visibility changes.
    QCOMPARE(outputs->tabText(1), QStringLiteral("Preview"));
    QTEST(outputs->isTabVisible(1), "preview");
    QVERIFY(outputs->isTabVisible(0));
}

QTEST_MAIN(TestImagePage)
#include "tst_image_page.moc"
