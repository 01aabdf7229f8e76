// A look at the loader window before the logo page that opens it exists: the
// application as it starts (settings file next to this program, the link it
// names), with the loader opened over it once the device has answered its
// register dump (whose LMODE report would close it). For screenshots and
// manual checks, not a test.
//
//   loader_demo [PICTURE [DESTINATION [KEYCOLOUR]]]
//
// PICTURE is loaded as if chosen in the open dialog; DESTINATION is a position
// of the destination list (4 is "Logo 3"); KEYCOLOUR ("#00a000") stands for
// the luma key colour of the settings file.
#include "logos/loader/logo_frame_load.h"
#include "support/demo_start.h"

#include <QApplication>
#include <QColor>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const auto start = varnel::test::startForALook(app);
    auto *main = start->mainWindow();

    auto *loader = main->room<varnel::logos::TLogoFrameLoad>();
    const QStringList args = app.arguments();
    varnel::test::whenDeviceAnswered(*main, loader, [=] {
        if (args.size() > 3)
            loader->setLumaKeyColor(QColor(args[3]));
        loader->open();
        if (args.size() > 1)
            loader->load(args[1]);
        if (args.size() > 2)
            loader->setDestination(args[2].toInt());
        loader->open();  // the idle enabling for the destination
    });
    return app.exec();
}
