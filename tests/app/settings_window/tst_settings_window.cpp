// The "Settings" window presents the page set with its sliding page manager,
// "Inputs Settings" first; the "Logo && Frame" page exists only on models with
// logos or frames, and coming back to such a model brings it back. The window
// is never smaller than the page on show needs, and a larger window gives the
// page the room.
#include "app/inputs/inputs_settings_page.h"
#include "app/settings_window/settings_window.h"
#include "widgets/controls/gestion_slide.h"
#include "support/test_app.h"

#include <QToolButton>
#include <QtTest>

using namespace varnel;
using namespace varnel::app;
using namespace varnel::test;

class TestSettingsWindow : public QObject {
    Q_OBJECT
private slots:
    void presentsThePagesInputsFirst();
    void logoAndFramePageFollowsTheModel_data();
    void logoAndFramePageFollowsTheModel();
    void aHiddenPageOnShowGivesWayToTheFirstPage();
    void windowFollowsThePageOnShowAndCanBeEnlarged();
};

void TestSettingsWindow::presentsThePagesInputsFirst()
{
    TestApp app;
    auto &settings = app.room<TForm_Settings>();
    QCOMPARE(settings.size(), QSize(894, 397));
    QCOMPARE(settings.windowTitle(), QStringLiteral("Settings"));
    picture::TGestionSlide *slide = settings.slide();
    QStringList captions;
    for (int i = 0; i < slide->pageCount(); ++i)
        captions << slide->button(i)->text();
    QCOMPARE(captions, (QStringList{QStringLiteral("Inputs Settings"), QStringLiteral("Output"), QStringLiteral("Image"),
                                    QStringLiteral("Logo && Frame"), QStringLiteral("Audio"),
                                    QStringLiteral("Transition"), QStringLiteral("Remote control")}));
    QCOMPARE(slide->ItemIndex(), 0);
    QCOMPARE(app.room<TInputsSettingsPage>().window(), &settings);
}

void TestSettingsWindow::logoAndFramePageFollowsTheModel_data()
{
    QTest::addColumn<QList<int>>("devs");
    QTest::addColumn<bool>("shown");
    QTest::newRow("VRK610") << QList<int>{41} << true;
    QTest::newRow("TBA301: no logos, no frames") << QList<int>{50} << false;
    QTest::newRow("VRA610: no logos, no frames") << QList<int>{43} << false;
    QTest::newRow("VKA602: frames, single output") << QList<int>{44} << true;
    QTest::newRow("back to a model with logos") << QList<int>{50, 0, 41} << true;
}

void TestSettingsWindow::logoAndFramePageFollowsTheModel()
{
    QFETCH(QList<int>, devs);
    TestApp app;
    for (int dev : devs)
        app.receive(report(Reg::DEV, std::uint32_t(dev)));
    picture::TGestionSlide *slide = app.room<TForm_Settings>().slide();
    const int page = 3;
    QCOMPARE(slide->button(page)->objectName(), QStringLiteral("SpeedButtonOf_TabSheet_LogoFrame"));
    QTEST(slide->isPageVisible(page), "shown");
    QTEST(!slide->button(page)->isHidden(), "shown");
}

void TestSettingsWindow::aHiddenPageOnShowGivesWayToTheFirstPage()
{
    TestApp app;
    picture::TGestionSlide *slide = app.room<TForm_Settings>().slide();
    while (slide->isSliding())  // the first page slides in at start
        slide->tick();
    slide->setISlide(false);  // no animation: each click lands at once
    slide->setItemIndex(3);
    QCOMPARE(slide->ItemIndex(), 3);
    app.receive(report(Reg::DEV, 50));
    QCOMPARE(slide->ItemIndex(), 0);
    // A click on the hidden page does nothing.
    slide->setItemIndex(3);
    QCOMPARE(slide->ItemIndex(), 0);
}

QTEST_MAIN(TestSettingsWindow)
#include "tst_settings_window.moc"

void TestSettingsWindow::windowFollowsThePageOnShowAndCanBeEnlarged()
{
    TestApp app(41);
    auto &settings = app.room<TForm_Settings>();
    picture::TGestionSlide *slide = settings.slide();
    settings.show();
    const auto showPage = [&](int i) {
        slide->setItemIndex(i);
        while (slide->isSliding())
            slide->tick();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    };
    const auto pageRoom = [&](int i) { return slide->panel(i)->minimumSizeHint(); };
    // The logo page is taller than the window's first size: the window grows.
    showPage(3);
    QVERIFY(pageRoom(3).height() > TForm_Settings::kHeight);
    QVERIFY(settings.minimumHeight() >= pageRoom(3).height());
    QVERIFY(settings.height() >= pageRoom(3).height());
    // Back on a smaller page, the window may be made smaller again.
    showPage(0);
    QVERIFY(settings.minimumHeight() < pageRoom(3).height());
    // A larger window: the page on show takes the room beside the buttons.
    settings.resize(settings.size() + QSize(200, 100));
    QCoreApplication::processEvents();
    const QFrame *panel = slide->panel(0);
    QCOMPARE(panel->width(), slide->width() - slide->panel(0)->parentWidget()->x());
    QCOMPARE(panel->height(), slide->height());
}
