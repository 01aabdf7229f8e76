/*
 * Builds the image settings page: a Main and a Preview tab, each with an Image and a Zoom sub-page
 * of register sliders, aspect, scan and sharpness combos, and two command buttons. Index 0 of
 * kSides and m_sides is the main output and index 1 the preview, so every `preview ? 1 : 0` lookup
 * and the `tag` in object names ("M" or "P") stay paired. Each side has one slider set that holds
 * both its image and zoom rows, so lookups by register or stem need no sub-page. The constructor
 * builds the main side before the preview side. Bound register changes then drive three refreshes:
 * the not-available panels, which adjustments are visible with the alignment caption, and whether
 * the Zoom sub-page is offered.
 */
#include "picture/image/image_page.h"

#include "core/model/model_catalogue.h"
#include "widgets/controls/named_label.h"
#include "widgets/controls/named_widgets.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace varnel::picture {

namespace {

// One grid spacing shared by every compact grid on the page, so both tabs and all sub-pages lay
// out alike.
const app::GridSpacing kImageGrid{QMargins(2, 2, 2, 2), 3, 6};

using app::Adjustment;

// The preview tab is the second tab of m_outputs because buildSide(false) runs before
// buildSide(true); applyModel hides it by this index.
constexpr int kPreviewTab = 1;

/// The registers of one output's adjustments (main: M, preview: P).
struct SideRegs {
    // Appended to object names, so the two sides' widgets get distinct names such as "Combo_IASPM"
    // and "Combo_IASPP".
    const char *tag;
    Reg hpos, vpos, hsiz, vsiz, brgt, contr, color, hue, rlv, glv, blv, div, phase;
    Reg zmhp, zmvp, zmhsz, zmvsz;
    Reg iasp, over, proc, oasp, autocad, preset;
};
// Both entries list their registers in the same field order, so code picks a side only by index
// and never by name.
constexpr std::array<SideRegs, 2> kSides{{
    {"M", Reg::HPOSM, Reg::VPOSM, Reg::HSIZM, Reg::VSIZM, Reg::BRGTM, Reg::CONTRM, Reg::COLORM, Reg::HUEM,
     Reg::RLVM, Reg::GLVM, Reg::BLVM, Reg::DIVM, Reg::PHASEM, Reg::ZMHPM, Reg::ZMVPM, Reg::ZMHSZM, Reg::ZMVSZM,
     Reg::IASPM, Reg::OVERM, Reg::PROCM, Reg::OASPM, Reg::AUTOCADM, Reg::PRESETM},
    {"P", Reg::HPOSP, Reg::VPOSP, Reg::HSIZP, Reg::VSIZP, Reg::BRGTP, Reg::CONTRP, Reg::COLORP, Reg::HUEP,
     Reg::RLVP, Reg::GLVP, Reg::BLVP, Reg::DIVP, Reg::PHASEP, Reg::ZMHPP, Reg::ZMVPP, Reg::ZMHSZP, Reg::ZMVSZP,
     Reg::IASPP, Reg::OVERP, Reg::PROCP, Reg::OASPP, Reg::AUTOCADP, Reg::PRESETP},
}};

/// A slider row of the picture pages: device range `lo`..`hi` starting at
/// `start`, entries in `entryLo`..`entryHi` (a converted row takes its
/// conversion's displayed range), a large step of 10.
RegisterSliderRow row(const char *stem, Reg reg, const char *caption, const TConversion *conversion, int lo, int hi,
                      int start, int entryLo = 0, int entryHi = 255, int largeStep = TImagePage::kLargeStep)
{
    // The entry range goes in the initializer; the slider range, start and large step are set
    // after it. For example, the Clock row uses device range 512..2800, starts at 1656 and accepts
    // entries in 512..2800, while Phase keeps a 0..31 slider with the default 0..255 entry range
    // and its own large step.
    RegisterSliderRow r{.name = stem, .reg = reg, .caption = QString::fromLatin1(caption), .conversion = conversion,
                        .entryMin = entryLo, .entryMax = entryHi};
    r.sliderMin = lo;
    r.sliderMax = hi;
    r.start = start;
    r.largeStep = largeStep;
    return r;
}

/// The object name stem of a row: its register's mnemonic, or a name of its own
/// for a second view of a register ("BLACKM": black level, shown with BRGTM).
const char *stem(bool preview, const char *main, const char *previewStem)
{
    // These stems are also the keys adjustmentWidgets passes to widgets(), so a stem changed here
    // must be changed there too.
    return preview ? previewStem : main;
}

const QStringList kInputAspects{QStringLiteral("4/3   Standard"), QStringLiteral("16/9 Letter box"),
                                QStringLiteral("16/9 WS Anamorphic")};
const QStringList kOutputAspects{QStringLiteral("4/3  Standard"), QStringLiteral("Crop"), QStringLiteral("Full screen"),
                                 QStringLiteral("Zoom")};
const QStringList kScans{QStringLiteral("Under scan"), QStringLiteral("Over   scan")};

// Gives eight items: the standard one first, then levels 1 to 7 in order.
QStringList sharpnessItems()
{
    QStringList items{QStringLiteral("Std picture sharpness")};
    for (int level = 1; level <= 7; ++level)
        items << QStringLiteral("Level %1 picture sharpness").arg(level);
    return items;
}

QMenu *makeMenu(const QStringList &items, const QString &name, QWidget *parent)
{
    // The parent owns the menu, so it lives as long as the page and can be shared by both sides'
    // combos.
    auto *menu = new QMenu(parent);
    menu->setObjectName(name);
    for (const QString &item : items)
        menu->addAction(item);
    return menu;
}

// Starts hidden; refreshNotAvailable shows it only when it has text to display.
QLabel *makeNotAvailablePanel(QWidget *host, const char *name)
{
    QLabel *l = namedLabel(QString(), QString::fromLatin1(name), host);
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    l->setAutoFillBackground(true);
    l->setFrameShape(QFrame::Box);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    l->hide();
    return l;
}

}  // namespace

