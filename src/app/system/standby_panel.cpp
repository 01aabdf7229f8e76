/*
 * Builds the stand-by timer panel and keeps its delay label in step with the scroll bar. The
 * constructor lays out a bar of 0..255 minutes, the delay label and an OK button that only hides
 * the panel, and connects the bar's signals to the send callback. popUp places the thumb without
 * emitting valueChanged, so opening the panel sends nothing. showDelay changes only the label when
 * the device reports a new value.
 */
#include "app/system/standby_panel.h"

#include "app/system/system_texts.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>

namespace varnel::app {

TStandByPanel::TStandByPanel(QWidget *parent) : QFrame(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("Panel_StandByTimer"));
    setWindowTitle(QStringLiteral("Stand by Timer"));
    setFrameShape(QFrame::Panel);
    auto *grid = new QGridLayout(this);
    auto *low = new QLabel(QStringLiteral("0s"), this);
    low->setObjectName(QStringLiteral("Label_StandByMin"));
    auto *high = new QLabel(QStringLiteral("4H15Min"), this);
    high->setObjectName(QStringLiteral("Label_StandByMax"));
    m_bar = new QScrollBar(Qt::Horizontal, this);
    m_bar->setObjectName(QStringLiteral("ScrollBar_StandBy"));
    m_bar->setAccessibleName(QStringLiteral("Stand by delay"));
    // The range matches the end labels: 255 minutes is 4 h 15 min (255 / 60 = 4, remainder 15).
    m_bar->setRange(0, 255);
    m_bar->setMinimumWidth(220);
    m_delay = new QLabel(standByDelayText(0), this);
    m_delay->setObjectName(QStringLiteral("Label_StandByDelay"));
    m_delay->setAlignment(Qt::AlignCenter);
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("Button_StandByOk"));
    grid->addWidget(low, 0, 0);
    grid->addWidget(m_bar, 0, 1);
    grid->addWidget(high, 0, 2);
    grid->addWidget(m_delay, 1, 1);
    grid->addWidget(ok, 2, 1, Qt::AlignCenter);

    // While the thumb is dragged, isSliderDown is true, so only the label changes and sending
    // waits for sliderReleased; send may be empty, so each call checks it first.
    connect(m_bar, &QScrollBar::valueChanged, this, [this](int v) {
        m_delay->setText(standByDelayText(std::uint32_t(v)));
        if (!m_bar->isSliderDown() && send)
            send(v);  // a click in the track or a key: no release will come
    });
    connect(m_bar, &QScrollBar::sliderReleased, this, [this] {
        if (send)
            send(m_bar->value());
    });
    connect(ok, &QPushButton::clicked, this, &QWidget::hide);
}

void TStandByPanel::showDelay(int minutes)
{
    m_delay->setText(standByDelayText(std::uint32_t(minutes)));
}

void TStandByPanel::popUp(const QPoint &where, int minutes)
{
    {
        // The blocker lives only in this block, so the bar's signals are back before the panel
        // shows; without it, setValue would fire valueChanged and send the current delay back to
        // the device.
        const QSignalBlocker quiet(m_bar);
        m_bar->setValue(minutes);
    }
    showDelay(minutes);
    adjustSize();
    move(where);
    show();
    raise();
}

QString TStandByPanel::delayText() const
{
    return m_delay->text();
}

}  // namespace varnel::app
