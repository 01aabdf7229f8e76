#pragma once
// Mouse drags over a framing control, as an operator makes them: a press, moves
// with the button held, a release (QTest's press and release, and move events
// that carry the held buttons and keys), plus a look at the grabbed drawing.
//
//   FramingDrag drag(control);
//   drag.press({120, 80});
//   drag.moveTo({140, 80});
//   drag.release();

#include <QColor>
#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <QList>
#include <QRect>
#include <QStringList>
#include <QTest>
#include <QWidget>

namespace varnel::test {

/// The values of the writes in `writes` ("107LU") whose command code is `code`, in order.
inline QList<int> writeValues(const QStringList &writes, const QString &code)
{
    QList<int> out;
    for (const QString &w : writes)
        if (w.endsWith(code) && w.size() > code.size() && w[w.size() - code.size() - 1].isDigit())
            out << w.chopped(code.size()).toInt();
    return out;
}

class FramingDrag {
public:
    explicit FramingDrag(QWidget *target) : m_target(target) {}

    /// A pointer move with nothing held.
    void hover(QPoint at, Qt::KeyboardModifiers keys = Qt::NoModifier) { send(at, Qt::NoButton, keys); }
    void press(QPoint at, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers keys = Qt::NoModifier)
    {
        m_at = at;
        m_button = button;
        m_keys = keys;
        QTest::mousePress(m_target, button, keys, at);
    }
    /// A move with the pressed button (and keys) still held.
    void moveTo(QPoint at)
    {
        m_at = at;
        send(at, m_button, m_keys);
    }
    /// Moves in `steps` equal steps from where the pointer is to `to`.
    void moveInSteps(QPoint to, int steps)
    {
        const QPoint from = m_at;
        for (int i = 1; i <= steps; ++i)
            moveTo(from + (to - from) * i / steps);
    }
    void release() { QTest::mouseRelease(m_target, m_button, m_keys, m_at); }
    /// Press, moves in steps, release.
    void drag(QPoint from, QPoint to, int steps = 4)
    {
        press(from);
        moveTo(from);
        moveInSteps(to, steps);
        release();
    }

    /// The control as it draws itself now.
    static QImage grab(QWidget *w) { return w->grab().toImage(); }
    /// How many pixels of `image` inside `area` have exactly `color`.
    static int count(const QImage &image, const QRect &area, const QColor &color)
    {
        int n = 0;
        const QRect r = area.intersected(image.rect());
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                n += QColor(image.pixel(x, y)) == color ? 1 : 0;
        return n;
    }

private:
    void send(QPoint at, Qt::MouseButtons buttons, Qt::KeyboardModifiers keys)
    {
        QMouseEvent e(QEvent::MouseMove, QPointF(at), m_target->mapToGlobal(QPointF(at)), Qt::NoButton, buttons,
                      keys);
        QCoreApplication::sendEvent(m_target, &e);
    }

    QWidget *m_target;
    QPoint m_at;
    Qt::MouseButton m_button = Qt::LeftButton;
    Qt::KeyboardModifiers m_keys = Qt::NoModifier;
};

}  // namespace varnel::test
