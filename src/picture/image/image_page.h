#pragma once
// TImagePage: the "Image" page of the Settings window, with a "Main" and a
// "Preview" tab. For now each tab holds its not-available panel: shown when the
// source on that output cannot be adjusted (a seamless reference input, an
// audio-only input). Which picture adjustments exist for the source requested
// next is answered by adjustmentVisible().

#include "app/inputs/input_tables.h"
#include "app/room/room.h"

#include <QWidget>

#include <array>

class QLabel;
class QTabWidget;

namespace varnel::picture {

class TImagePage : public QWidget, public app::Room {
    Q_OBJECT
public:
    static constexpr const char *kCaption = "Image";

    /// Adds itself to the settings page set.
    explicit TImagePage(app::RoomContext &context);

    /// The preview tab exists only on models with a preview output.
    void applyModel(int model) override;

    void VRK_610_d1ICHMchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1ICHPchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1REFSTAMchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1PRGBIchange(TVRK_610_d &sender, int nroVarnel);

    /// "" when the panel of that output is hidden.
    QString notAvailableText(bool preview) const;
    /// Whether adjustment `a` exists on the main or preview tab now: it follows
    /// the signal type cached for the source requested next on that output.
    bool adjustmentVisible(bool preview, app::Adjustment a) const;

    QTabWidget *outputs() const { return m_outputs; }
    QLabel *notAvailablePanel(bool preview) const { return m_notAvailable[preview ? 1 : 0]; }

private:
    void refreshNotAvailable();

    QTabWidget *m_outputs = nullptr;
    std::array<QLabel *, 2> m_notAvailable{};
};

}  // namespace varnel::picture
