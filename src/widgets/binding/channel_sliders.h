#pragma once
// Sliders of the channel-indexed registers (the audio level and balance of each
// input): the device keeps one value per channel and takes a write for the
// channel PCHAN names, so each value goes out after the channel it belongs to.
//
// TChannelSelection: when PCHAN must be written before a value of channel k.
// It is written at the start of every drag, before every step (arrow, page,
// wheel, key) and every entry, and whenever the channel differs from the one
// written last or the device reports another channel (another page chose one).
//
// TChannelSliders: one register slider per channel 1..n of one register. They
// show the shell's channel cache: a report refreshes the slider of channel PCHAN
// (all of them for PCHAN 0, none for a channel they do not show), even while its
// thumb is dragged. Paced sliders share one pacing buffer: its backlog belongs to
// the channel that wrote last, and is dropped when another channel takes it over,
// so a backlog of channel 3 never goes out after "5PC".

#include "core/inputs/input_tables.h"
#include "widgets/binding/register_slider.h"

#include <memory>
#include <vector>

namespace varnel::picture {

/// Decides when PCHAN is written before a value. Plain C++.
class TChannelSelection {
public:
    /// Writes PCHAN = `channel` through `driver` when it must go first now.
    void select(TVRK_610_d &driver, int channel);
    /// The next value must be preceded by PCHAN, whatever the channel.
    void rearm() { m_armed = true; }
    /// The device reports PCHAN: another writer chose it when it differs from ours.
    void reported(std::uint32_t pchan);
    bool armed() const { return m_armed; }
    /// The channel written last (0: none yet).
    int lastWritten() const { return m_last; }

private:
    bool m_armed = true;
    int m_last = 0;
};

class TChannelSliders : public QObject {
    Q_OBJECT
public:
    /// `base` gives the register, caption, entry range, steps and start of every
    /// channel's slider (its name is the stem: "ALEV" gives "ALEV1" .. "ALEV8").
    TChannelSliders(NotificationHub &hub, app::MessagePrompter &prompter, const app::TChannelCache &cache,
                    TChannelSelection &selection, const RegisterSliderRow &base, int channels,
                    QObject *parent = nullptr);

    /// Binds a scrollbar and edit to channel `channel` (1..n).
    void addView(int channel, QScrollBar *bar, QLineEdit *edit);
    /// Follows the link state (a paced backlog is dropped when it changes).
    void attach();
    /// The register was reported: refresh the channel PCHAN names, then send the
    /// next paced value, if any.
    void reported();

    TRegisterSlider *slider(int channel) const { return m_sliders.at(std::size_t(channel - 1)); }
    int channels() const { return int(m_sliders.size()); }
    /// The pacing buffer shared by the channels (nullptr when not paced).
    TTamponVar *buffer() const { return m_buffer.get(); }
    /// The channel whose values the buffer holds (0: none yet).
    int bufferChannel() const { return m_bufferChannel; }

private:
    void takeOverBuffer(int channel);

    TVRK_610_d &m_driver;
    NotificationHub &m_hub;
    TChannelSelection &m_selection;
    std::vector<TRegisterSlider *> m_sliders;
    std::shared_ptr<TTamponVar> m_buffer;
    int m_bufferChannel = 0;
};

}  // namespace varnel::picture
