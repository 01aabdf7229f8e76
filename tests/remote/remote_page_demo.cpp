// A look at the "Remote control" page: the application as it starts (settings
// file next to this program, the link it names), the remote control turned on
// for this computer, and the Settings window opened on the page once the device
// has answered. For screenshots and manual checks, not a test.
//
//   remote_page_demo [SHOT.png]
//
// SHOT.png, when given, receives a picture of the screen two seconds later, and
// the program ends.
#include "app/settings_window/settings_window.h"
#include "remote/settings/remote_control_page.h"
#include "support/demo_start.h"
#include "widgets/controls/gestion_slide.h"

#include <QCheckBox>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const auto start = varnel::test::startForALook(app);
    auto *main = start->mainWindow();

    auto *page = main->room<varnel::remote::TRemoteControlPage>();
    auto *settings = main->room<varnel::app::TForm_Settings>();
    const QString shot = app.arguments().size() > 1 ? app.arguments().last() : QString();
    varnel::test::whenDeviceAnswered(*main, page, [=] {
        settings->show();
        settings->move(main->x() + 60, main->y() + 120);
        settings->slide()->setItemIndex(settings->slide()->indexOf(page));
        page->findChild<QCheckBox *>(QStringLiteral("CheckBox_RemoteOn"))->setChecked(true);
        if (!shot.isEmpty())
            varnel::test::screenshotAndQuit(page, 2000, shot);
    });
    return app.exec();
}
