/*
 * Shows a boxed notice with a word-wrapped label and an Ok button on the overlay region, keeps it
 * centred near the bottom by watching the overlay's resizes, and counts it down on each
 * UpdateNotice timer phase. phase acts only while the panel is visible. Once the countdown reaches
 * zero it resets to kCountdown and hides the panel, so the first notice runs 40 phases and each
 * later one 30.
 */
#include "shell/update_notice.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace varnel::app {

TUpdateNotice::TUpdateNotice(RoomContext &context) : QObject(context.host.ownerWindow()), Room(context)
{
    setObjectName(QStringLiteral("TUpdateNotice"));
    QWidget *surface = context.host.region(Region::Overlay);
    m_panel = new QFrame(surface);
    m_panel->setObjectName(QStringLiteral("panelUpdateNotice"));
    m_panel->setFrameShape(QFrame::Box);
    m_panel->setAutoFillBackground(true);
    auto *row = new QHBoxLayout(m_panel);
    m_text = new QLabel(m_panel);
    m_text->setObjectName(QStringLiteral("labelUpdateNotice"));
    m_text->setWordWrap(true);
    auto *ok = new QPushButton(QStringLiteral("Ok"), m_panel);
    ok->setObjectName(QStringLiteral("buttonUpdateNoticeOk"));
    // "Ok" lets the next one-second phase hide the notice.
    connect(ok, &QPushButton::clicked, this, [this] { m_countdown = 1; });
    row->addWidget(m_text, 1);
    row->addWidget(ok);
    m_panel->hide();
    surface->installEventFilter(this);
    place();
    onTimer(TimerStep::UpdateNotice, [this](const TickPhase &) { phase(); });
}

void TUpdateNotice::showNotice(const QString &text)
{
    m_text->setText(text);
    m_panel->show();
    m_panel->raise();
}

void TUpdateNotice::phase()
{
    if (m_panel->isHidden())
        return;
    // showNotice does not reset the count, so a notice shown again before hiding continues the
    // running countdown.
    m_countdown = std::int8_t(m_countdown - 1);
    if (m_countdown <= 0) {
        m_countdown = kCountdown;
        m_panel->hide();
    }
}

bool TUpdateNotice::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize)
        place();
    return QObject::eventFilter(watched, event);
}

void TUpdateNotice::place()
{
    const QRect area = m_panel->parentWidget()->rect();
    const QSize size(520, 70);
    // A 520×70 panel is centred horizontally, with its bottom 12 px above the overlay's. For an
    // overlay 1000 px wide, center().x() is 499, so the left edge is at 239.
    m_panel->setGeometry(QRect(QPoint(area.center().x() - size.width() / 2, area.bottom() - size.height() - 12), size));
    m_panel->raise();
}

}  // namespace varnel::app
