// A look at the "Remote control" page: the application as it starts (settings
// file next to this program, the link it names), the remote control turned on
// for this computer, and the Settings window opened on the page once the device
// has answered. For screenshots and manual checks, not a test.
//
//   remote_page_demo [tally|osc] [SHOT.png]
//
// "tally" or "osc" opens the page on that tab, turned on.
//
// SHOT.png, when given, receives a picture of the screen two seconds later, and
// the program ends.
#include "app/settings_window/settings_window.h"
#include "remote/settings/remote_control_page.h"
#include "support/demo_start.h"
#include "widgets/controls/gestion_slide.h"

#include <QCheckBox>
#include <QTabWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const auto start = varnel::test::startForALook(app);
    auto *main = start->mainWindow();

    auto *page = main->room<varnel::remote::TRemoteControlPage>();
    auto *settings = main->room<varnel::app::TForm_Settings>();
    const QStringList arguments = app.arguments().mid(1);
    const QString tab = arguments.contains(QStringLiteral("tally")) ? QStringLiteral("Tally")
                        : arguments.contains(QStringLiteral("osc")) ? QStringLiteral("Osc")
                                                                   : QString();
    const QString shot =
        !arguments.isEmpty() && arguments.last().endsWith(QStringLiteral(".png")) ? arguments.last() : QString();
    varnel::test::whenDeviceAnswered(*main, page, [=] {
        settings->show();
        settings->move(main->x() + 60, main->y() + 120);
        settings->slide()->setItemIndex(settings->slide()->indexOf(page));
        page->findChild<QCheckBox *>(QStringLiteral("CheckBox_RemoteOn"))->setChecked(true);
        if (!tab.isEmpty()) {
            auto *kinds = page->findChild<QTabWidget *>(QStringLiteral("TabWidget_RemoteKinds"));
            kinds->setCurrentIndex(tab == QLatin1String("Tally") ? 1 : 2);
            page->findChild<QCheckBox *>(QStringLiteral("CheckBox_") + tab + QStringLiteral("On"))->setChecked(true);
        }
        if (!shot.isEmpty())
            varnel::test::screenshotAndQuit(page, 2000, shot);
    });
    return app.exec();
}
