// The main window and the windows that open over it, laid out by their content:
// the logo selectors stand in their input's column and show "None" whole; the
// status bar keeps its panels when a control's hint comes up, and shows no
// empty panel; About keeps its buttons at its foot; the main window, About and
// the PiP adjustment window pass the layout fit checker for each model, with
// the default font and a 12-point one, and with the default font the main
// window shows its whole surface without scrolling.
#include "core/model/model_catalogue.h"
#include "picture/effects/effect_keys.h"
#include "picture/framing/form_manuel_cadrage.h"
#include "support/layout_fit.h"
#include "support/model_font_rows.h"
#include "support/test_app.h"
#include "widgets/controls/small_combo.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QtTest>

using namespace varnel;
using namespace varnel::app;
using namespace varnel::test;

class TestMainWindowFit : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { m_defaultFont = QApplication::font(); }
    void cleanup() { QApplication::setFont(m_defaultFont); }

    void logoSelectorsStandUnderTheirInputs()
    {
        TestApp app(41);
        app.window->show();
        QCoreApplication::processEvents();
        for (int input = 1; input <= 8; ++input) {
            QWidget *button = app.child(QStringLiteral("buttonInput%1").arg(input));
            for (int slot = 1; slot <= 2; ++slot) {
                auto *combo = app.child<picture::TSmallCombo>(QStringLiteral("ComboLogo%1Input%2").arg(slot).arg(input));
                const QRect under = combo->geometry();
                QCOMPARE(under.left(), button->geometry().left());
                QCOMPARE(under.width(), button->geometry().width());
                // The shortest item reads whole.
                QLineEdit *caption = combo->editor();
                QCOMPARE(combo->Text(), QStringLiteral("None"));
                QVERIFY2(caption->fontMetrics().horizontalAdvance(caption->text()) <=
                             caption->contentsRect().width() - 2 * 2,
                         qPrintable(combo->objectName()));
            }
        }
    }

    void statusBarKeepsItsPanels()
    {
        TestApp app(41);
        app.receive(report(Reg::VERUPD, 1156));
        app.window->show();
        QCoreApplication::processEvents();
        QStatusBar *bar = app.window->statusBar();
        // What hovering a tool button sends its window.
        QStatusTipEvent tip(QStringLiteral("RS232/LAN Setup"));
        QCoreApplication::sendEvent(app.child(QStringLiteral("toolRs232LanSetup")), &tip);
        QVERIFY(bar->currentMessage().isEmpty());
        for (QLabel *panel : bar->findChildren<QLabel *>(Qt::FindDirectChildrenOnly)) {
            if (panel->isHidden())
                continue;
            QVERIFY2(!panel->text().isEmpty(), qPrintable(panel->objectName() + QStringLiteral(" is empty")));
            QVERIFY2(panel->fontMetrics().horizontalAdvance(panel->text()) <= panel->contentsRect().width(),
                     qPrintable(panel->objectName() + QStringLiteral(" cuts ") + panel->text()));
        }
        QVERIFY(app.child(QStringLiteral("panelConnection"))->isVisible());
        QVERIFY(app.child(QStringLiteral("panelDeviceVersion"))->isVisible());
    }

    void aboutKeepsItsButtonsAtTheFoot()
    {
        TestApp app(41);
        QWidget *about = app.startupWindow("TAbout_VRK");
        about->show();
        auto *advanced = app.child<QAbstractButton>(QStringLiteral("buttonAdvanced"));
        auto *ok = app.child<QAbstractButton>(QStringLiteral("buttonOk"));
        for (const char *lowest : {"groupDevice", "groupStatus"}) {
            QCoreApplication::processEvents();
            const QWidget *above = app.child(QString::fromLatin1(lowest));
            QVERIFY2(ok->geometry().top() > above->geometry().bottom(), lowest);
            QCOMPARE(advanced->geometry().top(), ok->geometry().top());
            QVERIFY(about->rect().contains(ok->geometry()));
            advanced->click();
        }
    }

    void windowsFit_data()
    {
        addModelFontRows();
    }
    void windowsFit()
    {
        QFETCH(int, model);
        QFETCH(int, points);
        useFontSize(m_defaultFont, points);
        TestApp app(modelEntry(model).dev);
        // The PiP effect shows the most controls in the effects panel and
        // opens the adjustment window.
        auto &keys = app.room<picture::TEffectKeys>();
        keys.chooseType(9, picture::kEffectPip);
        keys.keyClicked(9);
        app.window->show();
        QWidget *about = app.startupWindow("TAbout_VRK");
        about->show();
        app.child<QAbstractButton>(QStringLiteral("buttonAdvanced"))->click();
        QCoreApplication::processEvents();
        QStringList faults;
        for (QWidget *w : {static_cast<QWidget *>(app.window.get()), about,
                           static_cast<QWidget *>(&app.room<picture::TForm_ManuelCadrage>())})
            if (w->isVisible())
                for (const QString &f : layoutFaults(w))
                    faults << w->objectName() + QStringLiteral(": ") + f;
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        // With the default font the whole surface fits without scrolling; a
        // larger font may make it scroll on a small screen.
        if (!points) {
            auto *scroller = app.child<QScrollArea>(QStringLiteral("scrollSurface"));
            const QSize whole =
                app.window->size() - scroller->viewport()->size() + scroller->widget()->minimumSizeHint();
            QVERIFY2(whole.width() <= kLargestWindow.width() && whole.height() <= kLargestWindow.height(),
                     qPrintable(QStringLiteral("the main window needs %1x%2 to show its surface whole")
                                    .arg(whole.width())
                                    .arg(whole.height())));
        }
    }

private:
    QFont m_defaultFont;
};

QTEST_MAIN(TestMainWindowFit)
#include "tst_main_window_fit.moc"
