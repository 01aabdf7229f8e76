/*
 * Builds a top-level window under the owner window, named by the row's class name and titled with
 * its caption.
 */
#include "shell/plain_window.h"

namespace varnel::app {

TPlainWindow::TPlainWindow(RoomContext &context, const RoomRow &row)
    : QWidget(context.host.ownerWindow(), Qt::Window), Room(context)
{
    setObjectName(QString::fromLatin1(row.className));
    setWindowTitle(QString::fromUtf8(row.caption));
    resize(320, 200);
}

}  // namespace varnel::app
