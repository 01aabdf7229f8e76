// The PiP framing control, its window and the "PiP adjustment" window over the
// whole application: drags as exact wire text, the aspect locks, "1:1", the
// spin boxes that follow reports without sending, the chooser list, the status
// bar text under the pointer, the adjustment window's opening, and the drawing
// looked at on a grabbed image.
#include "picture/effects/effects_fixture.h"
#include "picture/framing/cadrage_pip.h"
#include "picture/framing/form_cadrage_pip.h"
#include "picture/framing/form_manuel_cadrage.h"
#include "widgets/controls/input_columns.h"
#include "widgets/framing/framing_paint.h"
#include "support/framing_drag.h"

#include <QGridLayout>
#include <QListWidget>
#include <QScreen>
#include <QSpinBox>
#include <QStringList>
#include <QTabWidget>

using namespace varnel;
using namespace varnel::picture;
using namespace varnel::picture::test;
using varnel::test::FramingDrag;
using varnel::test::writeValues;

namespace {

/// The application with key 9 pressed as a PiP effect and the device's PiP
/// registers reported; writes taken.
struct PipFixture : EffectsFixture {
    // Each entry of regs is reported to the register at the same index of kPipRegisterTable, so
    // the default puts the window at the centre with size 100, the image positions at 128 and the
    // image sizes at 255. Setup presses key 9, makes it a PiP effect and feeds those reports
    // before any test step, so the control draws from device values.
    PipFixture(std::array<std::uint32_t, 8> regs = {128, 128, 100, 100, 128, 128, 255, 255})
    {
        app.window->show();
        press(9);
        chooseType(9, kEffectPip);
        // The reports go in table order, and reportsSetControlAndSpinsWithoutSending relies on
        // index i here matching PipField(i) on the control.
        for (std::size_t i = 0; i < regs.size(); ++i)
            receive(kPipRegisterTable[i].reg, regs[i]);
        // The parameter page that holds the framing control.
        QTabWidget *tabs = panel().parameterTabs();
        // Only the tab whose page contains the framing host is made current, so the control is
        // visible and can be grabbed and dragged.
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->widget(i)->isAncestorOf(panel().framingHost()))
                tabs->setCurrentIndex(i);
        // Draining the writes made during setup lets each test compare sent() against the wire
        // text of its own steps only. sent() empties the record, as the second call in
        // dragWindowSendsPositionPairs shows.
        sent();
    }
    TCadragePIP *control() { return app.room<TForm_CadragePIP>().control(); }
    TForm_ManuelCadrage &manual() { return app.room<TForm_ManuelCadrage>(); }
    // The centre is truncated to whole pixels by int(). Tests compare two of these results to
    // learn whether the drawn window moved.
    QPoint windowCentre()
    {
        const FrameRect w = control()->layout().window;
        return QPoint(int((w.left + w.right) / 2), int((w.top + w.bottom) / 2));
    }
    // Only the value is set, with no key press. The writes the lock tests expect follow from the
    // spin's own reaction to the changed value.
    void enterSpin(Reg reg, int value)
    {
        QSpinBox *s = manual().spin(reg);
        s->setValue(value);
    }
};

}  // namespace

class TestPipFraming : public QObject {
    Q_OBJECT
private slots:
    void controlLivesInTheEffectsPanel();
    void reportsSetControlAndSpinsWithoutSending();
    void dragWindowSendsPositionPairs();
    void dragShownAtOnceWhileAnotherKeyRuns();
    void dragImageLeftSendsInvertedZero();
    void dragWindowEdgeHeldAtThirty();
    void lockedDragSendsBothSizes();
    void lockedDragAtTheStopKeepsTheHeightInRange();
    void lockedSpinEntries_data();
    void lockedSpinEntries();
    void lockRefusedWhileSizesAreZero();
    void oneToOneSendsAndHidesImageSizes();
    void chooserOnSharedEdge();
    void pointerTextInStatusBar();
    void adjustmentWindowOpening();
    void drawingShowsEditedRectangleHatched();
};

void TestPipFraming::controlLivesInTheEffectsPanel()
{
    PipFixture f;
    // The control sits in the effects panel's framing host, while its own form from startup stays
    // hidden.
    QCOMPARE(f.control()->parentWidget(), static_cast<QWidget *>(f.panel().framingHost()));
    QVERIFY(f.control()->isVisible());
    QVERIFY(!f.app.startupWindow("TForm_CadragePIP")->isVisible());
    QCOMPARE(f.control()->toolTip(), QString::fromLatin1(TCadragePIP::kHint));
}

