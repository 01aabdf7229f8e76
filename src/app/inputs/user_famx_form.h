#pragma once
// TForm_UserFamx: the "Input Format" window. Two lists force the input format of
// the main and the preview source (USERFAMM, USERFAMP); the device says which
// formats are allowed (bit n of FAMLISTM / FAMLISTP enables item n).

#include "widgets/room/room.h"
#include "widgets/binding/register_choice.h"

#include <QWidget>

class QLabel;

namespace varnel::app {

class TForm_UserFamx : public QWidget, public Room {
    Q_OBJECT
public:
    explicit TForm_UserFamx(RoomContext &context);

    /// "Input Format" of the "&Controls" menu shows the window.
    void initialise() override;
    /// The preview list and its label exist only on models with a preview output.
    void applyModel(int model) override;

    void VRK_610_d1USERFAMMchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1USERFAMPchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1FAMLISTMchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1FAMLISTPchange(TVRK_610_d &sender, int nroVarnel);

    picture::TSmallCombo *list(bool preview) const { return preview ? m_preview : m_main; }

private:
    void allowedReported(bool preview);

    picture::TSmallCombo *m_main = nullptr;
    picture::TSmallCombo *m_preview = nullptr;
    QLabel *m_previewLabel = nullptr;
    picture::TRegisterChoice *m_mainChoice = nullptr;
    picture::TRegisterChoice *m_previewChoice = nullptr;
};

}  // namespace varnel::app
