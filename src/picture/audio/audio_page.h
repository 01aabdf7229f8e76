#pragma once
// TAudioPage: the "Audio" page of the Settings window. Per output (main and
// preview): the master volume, "Audio mute", "Auxiliary mute", stereo or mono,
// the "Automatic" choice of the audio channel and the channel heard ("Audio 1" ..
// "Audio 8", enabled only while the choice is manual). Per audio input: its level
// and its balance, channel-indexed registers written after PCHAN, shown from the
// shell's channel cache; the balance is paced through one shared buffer.

#include "widgets/room/room.h"
#include "widgets/binding/channel_sliders.h"
#include "widgets/binding/register_choice.h"

#include <QWidget>

#include <array>

class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;

namespace varnel::picture {

class TAudioPage : public QWidget, public app::Room {
    Q_OBJECT
public:
    static constexpr const char *kCaption = "Audio";
    static constexpr int kChannels = 8;
    static constexpr int kMasterStart = 191;
    static constexpr int kChannelStart = 32;
    static constexpr int kChannelLargeStep = 6;

    /// Adds itself to the settings page set.
    explicit TAudioPage(app::RoomContext &context);

    /// Channels above the model's audio count, the auxiliary mutes and the
    /// preview controls go on models without them.
    void applyModel(int model) override;
    /// The operator's names of the audio inputs.
    void settingsApplied() override { refreshNames(); }
    void namesChanged() override { refreshNames(); }
    /// Shows the operator's names on the input labels and channel choices.
    void refreshNames();

    void VRK_610_d1AMUTEMchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1AMUTEPchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1AAUXMMchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1AAUXMPchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1AMONOMchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1AMONOPchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1AMODEMchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1AMODEPchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1ACHANMchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1ACHANPchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1ALEVchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1ABALchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1PCHANchange(TVRK_610_d &sender, int nroVarnel);

    /// The picture set of a mute button: three pictures when on, two when off.
    static QIcon mutePictures(bool on);

    // --- controls ----------------------------------------------------------------
    QPushButton *muteButton(bool preview) const { return side(preview).mute; }
    QPushButton *auxMuteButton(bool preview) const { return side(preview).aux; }
    QPushButton *monoButton(bool preview) const { return side(preview).mono; }
    QRadioButton *automatic(bool preview) const { return side(preview).automatic; }
    QRadioButton *channelChoice(bool preview, int channel) const
    {
        return side(preview).channels.at(std::size_t(channel - 1));
    }
    TChannelSliders *levels() const { return m_levels; }
    TChannelSliders *balances() const { return m_balances; }
    const TChannelSelection &channelSelection() const { return m_selection; }
    QLabel *inputName(int channel) const { return m_inputs.at(std::size_t(channel - 1)).name; }

signals:
    /// "Rename" on a channel's label: Customize item `item` (20..27).
    void renameRequested(int item);

private:
    struct Side {
        QFrame *frame = nullptr;
        QPushButton *mute = nullptr;
        QPushButton *aux = nullptr;
        QPushButton *mono = nullptr;
        QRadioButton *automatic = nullptr;
        std::array<QRadioButton *, kChannels> channels{};
        TRegisterToggle *muteToggle = nullptr;
        TRegisterToggle *auxToggle = nullptr;
        TRegisterToggle *monoToggle = nullptr;
        TRegisterToggle *modeToggle = nullptr;
        TRegisterRadioGroup *channelGroup = nullptr;
    };
    /// The widgets of one audio input's row.
    struct InputRow {
        QLabel *name = nullptr;
        std::vector<QWidget *> controls;  ///< level and balance bars, edits and their "L", "R"
    };
    const Side &side(bool preview) const { return m_sides[preview ? 1 : 0]; }
    void buildSide(bool preview, QWidget *host);
    void buildInputs(QWidget *host);
    void refreshMute(bool preview);
    void refreshAux(bool preview);
    void refreshMono(bool preview);
    void refreshMode(bool preview);

    TChannelSelection m_selection;
    TChannelSliders *m_levels = nullptr;
    TChannelSliders *m_balances = nullptr;
    std::array<Side, 2> m_sides;
    std::array<InputRow, kChannels> m_inputs;
};

}  // namespace varnel::picture