void TestPipFraming::reportsSetControlAndSpinsWithoutSending()
{
    // Image positions are inverted between register and control: EFFPE 0 reads as 255 - 0 = 255
    // and EFFPF 250 as 255 - 250 = 5, while the other six fields pass through unchanged.
    PipFixture f({10, 20, 30, 40, 0, 250, 60, 70});
    const std::array<int, 8> control{10, 20, 30, 40, 255, 5, 60, 70};
    for (std::size_t i = 0; i < control.size(); ++i) {
        QCOMPARE(f.control()->field(PipField(i)), control[i]);
        // The spin boxes carry register values, image positions not inverted.
        QCOMPARE(f.manual().spin(kPipRegisterTable[i].reg)->value(), i == 4 ? 0 : i == 5 ? 250 : control[i]);
    }
    // Output and picture sizes feed the control's values used for unscaled drawing. Like the
    // register reports, they must send nothing.
    f.receive(Reg::OHSIZM, 1920);
    f.receive(Reg::PIPIMGHSIZ, 720);
    QCOMPARE(f.control()->values().outputWidth, 1920);
    QCOMPARE(f.control()->values().pictureWidth, 720);
    QCOMPARE(f.sent(), QString());
}

void TestPipFraming::dragWindowSendsPositionPairs()
{
    PipFixture f;
    FramingDrag drag(f.control());
    const QPoint c = f.windowCentre();
    drag.press(c);
    // The first move at the press point decides the operation and sends nothing, so each of the
    // twelve steps that follow sends one pair.
    drag.moveTo(c);
    // One pixel down and right per move: both positions change every time.
    drag.moveInSteps(c + QPoint(12, 12), 12);
    QString text = f.sent();
    const QStringList writes = text.split(QLatin1Char(' '));
    QCOMPARE(writes.size(), 24);
    // Each step moves both axes, so the writes alternate horizontal then vertical position: even
    // indices end in ea, odd ones in eb.
    for (int i = 0; i < writes.size(); ++i)
        QVERIFY2(writes[i].endsWith(i % 2 == 0 ? QLatin1String("ea") : QLatin1String("eb")), qPrintable(text));
    const QList<int> h = writeValues(text.split(QLatin1Char(' ')), QStringLiteral("ea"));
    const QList<int> v = writeValues(text.split(QLatin1Char(' ')), QStringLiteral("eb"));
    // Positions rise with the pointer from the starting 128 and have not reached the clamp at 255
    // after twelve pixels.
    QVERIFY(std::is_sorted(h.begin(), h.end()) && h.first() > 128 && h.last() < 255);
    QVERIFY(std::is_sorted(v.begin(), v.end()) && v.first() > 128 && v.last() < 255);
    // Far past the corner: both end clamped at 255, each sent once more.
    drag.moveTo(c + QPoint(300, 300));
    // This second move leaves both positions at 255, and an unchanged value sends nothing, so only
    // one pair appears.
    drag.moveTo(c + QPoint(320, 320));
    drag.release();
    text = f.sent();
    QCOMPARE(text, QStringLiteral("255ea 255eb"));
    // Nothing redrew: the device did not answer.
    QCOMPARE(f.windowCentre(), c);
}

void TestPipFraming::dragShownAtOnceWhileAnotherKeyRuns()
{
    // Key 9 runs from the device's memory 7 while key 10 is edited: the device
    // will not report the edits, so the drawing follows the drag itself.
    PipFixture f;
    // After these reports and the press of key 10, the model edits slot 10 while slot 9 stays the
    // loaded one, as the two checks below confirm.
    f.receive(Reg::EFFBTN, 7);
    f.receive(Reg::EFFON, 1);
    f.press(10);
    f.chooseType(10, kEffectPip);
    QCOMPARE(f.model().currentSlot(), 10);
    QCOMPARE(f.model().loadedSlot(), 9);
    f.sent();
    const QPoint c = f.windowCentre();
    FramingDrag drag(f.control());
    drag.drag(c, c + QPoint(6, 0), 2);
    QVERIFY(f.windowCentre().x() > c.x());
    // The control's field agrees with slot 10's stored EFFPA, so the drag wrote into the edited
    // slot as well as moving the drawing.
    QCOMPARE(f.control()->field(PipField::MaskHPOS), int(f.model().slot(10).get(Reg::EFFPA)));
}

