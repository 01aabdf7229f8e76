/*
 * Filters drag and drop events on one target widget. A drag is accepted only while `canTake`
 * allows it and the first URL is a local file. A drop hands that file's path to the `dropped`
 * callback. The filter is parented to the target, so it lives as long as the widget.
 */
#include "logos/loader/picture_drop.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace varnel::logos {

namespace {

// Only the first URL counts; any other dropped files are ignored. An empty string means there is
// no local file to take.
QString droppedFile(const QMimeData *mime)
{
    if (!mime || !mime->hasUrls())
        return {};
    const QList<QUrl> urls = mime->urls();
    if (urls.isEmpty() || !urls.first().isLocalFile())
        return {};
    return urls.first().toLocalFile();
}

}  // namespace

TPictureDrop::TPictureDrop(QWidget &target, std::function<bool()> canTake,
                           std::function<void(const QString &)> dropped)
    : QObject(&target), m_target(target), m_canTake(std::move(canTake)), m_dropped(std::move(dropped))
{
    target.setAcceptDrops(true);
    target.installEventFilter(this);
}

bool TPictureDrop::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != &m_target)
        return false;
    // The event is always consumed. An enter that is left unaccepted refuses the drag.
    if (event->type() == QEvent::DragEnter) {
        auto *enter = static_cast<QDragEnterEvent *>(event);
        if (m_canTake() && !droppedFile(enter->mimeData()).isEmpty())
            enter->acceptProposedAction();
        return true;
    }
    if (event->type() == QEvent::Drop) {
        auto *drop = static_cast<QDropEvent *>(event);
        const QString file = droppedFile(drop->mimeData());
        // `canTake` is asked again, because the window's state may have changed since the drag
        // entered.
        if (file.isEmpty() || !m_canTake())
            return true;
        drop->acceptProposedAction();
        m_dropped(file);
        return true;
    }
    return false;
}

}  // namespace varnel::logos
