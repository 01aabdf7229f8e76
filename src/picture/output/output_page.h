#pragma once
// TOutputPage: the "Output" page of the Settings window: the output format and
// rate (each enables only what the other allows), the output reference ("Frame
// freq:", the reference in force and the warning that blinks while the two
// differ; the format and rate are fixed while an input gives the reference), the
// sync type of each output, the test patterns and the type of screen.
//
// For the status panel it keeps the list positions of the output formats of main
// and preview in the shell's state (ShellState::outputFormatItems).

#include "widgets/room/room.h"
#include "widgets/binding/register_choice.h"

#include <QWidget>

#include <array>

class QGroupBox;
class QLabel;
class QRadioButton;

namespace varnel::picture {

class TOutputPage : public QWidget, public app::Room {
    Q_OBJECT
public:
    static constexpr const char *kCaption = "Output";

    /// Adds itself to the settings page set.
    explicit TOutputPage(app::RoomContext &context);

    /// Hides the references the model lacks, and the preview's groups on
    /// single-output models.
    void applyModel(int model) override;
    /// The reference named after an input shows the input's current name.
    void namesChanged() override { refreshReference(); }

    void VRK_610_d1OFMTMchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1OFMTPchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1ORATEMchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1REFSTAMchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1OSYNCMchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1OSYNCPchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1OPATMchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1OPATPchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1OSCREENMchange(TVRK_610_d &sender, int nroVarnel);

    TSmallCombo *formatList() const { return m_format; }
    TSmallCombo *rateList() const { return m_rate; }
    TSmallCombo *referenceList() const { return m_list; }
    QLabel *referenceText() const { return m_text; }
    QLabel *referenceWarning() const { return m_warning; }
    /// The name of reference `value`: entries 1..8 are the operator's input names.
    QString referenceName(int value) const;
    /// The output format list position last passed to the status panel (-1: none yet).
    int formatItem(bool preview) const { return shell().outputFormatItems[preview ? 1 : 0]; }

    QRadioButton *syncChoice(bool preview, int value) const { return m_sync[preview ? 1 : 0].at(std::size_t(value)); }
    QRadioButton *patternChoice(bool preview, int value) const
    {
        return m_pattern[preview ? 1 : 0].at(std::size_t(value));
    }
    QRadioButton *screenChoice(int value) const { return m_screen.at(std::size_t(value)); }
    QLabel *screenCaption() const { return m_screenCaption; }

private:
    QWidget *buildFormatAndRate();
    QWidget *buildReference();
    QWidget *buildSync();
    QWidget *buildPatterns();
    QWidget *buildScreen();
    void refreshReference();

    TSmallCombo *m_format = nullptr;
    TSmallCombo *m_rate = nullptr;
    TRegisterChoice *m_formatChoice = nullptr;
    TRegisterChoice *m_rateChoice = nullptr;
    TSmallCombo *m_list = nullptr;
    TRegisterChoice *m_choice = nullptr;
    QLabel *m_text = nullptr;
    QLabel *m_warning = nullptr;
    std::array<std::array<QRadioButton *, 3>, 2> m_sync{};
    std::array<TRegisterRadioGroup *, 2> m_syncGroups{};
    std::array<QWidget *, 2> m_syncRows{};  ///< "Main:" / "Preview:" and their choices
    std::array<std::array<QRadioButton *, 6>, 2> m_pattern{};
    std::array<TRegisterRadioGroup *, 2> m_patternGroups{};
    std::array<QWidget *, 2> m_patternColumns{};
    std::array<QRadioButton *, 2> m_screen{};
    TRegisterRadioGroup *m_screenGroup = nullptr;
    QLabel *m_screenCaption = nullptr;
};

}  // namespace varnel::picture