void TestPipFraming::dragImageLeftSendsInvertedZero()
{
    PipFixture f({128, 128, 100, 100, 255, 128, 255, 255});  // EFFPE 255: control 0
    f.control()->setEdited(PipTarget::Image);
    FramingDrag drag(f.control());
    const QPoint c = f.windowCentre();
    // Dragging the image 400 px left drives its control position to 255, which is inverted to
    // register 0 and sent as 0ee.
    drag.drag(c, c - QPoint(400, 0));
    QCOMPARE(f.sent(), QStringLiteral("0ee"));
}

void TestPipFraming::dragWindowEdgeHeldAtThirty()
{
    PipFixture f;
    const FrameRect w = f.control()->layout().window;
    FramingDrag drag(f.control());
    const QPoint edge(int(w.right), int((w.top + w.bottom) / 2));
    // The right edge is pulled 150 px toward the left in three steps. The window's lower bound of
    // 30 stops the width, so the last EFFPC write is 30 and none goes under it.
    drag.drag(edge, edge - QPoint(150, 0), 3);
    const QList<int> sizes = writeValues(f.sent().split(QLatin1Char(' ')), QStringLiteral("ec"));
    QVERIFY(!sizes.isEmpty());
    QCOMPARE(sizes.last(), 30);
    QVERIFY(*std::min_element(sizes.begin(), sizes.end()) >= 30);
}

void TestPipFraming::lockedDragSendsBothSizes()
{
    PipFixture f({128, 128, 160, 90, 128, 128, 255, 255});
    // Clicking the window lock takes the ratio 160 / 90 from the reported sizes. windowLock()
    // holds a value only when a ratio could be formed.
    QTest::mouseClick(f.manual().lockButton(true), Qt::LeftButton);
    QVERIFY(f.manual().windowLock().has_value());
    const FrameRect w = f.control()->layout().window;
    FramingDrag drag(f.control());
    const QPoint edge(int(w.right), int((w.top + w.bottom) / 2));
    // One 10 px step sends one width and one height, the width first because it is the size being
    // dragged.
    drag.drag(edge, edge - QPoint(10, 0), 1);
    const QString text = f.sent();
    const QList<int> h = writeValues(text.split(QLatin1Char(' ')), QStringLiteral("ec"));
    const QList<int> v = writeValues(text.split(QLatin1Char(' ')), QStringLiteral("ed"));
    QCOMPARE(h.size(), 1);
    QCOMPARE(v.size(), 1);
    QVERIFY2(text.startsWith(QString::number(h[0]) + QLatin1String("ec ")), qPrintable(text));
    QVERIFY(h[0] < 160);
    // The height follows the width through the locked ratio. For example, a width of 144 would
    // give 144 * 90 / 160 = 81.
    QCOMPARE(v[0], int(std::lround(h[0] * 90.0 / 160.0)));
}

void TestPipFraming::lockedDragAtTheStopKeepsTheHeightInRange()
{
    // Narrowing a locked 16:9 window to its stop must not send a height below 30.
    PipFixture f({128, 128, 160, 90, 128, 128, 255, 255});
    QTest::mouseClick(f.manual().lockButton(true), Qt::LeftButton);
    const FrameRect w = f.control()->layout().window;
    FramingDrag drag(f.control());
    const QPoint edge(int(w.right), int((w.top + w.bottom) / 2));
    // Narrowing toward 30 would give a height of 30 * 90 / 160 = 16.9. The height is raised to 30
    // instead, and the width is set back to 30 * 160 / 90 = 53.3, sent as 53.
    drag.drag(edge, edge - QPoint(150, 0), 3);
    const QStringList words = f.sent().split(QLatin1Char(' '));
    const QList<int> heights = writeValues(words, QStringLiteral("ed"));
    QVERIFY2(!heights.isEmpty(), qPrintable(f.sent()));
    QVERIFY2(*std::min_element(heights.begin(), heights.end()) >= 30, qPrintable(f.sent()));
    QCOMPARE(heights.last(), 30);
    QCOMPARE(writeValues(words, QStringLiteral("ec")).last(), 53);
}

