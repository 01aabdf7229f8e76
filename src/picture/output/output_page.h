#pragma once
// TOutputPage: the "Output" page of the Settings window. For now it holds the
// output reference: the "Frame freq:" list (REFREQM), the reference in force
// (REFSTAM) and the warning that blinks while the two differ.

#include "app/room/room.h"
#include "picture/binding/register_choice.h"

#include <QWidget>

class QLabel;

namespace varnel::picture {

class TOutputPage : public QWidget, public app::Room {
    Q_OBJECT
public:
    static constexpr const char *kCaption = "Output";

    /// Adds itself to the settings page set.
    explicit TOutputPage(app::RoomContext &context);

    /// Hides the references the model lacks.
    void applyModel(int model) override;

    void VRK_610_d1REFREQMchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1REFSTAMchange(TVRK_610_d &sender, int nroVarnel);

    TSmallCombo *referenceList() const { return m_list; }
    QLabel *referenceText() const { return m_text; }
    QLabel *referenceWarning() const { return m_warning; }
    /// The name of reference `value`: entries 1..8 are the operator's input names.
    QString referenceName(int value) const;

private:
    void refreshReference();

    TSmallCombo *m_list = nullptr;
    TRegisterChoice *m_choice = nullptr;
    QLabel *m_text = nullptr;
    QLabel *m_warning = nullptr;
};

}  // namespace varnel::picture
