/*
 * TChannelSelection writes PCHAN before a channel's value only when it is armed or the channel
 * differs from the last one written. TChannelSliders builds one TRegisterSlider per channel from a
 * single base row; each reads the shared channel cache and calls select before writing. An
 * operator entry or step re-arms the selection, and a drag re-arms it when pressed. Each send also
 * moves the shared pacing buffer to that channel. A report of the register refreshes the channel
 * PCHAN names and pushes the buffer's next paced value.
 */
#include "widgets/binding/channel_sliders.h"

#include "widgets/room/qt_subscriptions.h"

namespace varnel::picture {

// --- TChannelSelection ------------------------------------------------------------

void TChannelSelection::select(TVRK_610_d &driver, int channel)
{
    // The first call always writes, since m_armed starts true; later calls for the same channel
    // skip PCHAN until something re-arms.
    if (!m_armed && m_last == channel)
        return;
    driver.setPCHAN(std::uint32_t(channel));
    m_last = channel;
    m_armed = false;
}

void TChannelSelection::reported(std::uint32_t pchan)
{
    // A report of our own channel changes nothing; any other channel means another writer, so the
    // next value is preceded by PCHAN again.
    if (pchan != std::uint32_t(m_last))
        rearm();
}

// --- TChannelSliders ----------------------------------------------------------------

TChannelSliders::TChannelSliders(NotificationHub &hub, app::MessagePrompter &prompter,
                                 const app::TChannelCache &cache, TChannelSelection &selection,
                                 const RegisterSliderRow &base, int channels, QObject *parent)
    : QObject(parent), m_driver(hub.driver()), m_hub(hub), m_selection(selection)
{
    setObjectName(QStringLiteral("ChannelSliders_%1").arg(QLatin1String(base.name)));
    // A single buffer exists only when the base row is paced; each channel row is cleared of
    // pacing so no slider makes its own.
    if (base.paced)
        m_buffer = std::make_shared<TTamponVar>();
    for (int k = 1; k <= channels; ++k) {
        RegisterSliderRow row = base;
        row.paced = false;  // the column's one buffer is shared below
        const Reg reg = base.reg;
        // The cache is captured by reference and must outlive the sliders.
        row.valueSource = [&cache, reg, k] { return cache.value(reg, k); };
        row.valueKnown = [this, reg, k] { return m_driver.ReportedChannel(reg, k); };
        row.beforeWrite = [this, k](TVRK_610_d &d) { m_selection.select(d, k); };
        row.followsDuringDrag = true;
        auto *s = new TRegisterSlider(hub, prompter, row, this);
        s->setObjectName(QStringLiteral("RegisterSlider_%1%2").arg(QLatin1String(base.name)).arg(k));
        if (m_buffer)
            s->shareBuffer(m_buffer);
        connect(s, &TRegisterSlider::operatorSends, this, [this, k](TRegisterSlider::Origin origin) {
            // An entry or a step names its channel first, as a drag does at its
            // start: another control may have written PCHAN since, and its report
            // may not be in yet.
            if (origin != TRegisterSlider::Origin::Drag)
                m_selection.rearm();
            takeOverBuffer(k);
        });
        m_sliders.push_back(s);
    }
}

void TChannelSliders::addView(int channel, QScrollBar *bar, QLineEdit *edit)
{
    slider(channel)->addView(bar, edit);
    // A drag names its channel once, at its start.
    if (bar)
        connect(bar, &QAbstractSlider::sliderPressed, this, [this] { m_selection.rearm(); });
}

void TChannelSliders::attach()
{
    app::follow(m_hub, this, Event::OnConnected, [this] {
        if (m_buffer)
            m_buffer->Release();
        m_selection.rearm();
    });
}

void TChannelSliders::takeOverBuffer(int channel)
{
    if (!m_buffer || channel == m_bufferChannel)
        return;
    // The previous channel's backlog is dropped before the new channel's values enter the buffer.
    m_buffer->Release();
    m_bufferChannel = channel;
}

void TChannelSliders::reported()
{
    const std::uint32_t pchan = m_driver.PCHAN();
    // PCHAN 0 refreshes every slider; a PCHAN above the slider count refreshes none.
    if (pchan == 0) {
        for (TRegisterSlider *s : m_sliders)
            s->show();
    } else if (pchan <= std::uint32_t(m_sliders.size())) {
        slider(int(pchan))->show();
    }
    // Any report of the register advances pacing, through the slider of the channel that holds the
    // buffer.
    if (m_bufferChannel > 0)
        slider(m_bufferChannel)->sendNextPaced();
}

}  // namespace varnel::picture