void TestPipFraming::lockedSpinEntries_data()
{
    QTest::addColumn<bool>("windowLock");
    QTest::addColumn<int>("reg");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("sent");
    // The entered width 200 gives a height of 200 * 90 / 160 = 112.5, which rounds half to even to
    // 112. The entered register is written first.
    QTest::newRow("window width") << true << int(Reg::EFFPC) << 200 << "200ec 112ed";
    // A height of 255 would need a width of 453, which is above 255. So the width is held at 255
    // and the height becomes 255 * 90 / 160 = 143.4, sent as 143 ahead of the width.
    QTest::newRow("window height too wide") << true << int(Reg::EFFPD) << 255 << "143ed 255ec";
    // 45 * 160 / 90 = 80 exactly, so no rounding is involved.
    QTest::newRow("window height") << true << int(Reg::EFFPD) << 45 << "45ed 80ec";
    // A width of 40 gives a height of 22.5, under the window's 30. The height is raised to 30 and
    // the width recomputed as 53.
    QTest::newRow("window width, height under 30") << true << int(Reg::EFFPC) << 40 << "53ec 30ed";
    // The image lock uses the same 16:9 ratio: 80 * 90 / 160 = 45.
    QTest::newRow("image width") << false << int(Reg::EFFPG) << 80 << "80eg 45eh";
    // Here the width would be 355.6. The image lock does not clamp, so nothing is sent and the
    // spin returns to its reported 90.
    QTest::newRow("image height too wide: set back") << false << int(Reg::EFFPH) << 200 << "";
}

void TestPipFraming::lockedSpinEntries()
{
    QFETCH(bool, windowLock);
    QFETCH(int, reg);
    QFETCH(int, value);
    PipFixture f({128, 128, 160, 90, 128, 128, 160, 90});
    // lockButton(true) is the window lock and lockButton(false) the image lock, as the data column
    // chooses.
    QTest::mouseClick(f.manual().lockButton(windowLock), Qt::LeftButton);
    f.enterSpin(Reg(reg), value);
    QTEST(f.sent(), "sent");
    // Only the row whose tag contains "set back" checks that the spin went back to the device
    // value.
    if (QString(QTest::currentDataTag()).contains(QLatin1String("set back")))
        QCOMPARE(f.manual().spin(Reg(reg))->value(), 90);
}

void TestPipFraming::lockRefusedWhileSizesAreZero()
{
    PipFixture f({128, 128, 0, 0, 128, 128, 0, 0});
    // With both window sizes at zero no ratio can be formed. The click leaves the button
    // unchecked, and later entries send the single register.
    QTest::mouseClick(f.manual().lockButton(true), Qt::LeftButton);
    QVERIFY(!f.manual().windowLock().has_value());
    QVERIFY(!f.manual().lockButton(true)->isChecked());
    f.enterSpin(Reg::EFFPC, 200);
    QCOMPARE(f.sent(), QStringLiteral("200ec"));
}

void TestPipFraming::oneToOneSendsAndHidesImageSizes()
{
    PipFixture f;
    f.manual().openByOperator();
    // The spins are checked only after the device reports the no-scale register back below; the
    // click itself sends nothing else.
    QTest::mouseClick(f.manual().oneToOne(), Qt::LeftButton);
    QCOMPARE(f.sent(), QStringLiteral("1es"));
    f.receive(Reg::EFFNOSCAL, 1);  // the panel redraws the slot, which holds 1 now
    // With no scaling, the image sizes and the image lock are hidden while the image positions
    // stay editable.
    QVERIFY(f.manual().spin(Reg::EFFPG)->isHidden());
    QVERIFY(f.manual().lockButton(false)->isHidden());
    QVERIFY(!f.manual().spin(Reg::EFFPE)->isHidden());
    QVERIFY(f.control()->values().noScale);
    QCOMPARE(f.sent(), QString());
}

void TestPipFraming::chooserOnSharedEdge()
{
    // The image is clipped to the window: their left edges coincide.
    PipFixture f;
    QListWidget *chooser = f.control()->chooser();
    const FrameRect w = f.control()->layout().window;
    FramingDrag drag(f.control());
    const QPoint edge(int(w.left), int((w.top + w.bottom) / 2));
    // A press and release without a move, on the left edge shared by the window and the clipped
    // image, opens the chooser instead of selecting.
    drag.press(edge);
    drag.release();
    QVERIFY(chooser->isVisible());
    QCOMPARE(chooser->currentRow(), 0);
    QCOMPARE(chooser->item(0)->checkState(), Qt::Checked);
    // The chooser is placed 40 px right of the window's rounded left edge and 36 px above its
    // rounded bottom.
    QCOMPARE(chooser->pos(), QPoint(int(std::lround(w.left)) + 40, int(std::lround(w.bottom)) - 36));
    // Clicking the second row makes the image the edited target and closes the list.
    QTest::mouseClick(chooser->viewport(), Qt::LeftButton, {}, chooser->visualItemRect(chooser->item(1)).center());
    QCOMPARE(f.control()->edited(), PipTarget::Image);
    QVERIFY(!chooser->isVisible());
    // A press inside keeps the image: it lies within the window when scaled.
    drag.press(f.windowCentre());
    drag.release();
    QCOMPARE(f.control()->edited(), PipTarget::Image);
}