// The two menus must exist before buildSide runs, because buildImageSubPage hands them to each
// side's aspect combos.
TImagePage::TImagePage(app::RoomContext &context) : QWidget(nullptr), Room(context)
{
    setObjectName(QStringLiteral("TabSheet_Image"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    m_outputs = new QTabWidget(this);
    m_outputs->setObjectName(QStringLiteral("PageControl_Image"));
    // The aspect ratio lists are popup menus shared by the two tabs' combos.
    m_inputAspectMenu = makeMenu(kInputAspects, QStringLiteral("PopupMenu_InputAspect"), this);
    m_outputAspectMenu = makeMenu(kOutputAspects, QStringLiteral("PopupMenu_OutputAspect"), this);
    buildSide(false);
    buildSide(true);
    layout->addWidget(m_outputs);
    // The page adds itself as a tab of the host's settings pages under kCaption.
    context.host.settingsPages()->addTab(this, QString::fromLatin1(kCaption));

    using P = TImagePage;
    // Each binding links one register to the member called when that register changes; the
    // handlers below route the changes to the three refreshes.
    static constexpr std::array kBindings{
        app::bindingOf(Reg::ICHM, &P::VRK_610_d1ICHMchange),
        app::bindingOf(Reg::ICHP, &P::VRK_610_d1ICHPchange),
        app::bindingOf(Reg::ICHNM, &P::VRK_610_d1ICHNMchange),
        app::bindingOf(Reg::ICHNP, &P::VRK_610_d1ICHNPchange),
        app::bindingOf(Reg::REFSTAM, &P::VRK_610_d1REFSTAMchange),
        app::bindingOf(Reg::PRGBI, &P::VRK_610_d1PRGBIchange),
        app::bindingOf(Reg::IFAMM, &P::VRK_610_d1IFAMMchange),
        app::bindingOf(Reg::IFAMP, &P::VRK_610_d1IFAMPchange),
        app::bindingOf(Reg::OASPM, &P::VRK_610_d1OASPMchange),
        app::bindingOf(Reg::OASPP, &P::VRK_610_d1OASPPchange),
    };
    bind(this, kBindings);
}

void TImagePage::buildSide(bool preview)
{
    // The side is filled in here and by the two sub-page builders, which look up the same m_sides
    // entry.
    Side &s = m_sides[preview ? 1 : 0];
    s.tab = new QWidget;
    s.tab->setObjectName(preview ? QStringLiteral("TabSheet_ImagePreview") : QStringLiteral("TabSheet_ImageMain"));
    auto *l = new QVBoxLayout(s.tab);
    l->setContentsMargins(2, 2, 2, 2);
    s.notAvailable = makeNotAvailablePanel(s.tab, preview ? "panelNotAvailablePreview" : "panelNotAvailableMain");
    l->addWidget(s.notAvailable);
    s.subPages = new QTabWidget(s.tab);
    s.subPages->setObjectName(preview ? QStringLiteral("PageControl_ImagePreview")
                                      : QStringLiteral("PageControl_ImageMain"));
    // Created before either sub-page is built, because both buildImageSubPage and buildZoomSubPage
    // add their rows to this one set.
    s.sliders = new TRegisterSliderSet(context().hub, context().prompter, this);
    s.subPages->addTab(buildImageSubPage(preview, s.subPages), QStringLiteral("Image"));
    s.subPages->addTab(buildZoomSubPage(preview, s.subPages), QStringLiteral("Zoom"));
    // The zoom controls wait until the output aspect is "Zoom".
    s.subPages->setTabVisible(kZoomSubPage, false);
    l->addWidget(s.subPages, 1);
    // The tab order (Main, then Preview) is what kPreviewTab relies on.
    m_outputs->addTab(s.tab, preview ? QStringLiteral("Preview") : QStringLiteral("Main"));
}

QWidget *TImagePage::buildImageSubPage(bool preview, QWidget *host)
{
    // The register set and the side state are looked up by the same index, so the rows and combos
    // built here all belong to one output.
    const SideRegs &r = kSides[preview ? 1 : 0];
    const QString tag = QLatin1String(r.tag);
    Side &s = m_sides[preview ? 1 : 0];
    const TConversion *c1 = &m_conversion1;
    auto *page = new QWidget(host);
    page->setObjectName(QStringLiteral("TabSheet_Image%1").arg(tag));
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(4);

    auto *columns = new QHBoxLayout;
    auto *leftHost = new QWidget(page);
    leftHost->setObjectName(QStringLiteral("panelGeometry%1").arg(tag));
    auto *rightHost = new QWidget(page);
    rightHost->setObjectName(QStringLiteral("panelLevels%1").arg(tag));
    columns->addWidget(leftHost);
    columns->addWidget(rightHost);
    layout->addLayout(columns);
    QGridLayout *leftGrid = app::compactGrid(leftHost, kImageGrid);
    QGridLayout *rightGrid = app::compactGrid(rightHost, kImageGrid);
    // The left column holds the geometry and clock rows; the right column holds the level rows.
    s.sliders->build(
        {
            row(stem(preview, "HPOSM", "HPOSP"), r.hpos, "H. pos", c1, 0, 255, 128),
            row(stem(preview, "VPOSM", "VPOSP"), r.vpos, "V. pos", c1, 0, 255, 128),
            row(stem(preview, "HSIZM", "HSIZP"), r.hsiz, "H. size", nullptr, 0, 255, 128),
            row(stem(preview, "VSIZM", "VSIZP"), r.vsiz, "V. size", nullptr, 0, 255, 128),
            row(stem(preview, "DIVM", "DIVP"), r.div, "Clock", nullptr, 512, 2800, 1656, 512, 2800),
            row(stem(preview, "PHASEM", "PHASEP"), r.phase, "Phase", nullptr, 0, 31, 16, 0, 255, kPhaseLargeStep),
            row(stem(preview, "HUEM", "HUEP"), r.hue, "Hue (NTSC)", nullptr, 0, 255, 128),
        },
        leftGrid);
    s.sliders->build(
        {
            // Two views of one register: the signal type shows one of them.
            row(stem(preview, "BLACKM", "BLACKP"), r.brgt, "Black level", c1, 0, 255, 128),
            row(stem(preview, "BRGTM", "BRGTP"), r.brgt, "Brightness", c1, 0, 255, 128),
            row(stem(preview, "CONTRM", "CONTRP"), r.contr, "Contrast", c1, 0, 255, 128),
            row(stem(preview, "COLORM", "COLORP"), r.color, "Color", c1, 0, 255, 128),
            row(stem(preview, "RLVM", "RLVP"), r.rlv, "Red level", c1, 0, 255, 128),
            row(stem(preview, "GLVM", "GLVP"), r.glv, "Green level", c1, 0, 255, 128),
            row(stem(preview, "BLVM", "BLVP"), r.blv, "Blue level", c1, 0, 255, 128),
        },
        rightGrid);
    // Both columns keep their rows at the top, whatever the signal type hides.
    for (QGridLayout *g : {leftGrid, rightGrid})
        g->setRowStretch(g->rowCount(), 1);

    auto *choices = new QWidget(page);
    choices->setObjectName(QStringLiteral("panelImageChoices%1").arg(tag));
    auto *grid = app::compactGrid(choices, kImageGrid);
    auto *inputCaption = namedLabel(QStringLiteral("Input Aspect ratio"), QStringLiteral("labelIASP%1").arg(tag), choices);
    s.inputAspect = new TSmallCombo(choices);
    s.inputAspect->setObjectName(QStringLiteral("Combo_IASP%1").arg(tag));
    s.inputAspect->setAccessibleName(QStringLiteral("Input Aspect ratio"));
    s.inputAspect->setPopUpMenu(m_inputAspectMenu);
    // The choice object connects the combo to the side's input aspect register, and attach()
    // activates it here.
    s.inputAspectChoice = new TRegisterChoice(context().hub, r.iasp, s.inputAspect, this);
    s.inputAspectChoice->attach();
    auto *outputCaption =
        namedLabel(QStringLiteral("Output Aspect ratio"), QStringLiteral("labelOASP%1").arg(tag), choices);
    s.outputAspect = new TSmallCombo(choices);
    s.outputAspect->setObjectName(QStringLiteral("Combo_OASP%1").arg(tag));
    s.outputAspect->setAccessibleName(QStringLiteral("Output Aspect ratio"));
    s.outputAspect->setPopUpMenu(m_outputAspectMenu);
    // The output aspect choice is kept on the side; refreshOutputAspect refreshes it whenever
    // OASPM or OASPP changes.
    s.outputAspectChoice = new TRegisterChoice(context().hub, r.oasp, s.outputAspect, this);

    s.scanCaption = namedLabel(QStringLiteral("Under/Over scan"), QStringLiteral("labelOVER%1").arg(tag), choices);
    s.scan = new QComboBox(choices);
    s.scan->setObjectName(QStringLiteral("ComboBox_OVER%1").arg(tag));
    s.scan->addItems(kScans);
    // Only the two listed items map to register values 0 and 1.
    auto *scan = new TRegisterChoice(context().hub, r.over, s.scan, this);
    scan->values = {0, 1};  // only the two items send
    scan->attach();
    s.sharpnessCaption = namedLabel(QStringLiteral("Sharpness:"), QStringLiteral("labelPROC%1").arg(tag), choices);
    s.sharpness = new QComboBox(choices);
    s.sharpness->setObjectName(QStringLiteral("ComboBox_PROC%1").arg(tag));
    s.sharpness->addItems(sharpnessItems());
    auto *sharpness = new TRegisterChoice(context().hub, r.proc, s.sharpness, this);
    sharpness->attach();
    // Each caption is made the buddy of its combo, which tells Qt which combo the caption labels.
    inputCaption->setBuddy(s.inputAspect);
    outputCaption->setBuddy(s.outputAspect);
    s.scanCaption->setBuddy(s.scan);
    s.sharpnessCaption->setBuddy(s.sharpness);

    // The alignment button asks for an auto-centering (or a reset, which the
    // device does for video signals) whatever it reads.
    s.alignment = new QPushButton(QStringLiteral("Auto-centering"), choices);
    s.alignment->setObjectName(QStringLiteral("Button_AUTOCAD%1").arg(tag));
    // The lambda captures the side's own register by value, so each side's button writes 1 to its
    // own AUTOCAD register.
    connect(s.alignment, &QPushButton::clicked, this, [this, reg = r.autocad] { driver().WriteVar(reg, 1); });
    s.preset = new QPushButton(QStringLiteral("Preset"), choices);
    s.preset->setObjectName(QStringLiteral("Button_PRESET%1").arg(tag));
    connect(s.preset, &QPushButton::clicked, this, [this, reg = r.preset] { driver().WriteVar(reg, 1); });

    // The choices fill two rows of five columns; the stretch on column 5 keeps them packed to the
    // left.
    grid->addWidget(inputCaption, 0, 0);
    grid->addWidget(s.inputAspect, 0, 1);
    grid->addWidget(s.scanCaption, 0, 2);
    grid->addWidget(s.scan, 0, 3);
    grid->addWidget(s.alignment, 0, 4);
    grid->addWidget(outputCaption, 1, 0);
    grid->addWidget(s.outputAspect, 1, 1);
    grid->addWidget(s.sharpnessCaption, 1, 2);
    grid->addWidget(s.sharpness, 1, 3);
    grid->addWidget(s.preset, 1, 4);
    grid->setColumnStretch(5, 1);
    layout->addWidget(choices);
    layout->addStretch(1);
    return page;
}

QWidget *TImagePage::buildZoomSubPage(bool preview, QWidget *host)
{
    const SideRegs &r = kSides[preview ? 1 : 0];
    const QString tag = QLatin1String(r.tag);
    Side &s = m_sides[preview ? 1 : 0];
    auto *page = new QWidget(host);
    page->setObjectName(QStringLiteral("TabSheet_Zoom%1").arg(tag));
    auto *layout = new QVBoxLayout(page);
    auto *sliderHost = new QWidget(page);
    sliderHost->setObjectName(QStringLiteral("panelZoom%1").arg(tag));
    QGridLayout *grid = app::compactGrid(sliderHost, kImageGrid);
    const TConversion *zoom = &m_conversionZoom;
    // The zoom size rows use the zoom conversion over a 0..200 range starting at 100; the position
    // rows use no conversion.
    s.sliders->build(
        {
            row(stem(preview, "ZMHPM", "ZMHPP"), r.zmhp, "H. zoom pos", nullptr, 0, 255, 128),
            row(stem(preview, "ZMVPM", "ZMVPP"), r.zmvp, "V. zoom pos", nullptr, 0, 255, 128),
            // Entries outside 100..200 % are refused like those of any converted slider.
            row(stem(preview, "ZMHSZM", "ZMHSZP"), r.zmhsz, "H. zoom size", zoom, 0, 200, 100),
            row(stem(preview, "ZMVSZM", "ZMVSZP"), r.zmvsz, "V. zoom size", zoom, 0, 200, 100),
        },
        grid);
    // The zoom sizes read in percent.
    for (int i : {2, 3})
        grid->addWidget(namedLabel(QStringLiteral("%"), QStringLiteral("labelZoomPercent%1%2").arg(tag).arg(i), sliderHost),
                        i, 3);
    grid->setColumnMinimumWidth(1, 260);
    layout->addWidget(sliderHost);
    layout->addStretch(1);
    return page;
}

// --- model, adjustments and sub-pages ---------------------------------------------------

void TImagePage::applyModel(int model)
{
    // Shows the Preview tab only for models whose features include a preview output.
    m_outputs->setTabVisible(kPreviewTab, app::modelFeatures(model).previewOutput);
}

// Searches the main side first, then the preview side; the first slider found for the register
// gets the extra scroll bar and line edit. Returns false when neither side has a slider for it.
bool TImagePage::addSliderView(Reg reg, QScrollBar *bar, QLineEdit *edit)
{
    for (const Side &s : m_sides) {
        if (TRegisterSlider *slider = s.sliders->slider(reg)) {
            slider->addView(bar, edit);
            return true;
        }
    }
    return false;
}

// The ICH and REFSTA registers affect only the not-available panels. The ICHN and IFAM registers
// affect only which adjustments are visible. PRGBI affects both, and the OASP registers affect the
// zoom sub-page.
void TImagePage::VRK_610_d1ICHMchange(TVRK_610_d &, int) { refreshNotAvailable(); }
void TImagePage::VRK_610_d1ICHPchange(TVRK_610_d &, int) { refreshNotAvailable(); }
void TImagePage::VRK_610_d1ICHNMchange(TVRK_610_d &, int) { refreshAdjustments(); }
void TImagePage::VRK_610_d1ICHNPchange(TVRK_610_d &, int) { refreshAdjustments(); }
void TImagePage::VRK_610_d1REFSTAMchange(TVRK_610_d &, int) { refreshNotAvailable(); }
void TImagePage::VRK_610_d1IFAMMchange(TVRK_610_d &, int) { refreshAdjustments(); }
void TImagePage::VRK_610_d1IFAMPchange(TVRK_610_d &, int) { refreshAdjustments(); }
void TImagePage::VRK_610_d1OASPMchange(TVRK_610_d &, int) { refreshOutputAspect(false); }
void TImagePage::VRK_610_d1OASPPchange(TVRK_610_d &, int) { refreshOutputAspect(true); }

void TImagePage::VRK_610_d1PRGBIchange(TVRK_610_d &, int)
{
    refreshNotAvailable();
    refreshAdjustments();
}

void TImagePage::refreshOutputAspect(bool preview)
{
    const Side &s = side(preview);
    s.outputAspectChoice->refresh();
    // The Zoom sub-page is offered only while the side's output aspect register holds
    // kOutputAspectZoom.
    const bool zoom = driver().ReadVar(kSides[preview ? 1 : 0].oasp) == kOutputAspectZoom;
    if (!zoom)
        s.subPages->setCurrentIndex(kImageSubPage);
    s.subPages->setTabVisible(kZoomSubPage, zoom);
}

QString TImagePage::notAvailableText(bool preview) const
{
    // Reads ICHP or ICHM here, while adjustmentVisible reads ICHNP or ICHNM.
    const std::uint32_t source = preview ? driver().ICHP() : driver().ICHM();
    const std::uint32_t ref = driver().REFSTAM();
    // An empty string means the panel is hidden.
    QString text;
    // The seamless text applies only for the two listed pairs of source and REFSTAM values.
    if ((source == 1 && ref == 9) || (source == 8 && ref == 10))
        text = QStringLiteral("Not available for the referenced input (SEAMLESS mode)");
    // The audio-only text wins when both apply.
    if (app::sourceSignalType(shell().channels, source) == app::kSignalTypeAudioOnly)
        text = QStringLiteral("     Not available for the audio input (SIGNAL TYPE)");
    return text;
}

void TImagePage::refreshNotAvailable()
{
    for (bool preview : {false, true}) {
        QLabel *panel = notAvailablePanel(preview);
        const QString text = notAvailableText(preview);
        panel->setText(text);
        panel->setVisible(!text.isEmpty());
    }
}

bool TImagePage::adjustmentVisible(bool preview, app::Adjustment a) const
{
    // A source whose signal type is not known yet (a frame whose channel the
    // device never reported, or none) shows none of the adjustments.
    const std::uint32_t source = preview ? driver().ICHNP() : driver().ICHNM();
    // Passes the side's IFAM register along with the signal type, so both values decide whether an
    // adjustment is shown.
    const int type = app::sourceSignalType(shell().channels, source).value_or(-1);
    return app::adjustmentShown(type, preview ? driver().IFAMP() : driver().IFAMM(), a);
}

std::vector<QWidget *> TImagePage::adjustmentWidgets(bool preview, app::Adjustment a) const
{
    const Side &s = side(preview);
    // A slider adjustment maps to three widgets (caption label, scroll bar, edit) found by the
    // same stems used when the rows were built.
    const auto rowOf = [&](const char *mainStem, const char *previewStem) {
        const SliderWidgets w = s.sliders->widgets(QLatin1String(stem(preview, mainStem, previewStem)));
        return std::vector<QWidget *>{w.label, w.bar, w.edit};
    };
    switch (a) {
    case Adjustment::UnderOverScan:
        return {s.scanCaption, s.scan};
    case Adjustment::AlignmentButton:
        return {s.alignment};
    case Adjustment::BlackLevel:
        // The black level row is the second view of the BRGT register, found through its own stem.
        return rowOf("BLACKM", "BLACKP");
    case Adjustment::Hue:
        return rowOf("HUEM", "HUEP");
    case Adjustment::Clock:
        return rowOf("DIVM", "DIVP");
    case Adjustment::Phase:
        return rowOf("PHASEM", "PHASEP");
    case Adjustment::Brightness:
        return rowOf("BRGTM", "BRGTP");
    case Adjustment::Contrast:
        return rowOf("CONTRM", "CONTRP");
    case Adjustment::Color:
        return rowOf("COLORM", "COLORP");
    case Adjustment::RedLevel:
        return rowOf("RLVM", "RLVP");
    case Adjustment::GreenLevel:
        return rowOf("GLVM", "GLVP");
    case Adjustment::BlueLevel:
        return rowOf("BLVM", "BLVP");
    case Adjustment::Sharpness:
        return {s.sharpnessCaption, s.sharpness};
    case Adjustment::PresetButton:
        return {s.preset};
    }
    // Reached only for a value outside the named cases; the empty list hides nothing, and
    // adjustmentShown then reports false.
    return {};
}

bool TImagePage::adjustmentShown(bool preview, app::Adjustment a) const
{
    const std::vector<QWidget *> widgets = adjustmentWidgets(preview, a);
    // Checks each widget's own hidden flag, the one refreshAdjustments sets, so the result holds
    // even while the tab or page itself is not visible.
    return !widgets.empty() &&
           std::all_of(widgets.begin(), widgets.end(), [](const QWidget *w) { return w && !w->isHidden(); });
}

void TImagePage::refreshAdjustments()
{
    for (bool preview : {false, true}) {
        // Runs every adjustment index from 0 to kAdjustmentCount - 1 through the enum, for both
        // sides, and sets each widget of an adjustment to the same visibility.
        for (int a = 0; a < app::kAdjustmentCount; ++a) {
            const bool shown = adjustmentVisible(preview, Adjustment(a));
            for (QWidget *w : adjustmentWidgets(preview, Adjustment(a)))
                w->setVisible(shown);
        }
        // The alignment button says what the device will do for the signal type.
        const std::uint32_t source = preview ? driver().ICHNP() : driver().ICHNM();
        // The caption changes only when the signal type is known and alignmentCaption gives a
        // non-empty text; otherwise the button keeps its previous caption.
        if (const std::optional<int> type = app::sourceSignalType(shell().channels, source)) {
            const std::string_view caption = app::alignmentCaption(*type);
            if (!caption.empty())
                side(preview).alignment->setText(QString::fromLatin1(caption.data(), qsizetype(caption.size())));
        }
    }
}

}  // namespace varnel::picture
