// Every window of the application, each of its Settings pages and each tab,
// opened for every model the catalogue knows, with the default font and with a
// 12-point one: each text must fit the room it is given, no control may stick
// out of its parent or lie over a sibling, and no window may need more than a
// 1280×720 screen with a title bar and a panel. Windows are laid out by their
// content, so a larger font or a model with more controls must still fit.
#include "app/settings_window/settings_window.h"
#include "core/model/model_catalogue.h"
#include "logos/layers/layer_rules.h"
#include "picture/effects/effect_keys.h"
#include "picture/effects/effect_slots.h"
#include "picture/effects/effects_panel.h"
#include "support/layout_fit.h"
#include "support/model_font_rows.h"
#include "support/test_app.h"
#include "widgets/controls/gestion_slide.h"

#include <QApplication>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>

using namespace varnel;
using namespace varnel::test;

namespace {

/// Lets posted layout requests and resizes happen.
void settle()
{
    // A size change climbs one widget level per round of posted layout
    // requests; the effects panel sits some seven levels down.
    for (int round = 0; round < 10; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

/// Brings `w` forward in every tab strip between it and `top`.
void bringForward(QWidget *top, QWidget *w)
{
    for (QWidget *p = w; p && p != top; p = p->parentWidget())
        if (auto *tabs = qobject_cast<QTabWidget *>(p->parentWidget() ? p->parentWidget()->parentWidget() : nullptr))
            if (tabs->indexOf(p) >= 0)
                tabs->setCurrentWidget(p);
}

/// The faults of `window` with each tab of each tab strip in it chosen in turn
/// (each fault once, with where it was first seen).
void collectWithTabs(QWidget *window, const QString &where, QStringList &faults, QStringList &seen)
{
    const auto note = [&](const QString &at) {
        settle();
        for (const QString &f : layoutFaults(window))
            if (!seen.contains(f)) {
                seen << f;
                faults << at + QStringLiteral(": ") + f;
            }
    };
    note(where);
    for (QTabBar *bar : window->findChildren<QTabBar *>()) {
        bringForward(window, bar);
        settle();
        if (!bar->isVisibleTo(window))
            continue;
        const int was = bar->currentIndex();
        for (int i = 0; i < bar->count(); ++i) {
            if (!bar->isTabVisible(i) || !bar->isTabEnabled(i))
                continue;
            bar->setCurrentIndex(i);
            note(where + QStringLiteral(", tab \"%1\"").arg(bar->tabText(i)));
        }
        bar->setCurrentIndex(was);
    }
}

}  // namespace

class TstLayoutFit : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        m_defaultFont = QApplication::font();
        // The offscreen platform cannot raise windows or pass size hints on,
        // and says so each time; that says nothing about the layouts.
        s_previousHandler = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &c, const QString &m) {
            if (!m.startsWith(QLatin1String("This plugin does not support")))
                s_previousHandler(type, c, m);
        });
    }
    void cleanup() { QApplication::setFont(m_defaultFont); }

    void everyWindowFits_data()
    {
        addModelFontRows();
    }
    void everyWindowFits()
    {
        QFETCH(int, model);
        QFETCH(int, points);
        useFontSize(m_defaultFont, points);
        TestApp app(app::modelEntry(model).dev);
        app.receive(report(Reg::LMODE, logos::layer_mode::kUse));  // as the device's dump says
        QStringList faults;
        QStringList seen;
        for (const app::RoomRow &row : app::defaultRooms()) {
            if (row.kind != app::RoomKind::Window)
                continue;
            const QString name = QString::fromLatin1(row.className);
            QWidget *window = row.create ? app.window->window(name) : app.window.get();
            QVERIFY2(window, qPrintable(name));
            if (!row.create) {
                // The effects panel with the most it shows: a PiP effect with
                // the border option of the longest captions.
                auto &panel = app.room<picture::TEffectKeys>().panel();
                panel.redraw(0, picture::kEffectPip);
                panel.showBorderOption(1);
            }
            window->show();
            settle();
            if (auto *settings = qobject_cast<app::TForm_Settings *>(window)) {
                picture::TGestionSlide *slide = settings->slide();
                for (int i = 0; i < slide->pageCount(); ++i) {
                    if (!slide->isPageVisible(i))
                        continue;
                    slide->setItemIndex(i);
                    for (int steps = 0; slide->isSliding() && steps < 10000; ++steps)
                        slide->tick();
                    const QString page = name + QStringLiteral(" page \"%1\"").arg(slide->button(i)->text());
                    collectWithTabs(window, page, faults, seen);
                    // The logo page shows other groups in each layer mode the
                    // device reports.
                    if (slide->panel(i)->findChild<QWidget *>(QStringLiteral("TabSheet_LogoFrame"))) {
                        for (std::uint32_t mode = 0; mode <= logos::layer_mode::kEraseFrame; ++mode) {
                            app.receive(report(Reg::LMODE, mode));
                            collectWithTabs(window, page + QStringLiteral(", layer mode %1").arg(mode), faults, seen);
                        }
                        app.receive(report(Reg::LMODE, logos::layer_mode::kUse));
                    }
                }
            } else {
                collectWithTabs(window, name, faults, seen);
            }
            window->hide();
        }
        for (const QString &f : faults)
            qInfo().noquote() << f;
        QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 faults, listed above").arg(faults.size())));
    }

private:
    static inline QtMessageHandler s_previousHandler = nullptr;
    QFont m_defaultFont;
};

QTEST_MAIN(TstLayoutFit)
#include "tst_layout_fit.moc"