void TestPipFraming::pointerTextInStatusBar()
{
    PipFixture f;
    FramingDrag drag(f.control());
    // Hovering with no button down puts the target under the pointer in the status bar and sets
    // the matching cursor.
    drag.hover(f.windowCentre());
    QCOMPARE(f.app.shell().alert.shown(), QStringLiteral("Window"));
    QCOMPARE(f.control()->cursor().shape(), Qt::PointingHandCursor);
    drag.hover(QPoint(2, 2));
    QCOMPARE(f.app.shell().alert.shown(), QStringLiteral("..."));
    // While storing, the status bar shows the storing text in place of the pointer's target.
    f.app.shell().alert.setStoring(true);
    drag.hover(f.windowCentre());
    QCOMPARE(f.app.shell().alert.shown(), QString::fromLatin1(app::AlertText::kStoring));
    // The hint is hidden while a button is down.
    drag.press(QPoint(2, 2));
    QVERIFY(f.control()->toolTip().isEmpty());
    drag.release();
    QCOMPARE(f.control()->toolTip(), QString::fromLatin1(TCadragePIP::kHint));
}

void TestPipFraming::adjustmentWindowOpening()
{
    PipFixture f;
    TForm_ManuelCadrage &m = f.manual();
    // The PiP redraw showed it without taking the focus.
    QVERIFY(m.isVisible());
    QVERIFY(m.testAttribute(Qt::WA_ShowWithoutActivating));
    // On the screen, and not over the input rows (source buttons, frame row,
    // logo selectors) of the main window.
    const QRect placed(m.pos(), m.frameGeometry().size());
    QVERIFY(m.screen()->availableGeometry().contains(placed));
    QGridLayout *rows = app::inputColumns(f.app.child(QStringLiteral("regionInputs")));
    QVERIFY(rows);
    const QRect rowsOnScreen(rows->parentWidget()->mapToGlobal(rows->geometry().topLeft()), rows->geometry().size());
    QVERIFY2(!placed.intersects(rowsOnScreen), "the adjustment window covers the input rows");
    m.hide();
    FramingDrag drag(f.control());
    // A right-click on the window reopens the hidden adjustment window, and this time it is
    // allowed to take the focus.
    drag.press(f.windowCentre(), Qt::RightButton);
    drag.release();
    QVERIFY(m.isVisible());
    QVERIFY(!m.testAttribute(Qt::WA_ShowWithoutActivating));
    // A redraw for another type closes it.
    f.chooseType(9, kEffectFade);
    QVERIFY(!m.isVisible());
}

void TestPipFraming::drawingShowsEditedRectangleHatched()
{
    PipFixture f({128, 128, 120, 120, 128, 128, 255, 255});
    // The window's pixel rectangle is inset by 2 px on each side, so only its inner fill is
    // counted and not its outline.
    const QRect window = pixelRect(f.control()->layout().window).adjusted(2, 2, -2, -2);
    const QColor red(255, 0, 0);
    const QColor blue(0, 0, 255);
    QImage shot = FramingDrag::grab(f.control());
    const int redHatch = FramingDrag::count(shot, window, red);
    QVERIFY(redHatch > 20);
    QVERIFY(FramingDrag::count(shot, window, Qt::white) > 20);  // the hatch leaves gaps
    QCOMPARE(FramingDrag::count(shot, window, blue), 0);
    // The edited target decides the colour: a red hatch for the window and blue for the image,
    // never both inside the window.
    f.control()->setEdited(PipTarget::Image);
    shot = FramingDrag::grab(f.control());
    QVERIFY(FramingDrag::count(shot, window, blue) > 20);
    QCOMPARE(FramingDrag::count(shot, window, red), 0);
    // No scaling while the output size is unknown: the window alone.
    f.receive(Reg::EFFNOSCAL, 1);
    f.control()->setNoScale(true);
    shot = FramingDrag::grab(f.control());
    // The whole grab is searched, because with no output size the image is not drawn anywhere.
    QCOMPARE(FramingDrag::count(shot, shot.rect(), blue), 0);
}

QTEST_MAIN(TestPipFraming)
#include "tst_pip_framing.moc"
