// Building one side (main, preview) of the "Logo && Frame" page: its "Mode:"
// strip and the groups that frame the picture (logos, capture, picture), the
// fade, the luma key and STORE. Apart from the page's
// wiring and reports, which only show and hide what is built here.

#include "logos/layers/logo_frame_page.h"

#include "logos/layers/layer_rules.h"
#include "logos/layers/logo_page_side_regs.h"
#include "logos/layers/scaled_slider.h"
#include "widgets/binding/register_slider.h"
#include "widgets/controls/named_widgets.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <tuple>

namespace varnel::logos {

namespace {

// Margins and spacing shared by every group grid on both sides through compactGrid().
const app::GridSpacing kSideGrid{QMargins(4, 2, 4, 2), 2, 4};

// Indexed in step with kSideRegs' picture registers, so this order must match r.picture.
constexpr std::array<const char *, 4> kPictureCaptions{"H. pos", "H. size", "V. pos", "V. size"};

/// The register's mnemonic, the stem of its controls' names (static text).
const char *regName(Reg reg)
{
    // Used as the stem of object names and of slider names, handed to QString::fromLatin1().
    return registerInfo(reg).name.data();
}

QGroupBox *makeGroup(const QString &title, const QString &name, QWidget *host)
{
    auto *g = new QGroupBox(title, host);
    g->setObjectName(name);
    return g;
}

}  // namespace

void TLogoFramePage::buildSide(int side)
{
    // Preview and main differ in strip tabs, erase buttons, recording time and the "P" suffix of
    // slider names.
    const bool preview = side == kPreview;
    const QString tag = QString::fromLatin1(kSideRegs[std::size_t(side)].tag);
    Side &s = m_sides[std::size_t(side)];
    s.tab = new QWidget(m_outputs);
    s.tab->setObjectName(preview ? QStringLiteral("TabSheet_LogoPreview") : QStringLiteral("TabSheet_LogoMain"));
    auto *column = new QVBoxLayout(s.tab);
    column->setContentsMargins(2, 2, 2, 2);
    column->setSpacing(3);

    auto *stripRow = new QHBoxLayout;
    auto *stripCaption = new QLabel(QStringLiteral("Mode:"), s.tab);
    stripCaption->setObjectName(QStringLiteral("labelMode") + tag);
    s.modes = new QTabBar(s.tab);
    s.modes->setObjectName(QStringLiteral("TabControl_Mode") + tag);
    s.modes->setAccessibleName(QStringLiteral("Layer mode"));
    s.modes->setExpanding(false);
    s.modes->setUsesScrollButtons(true);
    // The preview strip gets only the first mode tab.
    for (std::size_t t = 0; t < (preview ? 1 : kModeTabs.size()); ++t)
        s.modes->addTab(QString::fromLatin1(kModeTabs[t]));
    // Only the main strip is connected, so choosing on the preview strip sends nothing.
    if (!preview)
        connect(s.modes, &QTabBar::currentChanged, this, &TLogoFramePage::modeTabChosen);
    stripRow->addWidget(stripCaption);
    stripRow->addWidget(s.modes, 1);
    column->addLayout(stripRow);

    // Left: what frames the picture (framing control, logos, capture, picture,
    // erase buttons); right: fade, luma key, recording time and STORE.
    auto *columns = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    auto *right = new QVBoxLayout;
    left->setSpacing(3);
    right->setSpacing(3);
    // The left column takes three parts of the width, the right two.
    columns->addLayout(left, 3);
    columns->addLayout(right, 2);
    column->addLayout(columns, 1);

    // The double-logo framing control is placed here when it exists.
    s.framing = new QWidget(s.tab);
    // An empty placeholder with a margin-free layout, so that a framing control can be put inside
    // later.
    s.framing->setObjectName(QStringLiteral("areaDoubleLogo") + (preview ? QStringLiteral("Preview") : QStringLiteral("Main")));
    new QVBoxLayout(s.framing);
    s.framing->layout()->setContentsMargins(0, 0, 0, 0);
    left->addWidget(s.framing, 1);  // the drawing takes the room the window has to spare
    for (int slot = 1; slot <= 2; ++slot) {
        // Slot 1 goes at index 0 of logos and slot 2 at index 1; showMode() hides or shows both
        // together.
        s.logos[std::size_t(slot - 1)] = buildLogoGroup(side, slot, s.tab);
        left->addWidget(s.logos[std::size_t(slot - 1)]);
    }
    s.capture = buildCaptureGroup(side, s.tab);
    left->addWidget(s.capture);
    s.picture = buildPictureGroup(side, s.tab);
    left->addWidget(s.picture);
    // Only the main side builds these; m_eraseArea and m_recording therefore point to main's
    // widgets.
    if (!preview)
        left->addWidget(buildEraseButtons(s.tab));
    left->addStretch(0);

    s.fade = buildFadeGroup(side, s.tab);
    right->addWidget(s.fade);
    s.luma = buildLumaGroup(side, s.tab);
    right->addWidget(s.luma);
    if (!preview)
        right->addWidget(buildRecordingTime(s.tab));
    s.store = new QPushButton(QStringLiteral("STORE"), s.tab);
    s.store->setObjectName(QStringLiteral("Button_Store") + tag);
    // Checkable, so that the store cycle can keep it down while a store runs.
    s.store->setCheckable(true);
    connect(s.store, &QPushButton::clicked, this, [this, side] { storePressed(side); });
    right->addWidget(s.store);
    right->addStretch(1);
    m_outputs->addTab(s.tab, preview ? QStringLiteral("Preview") : QStringLiteral("Main"));
}

// Each slot builds a label row, its H. pos and V. pos rows and a transparency row. All their
// widgets except logo 1's position edits go into positionControls, so refreshPositions() enables
// them together.
QGroupBox *TLogoFramePage::buildLogoGroup(int side, int slot, QWidget *host)
{
    const SideRegs &r = kSideRegs[std::size_t(side)];
    const QString tag = QString::fromLatin1(r.tag);
    QGroupBox *g = makeGroup(QStringLiteral("Logo %1").arg(slot), QStringLiteral("groupLogo%1%2").arg(slot).arg(tag), host);
    auto *grid = app::compactGrid(g, kSideGrid);
    auto *label = new QLabel(g);
    label->setObjectName(QStringLiteral("labelLogo%1%2").arg(slot).arg(tag));
    m_sides[std::size_t(side)].logoLabels[std::size_t(slot - 1)] = label;
    // Row 0 holds the label, spanning all three columns; refreshPositions() writes the selector's
    // text into it.
    grid->addWidget(label, 0, 0, 1, 3);
    // The positions are kept per input: they show the input on the tab's output
    // and go out after the channel of that input.
    std::vector<picture::RegisterSliderRow> rows;
    for (auto [reg, caption] : {std::pair{r.hpos[std::size_t(slot - 1)], "H. pos"},
                                std::pair{r.vpos[std::size_t(slot - 1)], "V. pos"}}) {
        picture::RegisterSliderRow row{.name = regName(reg), .reg = reg, .caption = QString::fromLatin1(caption)};
        row.paced = true;
        // Before each write, m_channel is told the input now on this side's output.
        row.beforeWrite = [this, side](TVRK_610_d &d) { m_channel.before(d, inputOf(side)); };
        row.valueSource = [this, side, reg] {
            const std::uint32_t input = inputOf(side);
            // Inputs 1..8 read the per-channel value; any other input reads the plain register.
            // For example, ICHM 3 reads channel 3, and ICHM 0 falls back to ReadVar.
            return input >= 1 && input <= 8 ? driver().ReadChannelVar(reg, int(input)) : driver().ReadVar(reg);
        };
        rows.push_back(row);
    }
    // Built from row 1 down, below the label.
    m_sliders->build(rows, grid, 1);
    Side &s = m_sides[std::size_t(side)];
    auto &controls = s.positionControls[std::size_t(slot - 1)];
    for (const picture::RegisterSliderRow &row : rows) {
        const picture::SliderWidgets pw = m_sliders->widgets(QString::fromLatin1(row.name));
        // The rows' widgets are looked up by their names.
        controls.insert(controls.end(), {pw.label, pw.bar});
        // Logo 1's edits are kept apart, because their enabling also depends on the mode; logo 2's
        // edits join the other controls.
        if (slot == 1)
            s.logo1Edits.push_back(pw.edit);
        else
            controls.push_back(pw.edit);
    }
    // Transparency: the scrollbar runs at ten times the value.
    const Reg trans = r.trans[std::size_t(slot - 1)];
    const QString stem = QString::fromLatin1(regName(trans));
    // Placed on grid row 3, below the two position rows.
    const picture::SliderWidgets w = picture::makeSliderWidgets(stem, QStringLiteral("Transparency"), grid, 3);
    ScaledSliderRule rule;
    rule.reg = trans;
    // The bar runs to 150 at scale 10, so a full bar stands for the value 15.
    rule.barMax = 150;
    rule.scale = 10;
    rule.text = [](std::uint32_t v) { return QString::number(v); };
    rule.entry = [](const QString &text) {
        SliderEntry e;
        // transparencyEntry() also reports whether the text was not a number.
        e.value = transparencyEntry(text, e.notANumber);
        return e;
    };
    // There is one scaled slider per side and slot, kept in m_transparency[side][slot - 1].
    auto *slider = new TScaledSlider(context().hub, context().prompter, rule, this);
    slider->addView(w.bar, w.edit);
    // Transparency is enabled and disabled together with the slot's positions.
    controls.insert(controls.end(), {w.label, w.bar, w.edit});
    m_transparency[std::size_t(side)][std::size_t(slot - 1)] = slider;
    return g;
}

QGroupBox *TLogoFramePage::buildFadeGroup(int side, QWidget *host)
{
    const QString tag = QString::fromLatin1(kSideRegs[std::size_t(side)].tag);
    QGroupBox *g = makeGroup(QStringLiteral("Logo fade"), QStringLiteral("groupLogoFade") + tag, host);
    auto *grid = app::compactGrid(g, kSideGrid);
    const picture::SliderWidgets w = picture::makeSliderWidgets(QStringLiteral("LLOGODUR") + tag, QStringLiteral("Duration"), grid, 0);
    w.edit->installEventFilter(this);  // a click selects the whole text
    // Both sides share one LLOGODUR slider: the main side's call creates it with a bar minimum of
    // 15, and the preview side's call only adds a second view.
    if (!m_fade) {
        ScaledSliderRule rule;
        rule.reg = Reg::LLOGODUR;
        rule.barMin = 15;
        rule.text = logoFadeText;
        rule.entry = [](const QString &text) { return SliderEntry{.value = logoFadeEntry(text)}; };
        m_fade = new TScaledSlider(context().hub, context().prompter, rule, this);
    }
    m_fade->addView(w.bar, w.edit);
    return g;
}

QGroupBox *TLogoFramePage::buildCaptureGroup(int side, QWidget *host)
{
    const QString tag = QString::fromLatin1(kSideRegs[std::size_t(side)].tag);
    QGroupBox *g = makeGroup(QStringLiteral("Capture"), QStringLiteral("groupCapture") + tag, host);
    auto *grid = app::compactGrid(g, kSideGrid);
    std::vector<picture::RegisterSliderRow> rows;
    const std::array<std::tuple<Reg, const char *, const char *, int>, 4> capture{{
        {Reg::LHPCAP, "LHPCAP", "H. pos", 0},
        {Reg::LVPCAP, "LVPCAP", "V. pos", 0},
        {Reg::LHSCAP, "LHSCAP", "H. size", 5},
        {Reg::LVSCAP, "LVSCAP", "V. size", 5},
    }};
    // Each row keeps only a pointer to its name, so these buffers must outlive build(); they live
    // to the end of the method.
    std::array<QByteArray, 4> names;  // the stems, while the rows are built
    for (std::size_t i = 0; i < capture.size(); ++i) {
        const auto &[reg, stem, caption, low] = capture[i];
        // The registers are the same on both sides; only the preview's names get a "P" suffix.
        names[i] = QByteArray(stem) + (side == kPreview ? "P" : "");
        picture::RegisterSliderRow row{.name = names[i].constData(), .reg = reg,
                                       .caption = QString::fromLatin1(caption)};
        row.paced = true;
        // Positions run from 0 and sizes from 5; all four top out at 255.
        row.sliderMin = low;
        row.sliderMax = 255;
        rows.push_back(row);
    }
    m_sliders->build(rows, grid, 0);
    return g;
}

QGroupBox *TLogoFramePage::buildLumaGroup(int side, QWidget *host)
{
    const bool preview = side == kPreview;
    const QString tag = QString::fromLatin1(kSideRegs[std::size_t(side)].tag);
    QGroupBox *g = makeGroup(QStringLiteral("Luma Key"), QStringLiteral("groupLuma") + tag, host);
    auto *grid = app::compactGrid(g, kSideGrid);
    // Both sides write the same LLEVEL and LBACKCOLOR registers; only the names differ.
    picture::RegisterSliderRow level{.name = preview ? "LLEVELP" : "LLEVEL", .reg = Reg::LLEVEL,
                                     .caption = QStringLiteral("Luma Key")};
    picture::RegisterSliderRow colour{.name = preview ? "LBACKCOLORP" : "LBACKCOLOR", .reg = Reg::LBACKCOLOR,
                                      .caption = QStringLiteral("Background\ncolor")};
    colour.sliderMin = 0;
    // The background colour is limited to 0..7.
    colour.sliderMax = 7;
    m_sliders->build({level, colour}, grid, 0);
    auto *type = makeGroup(QStringLiteral("Luma key type"), QStringLiteral("groupLumaType") + tag, g);
    auto *typeRow = new QHBoxLayout(type);
    typeRow->setContentsMargins(4, 0, 4, 0);
    Side &s = m_sides[std::size_t(side)];
    s.lumaType = new QButtonGroup(this);
    int index = 0;
    for (const char *caption : {"Black", "White"}) {
        auto *b = new QRadioButton(QString::fromLatin1(caption), type);
        b->setObjectName(QStringLiteral("Radio_LumaType%1%2").arg(QString::fromLatin1(caption), tag));
        // The ids 0 and 1 become the LLUMTYPE values written and shown.
        s.lumaType->addButton(b, index++);
        typeRow->addWidget(b);
    }
    connect(s.lumaType, &QButtonGroup::idClicked, this, [this](int id) {
        // The check is first returned to the device's current value, then the choice is written.
        // The radio moves only when the LLUMTYPE report comes back.
        refreshLumaType();  // the device's answer checks the choice
        driver().setLLUMTYPE(std::uint32_t(id));
    });
    // Row 2, below the level and colour rows that build() put on rows 0 and 1.
    grid->addWidget(type, 2, 0, 1, 3);
    return g;
}

QGroupBox *TLogoFramePage::buildPictureGroup(int side, QWidget *host)
{
    const SideRegs &r = kSideRegs[std::size_t(side)];
    const QString tag = QString::fromLatin1(r.tag);
    QGroupBox *g = makeGroup(QStringLiteral("Picture"), QStringLiteral("groupPicture") + tag, host);
    auto *grid = app::compactGrid(g, kSideGrid);
    Side &s = m_sides[std::size_t(side)];
    // Only the bar and edit are made and stored; pictureSliderViews() hands them out for binding.
    for (std::size_t i = 0; i < r.picture.size(); ++i) {
        // Second views of the "Image" page's sliders, bound once every page exists.
        const picture::SliderWidgets w = picture::makeSliderWidgets(
            QStringLiteral("Logo") + QString::fromLatin1(regName(r.picture[i])),
            QString::fromLatin1(kPictureCaptions[i]), grid, int(i));
        s.pictureBars[i] = w.bar;
        s.pictureEdits[i] = w.edit;
    }
    return g;
}

QWidget *TLogoFramePage::group(int side, const char *name) const
{
    const QString tag = QString::fromLatin1(kSideRegs[std::size_t(side)].tag);
    // Object names in this file are a stem plus the side's tag, for example "groupCapture" + tag.
    // findChild() searches the page recursively and returns null when no child has that name.
    return findChild<QWidget *>(QString::fromLatin1(name) + tag);
}

}  // namespace varnel::logos
