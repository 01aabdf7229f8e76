#pragma once
// TPictureDrop: lets a window take a picture file dropped on it. It watches the
// window's drag and drop events, accepts a local file while the window can take
// one, and hands the dropped file over; kept apart so the loader window holds
// no event code of its own for it.

#include <QObject>

#include <functional>

class QWidget;

namespace varnel::logos {

class TPictureDrop : public QObject {
    Q_OBJECT
public:
    /// `canTake`: whether a file may be dropped now; `dropped`: the file dropped.
    TPictureDrop(QWidget &target, std::function<bool()> canTake, std::function<void(const QString &)> dropped);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget &m_target;
    std::function<bool()> m_canTake;
    std::function<void(const QString &)> m_dropped;
};

}  // namespace varnel::logos
