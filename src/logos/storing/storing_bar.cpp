/*
 * Shows a small tool window over the owner while the device stores: a gauge and an Abort button.
 * start resets the gauge and shows the window, and advance adds one step up to the maximum. finish
 * either hides the window or starts a 1 ms fill timer, whose ticks close about half of the
 * remaining gap until the gauge is full. abort marks the bar as aborted, writes LABORT 1 through
 * the room's driver and calls onAbort.
 */
#include "logos/storing/storing_bar.h"

#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

namespace varnel::logos {

TStoringBar::TStoringBar(app::RoomContext &context)
    : QWidget(context.host.ownerWindow(), Qt::Tool | Qt::WindowStaysOnTopHint), Room(context)
{
    setObjectName(QStringLiteral("TStoringBar"));
    setWindowTitle(QString::fromLatin1(kCaption));
    auto *layout = new QHBoxLayout(this);
    m_gauge = new QProgressBar(this);
    m_gauge->setObjectName(QStringLiteral("ProgressBar_Storing"));
    m_gauge->setAccessibleName(QStringLiteral("Storing progress"));
    m_gauge->setRange(0, kInitialMaximum);
    m_gauge->setValue(0);
    m_gauge->setMinimumWidth(260);
    m_abort = new QPushButton(QStringLiteral("Abort"), this);
    m_abort->setObjectName(QStringLiteral("Button_Abort"));
    layout->addWidget(m_gauge, 1);
    layout->addWidget(m_abort);
    m_fill = new QTimer(this);
    m_fill->setObjectName(QStringLiteral("timerStoringFill"));
    m_fill->setInterval(kFillIntervalMs);
    connect(m_fill, &QTimer::timeout, this, &TStoringBar::fillTick);
    connect(m_abort, &QPushButton::clicked, this, &TStoringBar::abort);
}

void TStoringBar::start(const QString &text)
{
    // A fill still running from the previous store is stopped, so it cannot hide the new bar.
    m_fill->stop();
    m_aborted = false;
    setWindowTitle(QString::fromLatin1(kCaption) + QLatin1Char(' ') + text);
    m_gauge->setValue(0);
    // Over the middle of the main window.
    if (QWidget *owner = parentWidget()) {
        adjustSize();
        // Centres the bar on the owner's frame, after adjustSize has given it its real size.
        move(owner->frameGeometry().center() - rect().center());
    }
    show();
    raise();
}

void TStoringBar::setMaximum(int maximum)
{
    // A maximum of 0 or below becomes 1, so the gauge always has a range.
    m_gauge->setMaximum(std::max(maximum, 1));
}

void TStoringBar::advance()
{
    if (m_gauge->value() < m_gauge->maximum())
        m_gauge->setValue(m_gauge->value() + 1);
}

void TStoringBar::finish()
{
    // A hidden bar is left hidden, so a finish without a start shows nothing.
    if (!isVisible())
        return;
    // A gauge that is not full, with no abort, fills first; a full gauge or an abort hides the bar
    // at once.
    if (m_gauge->value() < m_gauge->maximum() && !m_aborted) {
        m_fill->start();
        return;
    }
    m_fill->stop();
    hide();
}

void TStoringBar::fillTick()
{
    const int left = m_gauge->maximum() - m_gauge->value();
    if (left > 0)
        m_gauge->setValue(std::min(m_gauge->maximum(), m_gauge->value() + 1 + (left + 1) / 2));
    if (m_gauge->value() >= m_gauge->maximum()) {
        m_fill->stop();
        hide();
    }
}

void TStoringBar::abort()
{
    // The flag is set before LABORT is sent, so a finish that follows skips the fill.
    m_aborted = true;
    driver().setLABORT(1);
    if (onAbort)
        onAbort();
}

}  // namespace varnel::logos
