// An empty Qt main window, the yardstick of start_timing: the same first-paint
// mark as the application, and nothing else.
#include "widgets/room/first_paint_mark.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.resize(1180, 569);  // the main window's size
    varnel::app::FirstPaintMark::watch(&window);
    window.show();
    return app.exec();
}
