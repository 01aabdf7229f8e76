#pragma once
// TInputsSettingsPage: the "Inputs Settings" page of the Settings window. One row
// per input: "Used", "VCR", "Signal Type", "Standard", "H. sync load" and
// "Synchronized". Each operator action writes PCHAN (the input) and then the
// register; the controls show the shell's channel cache and are refreshed from
// reports without sending anything.

#include "core/inputs/input_tables.h"
#include "core/model/model_catalogue.h"
#include "widgets/room/room.h"
#include "widgets/binding/register_choice.h"

#include <QWidget>

#include <array>

class QCheckBox;
class QLabel;

namespace varnel::app {

class TInputsSettingsPage : public QWidget, public Room {
    Q_OBJECT
public:
    static constexpr int kInputs = 8;

    static constexpr const char *kCaption = "Inputs Settings";

    /// Adds itself to the settings page set.
    explicit TInputsSettingsPage(RoomContext &context);

    /// Shows rows 1..inputs and the "Computer DVI" type on DVI models.
    void applyModel(int model) override;
    /// The operator's input names on the rows and their "Used" and
    /// "Synchronized" check boxes.
    void settingsApplied() override { namesChanged(); }
    void namesChanged() override;
    /// The channel-indexed registers: the controls of channel PCHAN (0: every input).
    void VRK_610_d1PENAchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1PLOADchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1PRGBIchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1PISTDchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1PPROCchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1PVISCchange(TVRK_610_d &sender, int nroVarnel);

    QCheckBox *used(int input) const { return row(input).used; }
    QCheckBox *vcr(int input) const { return row(input).vcr; }
    QCheckBox *synchronized(int input) const { return row(input).synchronized; }
    picture::TSmallCombo *signalType(int input) const { return row(input).signalType; }
    picture::TSmallCombo *standard(int input) const { return row(input).standard; }
    picture::TSmallCombo *syncLoad(int input) const { return row(input).load; }
    QLabel *syncLoadCaption(int input) const { return row(input).loadCaption; }

    static QColor usedBackground() { return Qt::white; }
    static QColor unusedBackground() { return QColor(0xC0, 0xC0, 0xC0); }  // silver
    /// The standard list of an input whose signal type has no standard.
    static QColor inactiveCaptionText() { return QColor(0xD4, 0xD0, 0xC8); }

private:
    struct Row {
        QLabel *name = nullptr;
        QCheckBox *used = nullptr;
        QCheckBox *vcr = nullptr;
        picture::TSmallCombo *signalType = nullptr;
        picture::TSmallCombo *standard = nullptr;
        QLabel *loadCaption = nullptr;
        picture::TSmallCombo *load = nullptr;
        QCheckBox *synchronized = nullptr;
        std::vector<picture::TRegisterToggle *> toggles;
        std::vector<picture::TRegisterChoice *> choices;
    };
    const Row &row(int input) const { return m_rows.at(std::size_t(input)); }
    /// A report of `reg` arrived: refresh the input PCHAN names (0: all of them).
    void refresh(Reg reg);
    void refreshInput(Reg reg, int input);
    void refreshColours(int input);

    const TChannelCache &m_cache;
    std::array<Row, kInputs + 1> m_rows;  // [1..8]
};

}  // namespace varnel::app
