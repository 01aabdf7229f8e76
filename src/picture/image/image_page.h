#pragma once
// TImagePage: the "Image" page of the Settings window: the picture adjustments
// of the source on each output, on a "Main" and a "Preview" tab (the preview tab
// only on models with a preview output). Each tab has an "Image" sub-page
// (position, size, levels, clock and phase, the aspect ratios, under/over scan,
// sharpness, the alignment and "Preset" buttons) and a "Zoom" sub-page, offered
// only while the output aspect is "Zoom".
//
// Which adjustments a tab offers follows the signal type cached for the source
// requested next on its output (adjustmentVisible()); a not-available panel
// covers a tab whose source cannot be adjusted at all. The picture position and
// size sliders can be shown in further places with addSliderView() (the shell
// gives it the logo page's).

#include "core/inputs/input_tables.h"
#include "widgets/room/room.h"
#include "widgets/binding/conversion.h"
#include "widgets/binding/register_choice.h"
#include "widgets/binding/register_slider.h"

#include <QWidget>

#include <array>

class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QTabWidget;

namespace varnel::picture {

class TImagePage : public QWidget, public app::Room {
    Q_OBJECT
public:
    static constexpr const char *kCaption = "Image";
    static constexpr int kLargeStep = 10;
    static constexpr int kPhaseLargeStep = 4;
    static constexpr int kImageSubPage = 0;
    static constexpr int kZoomSubPage = 1;
    /// `OASPM` / `OASPP` value of "Zoom".
    static constexpr std::uint32_t kOutputAspectZoom = 3;

    /// Adds itself to the settings page set.
    explicit TImagePage(app::RoomContext &context);

    /// The preview tab exists only on models with a preview output.
    void applyModel(int model) override;

    void VRK_610_d1ICHMchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1ICHPchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1ICHNMchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1ICHNPchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1REFSTAMchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1PRGBIchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1IFAMMchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1IFAMPchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1OASPMchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1OASPPchange(TVRK_610_d &sender, int nroVarnel);

    /// "" when the panel of that output is hidden.
    QString notAvailableText(bool preview) const;
    /// Whether adjustment `a` exists on the main or preview tab now: it follows
    /// the signal type cached for the source requested next on that output.
    bool adjustmentVisible(bool preview, app::Adjustment a) const;
    /// Binds a further scrollbar and edit to the slider of `reg` (either tab's);
    /// false when the page has no slider of that register.
    bool addSliderView(Reg reg, QScrollBar *bar, QLineEdit *edit);

    QTabWidget *outputs() const { return m_outputs; }
    QLabel *notAvailablePanel(bool preview) const { return side(preview).notAvailable; }
    /// The "Image" and "Zoom" sub-pages of a tab.
    QTabWidget *subPages(bool preview) const { return side(preview).subPages; }
    TRegisterSliderSet *sliders(bool preview) const { return side(preview).sliders; }
    TSmallCombo *inputAspect(bool preview) const { return side(preview).inputAspect; }
    TSmallCombo *outputAspect(bool preview) const { return side(preview).outputAspect; }
    QComboBox *scanList(bool preview) const { return side(preview).scan; }
    QComboBox *sharpnessList(bool preview) const { return side(preview).sharpness; }
    QPushButton *alignmentButton(bool preview) const { return side(preview).alignment; }
    QPushButton *presetButton(bool preview) const { return side(preview).preset; }
    /// Whether the control of adjustment `a` is shown on a tab (not counting
    /// whether the tab itself is).
    bool adjustmentShown(bool preview, app::Adjustment a) const;

private:
    struct Side {
        QWidget *tab = nullptr;
        QTabWidget *subPages = nullptr;
        QLabel *notAvailable = nullptr;
        TRegisterSliderSet *sliders = nullptr;
        TSmallCombo *inputAspect = nullptr;
        TSmallCombo *outputAspect = nullptr;
        TRegisterChoice *inputAspectChoice = nullptr;
        TRegisterChoice *outputAspectChoice = nullptr;
        QLabel *scanCaption = nullptr;
        QComboBox *scan = nullptr;
        QLabel *sharpnessCaption = nullptr;
        QComboBox *sharpness = nullptr;
        QPushButton *alignment = nullptr;
        QPushButton *preset = nullptr;
    };
    const Side &side(bool preview) const { return m_sides[preview ? 1 : 0]; }
    void buildSide(bool preview);
    QWidget *buildImageSubPage(bool preview, QWidget *host);
    QWidget *buildZoomSubPage(bool preview, QWidget *host);
    /// The widgets that show adjustment `a` on a tab.
    std::vector<QWidget *> adjustmentWidgets(bool preview, app::Adjustment a) const;
    void refreshNotAvailable();
    void refreshAdjustments();
    void refreshOutputAspect(bool preview);

    const TConversion m_conversion1 = TConversion::Conversion1();
    const TConversion m_conversionZoom = TConversion::Conversion_Zoom();
    QTabWidget *m_outputs = nullptr;
    QMenu *m_inputAspectMenu = nullptr;
    QMenu *m_outputAspectMenu = nullptr;
    std::array<Side, 2> m_sides;
};

}  // namespace varnel::picture
