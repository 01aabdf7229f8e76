#include "logos/layers/logo_frame_page.h"

#include "core/format/caption_text.h"
#include "core/model/model_catalogue.h"
#include "core/settings/data_folder.h"
#include "logos/layers/layer_rules.h"
#include "logos/layers/logo_area.h"
#include "logos/layers/scaled_slider.h"
#include "logos/loader/logo_frame_load.h"
#include "logos/storing/store_timing.h"
#include "logos/storing/storing_bar.h"
#include "widgets/binding/register_slider.h"
#include "widgets/controls/small_combo.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDir>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <limits>

namespace varnel::logos {

namespace {

using P = TLogoFramePage;
constexpr std::array kBindings{
    app::bindingOf(Reg::LMODE, "VRK_610_d1LMODEchange", &P::VRK_610_d1LMODEchange),
    app::bindingOf(Reg::LSTORE, "VRK_610_d1LSTOREchange", &P::VRK_610_d1LSTOREchange),
    app::bindingOf(Reg::ICHM, "VRK_610_d1ICHMchange", &P::VRK_610_d1ICHMchange),
    app::bindingOf(Reg::ICHP, "VRK_610_d1ICHPchange", &P::VRK_610_d1ICHPchange),
    app::bindingOf(Reg::PCHAN, "VRK_610_d1PCHANchange", &P::VRK_610_d1PCHANchange),
    app::bindingOf(Event::OnConnected, "VRK_610_d1Connected", &P::VRK_610_d1Connected),
    app::bindingOf(Reg::LGLOGO1, "VRK_610_d1LGLOGO1change", &P::VRK_610_d1LGLOGO1change),
    app::bindingOf(Reg::LGLOGO2, "VRK_610_d1LGLOGO2change", &P::VRK_610_d1LGLOGO2change),
    app::bindingOf(Reg::LLUMTYPE, "VRK_610_d1LLUMTYPEchange", &P::VRK_610_d1LLUMTYPEchange),
    app::bindingOf(Reg::LPIXELSIZ1M, "VRK_610_d1LPIXELSIZ1Mchange", &P::VRK_610_d1LPIXELSIZ1Mchange),
    app::bindingOf(Reg::LLINESIZ1M, "VRK_610_d1LLINESIZ1Mchange", &P::VRK_610_d1LLINESIZ1Mchange),
    app::bindingOf(Reg::LPIXELSIZ1P, "VRK_610_d1LPIXELSIZ1Pchange", &P::VRK_610_d1LPIXELSIZ1Pchange),
    app::bindingOf(Reg::LLINESIZ1P, "VRK_610_d1LLINESIZ1Pchange", &P::VRK_610_d1LLINESIZ1Pchange),
    app::bindingOf(Reg::LTIMECAP, "VRK_610_d1LTIMECAPchange", &P::VRK_610_d1LTIMECAPchange),
    app::bindingOf(Reg::LNFRAMESCAP, "VRK_610_d1LNFRAMESCAPchange", &P::VRK_610_d1LNFRAMESCAPchange),
    app::bindingOf(Reg::LREFRESHCAP, "VRK_610_d1LREFRESHCAPchange", &P::VRK_610_d1LREFRESHCAPchange),
    app::bindingOf(Reg::LFMAXCAP, "VRK_610_d1LFMAXCAPchange", &P::VRK_610_d1LFMAXCAPchange),
    app::bindingOf(Reg::LINFREFRESH, "VRK_610_d1LINFREFRESHchange", &P::VRK_610_d1LINFREFRESHchange),
};

/// The per-side registers.
struct SideRegs {
    const char *tag;
    std::array<Reg, 2> hpos, vpos, trans;  ///< [slot]
    std::array<Reg, 4> picture;            ///< H. pos, H. size, V. pos, V. size
};
constexpr std::array<SideRegs, 2> kSideRegs{{
    {"M", {Reg::LHPOS1M, Reg::LHPOS2M}, {Reg::LVPOS1M, Reg::LVPOS2M}, {Reg::LTRANS1M, Reg::LTRANS2M},
     {Reg::HPOSM, Reg::HSIZM, Reg::VPOSM, Reg::VSIZM}},
    {"P", {Reg::LHPOS1P, Reg::LHPOS2P}, {Reg::LVPOS1P, Reg::LVPOS2P}, {Reg::LTRANS1P, Reg::LTRANS2P},
     {Reg::HPOSP, Reg::HSIZP, Reg::VPOSP, Reg::VSIZP}},
}};
constexpr std::array<const char *, 4> kPictureCaptions{"H. pos", "H. size", "V. pos", "V. size"};

/// The register's mnemonic, the stem of its controls' names (static text).
const char *regName(Reg reg)
{
    return registerInfo(reg).name.data();
}

QGroupBox *makeGroup(const QString &title, const QString &name, QWidget *host)
{
    auto *g = new QGroupBox(title, host);
    g->setObjectName(name);
    return g;
}

QGridLayout *compactGrid(QWidget *host)
{
    auto *g = new QGridLayout(host);
    g->setContentsMargins(4, 2, 4, 2);
    g->setVerticalSpacing(2);
    g->setHorizontalSpacing(4);
    return g;
}

}  // namespace

TLogoFramePage::TLogoFramePage(app::RoomContext &context) : QWidget(nullptr), Room(context)
{
    setObjectName(QStringLiteral("TabSheet_LogoFrame"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    m_outputs = new QTabWidget(this);
    m_outputs->setObjectName(QStringLiteral("PageControl_LogoFrame"));
    m_sliders = new picture::TRegisterSliderSet(context.hub, context.prompter, this);
    m_storeList = new QMenu(this);
    m_storeList->setObjectName(QStringLiteral("PopupMenu_Store"));
    buildSide(kMain);
    buildSide(kPreview);
    layout->addWidget(m_outputs);
    context.host.settingsPages()->addTab(this, QString::fromLatin1(kCaption));
    bind(this, kBindings, NotifyRank::LogoMode);
    onTimer(app::TimerStep::StoringGauge, [this](const app::TickPhase &) { storeTick(); });
    showMode();
}

TLogoFramePage::~TLogoFramePage() = default;

// --- building ------------------------------------------------------------------------------

void TLogoFramePage::buildSide(int side)
{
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
    for (std::size_t t = 0; t < (preview ? 1 : kModeTabs.size()); ++t)
        s.modes->addTab(QString::fromLatin1(kModeTabs[t]));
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
    columns->addLayout(left, 3);
    columns->addLayout(right, 2);
    column->addLayout(columns, 1);

    // The double-logo framing control is placed here when it exists.
    s.framing = new QWidget(s.tab);
    s.framing->setObjectName(QStringLiteral("areaDoubleLogo") + (preview ? QStringLiteral("Preview") : QStringLiteral("Main")));
    new QVBoxLayout(s.framing);
    s.framing->layout()->setContentsMargins(0, 0, 0, 0);
    left->addWidget(s.framing);
    for (int slot = 1; slot <= 2; ++slot) {
        s.logos[std::size_t(slot - 1)] = buildLogoGroup(side, slot, s.tab);
        left->addWidget(s.logos[std::size_t(slot - 1)]);
    }
    s.capture = buildCaptureGroup(side, s.tab);
    left->addWidget(s.capture);
    s.picture = buildPictureGroup(side, s.tab);
    left->addWidget(s.picture);
    if (!preview)
        left->addWidget(buildEraseButtons(s.tab));
    left->addStretch(1);

    s.fade = buildFadeGroup(side, s.tab);
    right->addWidget(s.fade);
    s.luma = buildLumaGroup(side, s.tab);
    right->addWidget(s.luma);
    if (!preview)
        right->addWidget(buildRecordingTime(s.tab));
    s.store = new QPushButton(QStringLiteral("STORE"), s.tab);
    s.store->setObjectName(QStringLiteral("Button_Store") + tag);
    s.store->setCheckable(true);
    connect(s.store, &QPushButton::clicked, this, [this, side] { storePressed(side); });
    right->addWidget(s.store);
    right->addStretch(1);
    m_outputs->addTab(s.tab, preview ? QStringLiteral("Preview") : QStringLiteral("Main"));
}

QGroupBox *TLogoFramePage::buildLogoGroup(int side, int slot, QWidget *host)
{
    const SideRegs &r = kSideRegs[std::size_t(side)];
    const QString tag = QString::fromLatin1(r.tag);
    QGroupBox *g = makeGroup(QStringLiteral("Logo %1").arg(slot), QStringLiteral("groupLogo%1%2").arg(slot).arg(tag), host);
    auto *grid = compactGrid(g);
    auto *label = new QLabel(g);
    label->setObjectName(QStringLiteral("labelLogo%1%2").arg(slot).arg(tag));
    m_sides[std::size_t(side)].logoLabels[std::size_t(slot - 1)] = label;
    grid->addWidget(label, 0, 0, 1, 3);
    // The positions are kept per input: they show the input on the tab's output
    // and go out after the channel of that input.
    std::vector<picture::RegisterSliderRow> rows;
    for (auto [reg, caption] : {std::pair{r.hpos[std::size_t(slot - 1)], "H. pos"},
                                std::pair{r.vpos[std::size_t(slot - 1)], "V. pos"}}) {
        picture::RegisterSliderRow row{.name = regName(reg), .reg = reg, .caption = QString::fromLatin1(caption)};
        row.paced = true;
        row.beforeWrite = [this, side](TVRK_610_d &d) { m_channel.before(d, inputOf(side)); };
        row.valueSource = [this, side, reg] {
            const std::uint32_t input = inputOf(side);
            return input >= 1 && input <= 8 ? driver().ReadChannelVar(reg, int(input)) : driver().ReadVar(reg);
        };
        rows.push_back(row);
    }
    m_sliders->build(rows, grid, 1);
    Side &s = m_sides[std::size_t(side)];
    auto &controls = s.positionControls[std::size_t(slot - 1)];
    for (const picture::RegisterSliderRow &row : rows) {
        const picture::SliderWidgets pw = m_sliders->widgets(QString::fromLatin1(row.name));
        controls.insert(controls.end(), {pw.label, pw.bar});
        if (slot == 1)
            s.logo1Edits.push_back(pw.edit);
        else
            controls.push_back(pw.edit);
    }
    // Transparency: the scrollbar runs at ten times the value.
    const Reg trans = r.trans[std::size_t(slot - 1)];
    const QString stem = QString::fromLatin1(regName(trans));
    const picture::SliderWidgets w = picture::makeSliderWidgets(stem, QStringLiteral("Transparency"), grid, 3);
    ScaledSliderRule rule;
    rule.reg = trans;
    rule.barMax = 150;
    rule.scale = 10;
    rule.text = [](std::uint32_t v) { return QString::number(v); };
    rule.entry = [](const QString &text) {
        SliderEntry e;
        e.value = transparencyEntry(text, e.notANumber);
        return e;
    };
    auto *slider = new TScaledSlider(context().hub, context().prompter, rule, this);
    slider->addView(w.bar, w.edit);
    controls.insert(controls.end(), {w.label, w.bar, w.edit});
    m_transparency[std::size_t(side)][std::size_t(slot - 1)] = slider;
    return g;
}

QGroupBox *TLogoFramePage::buildFadeGroup(int side, QWidget *host)
{
    const QString tag = QString::fromLatin1(kSideRegs[std::size_t(side)].tag);
    QGroupBox *g = makeGroup(QStringLiteral("Logo fade"), QStringLiteral("groupLogoFade") + tag, host);
    auto *grid = compactGrid(g);
    const picture::SliderWidgets w = picture::makeSliderWidgets(QStringLiteral("LLOGODUR") + tag, QStringLiteral("Duration"), grid, 0);
    w.edit->installEventFilter(this);  // a click selects the whole text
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
    auto *grid = compactGrid(g);
    std::vector<picture::RegisterSliderRow> rows;
    const std::array<std::tuple<Reg, const char *, const char *, int>, 4> capture{{
        {Reg::LHPCAP, "LHPCAP", "H. pos", 0},
        {Reg::LVPCAP, "LVPCAP", "V. pos", 0},
        {Reg::LHSCAP, "LHSCAP", "H. size", 5},
        {Reg::LVSCAP, "LVSCAP", "V. size", 5},
    }};
    std::array<QByteArray, 4> names;  // the stems, while the rows are built
    for (std::size_t i = 0; i < capture.size(); ++i) {
        const auto &[reg, stem, caption, low] = capture[i];
        names[i] = QByteArray(stem) + (side == kPreview ? "P" : "");
        picture::RegisterSliderRow row{.name = names[i].constData(), .reg = reg,
                                       .caption = QString::fromLatin1(caption)};
        row.paced = true;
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
    auto *grid = compactGrid(g);
    picture::RegisterSliderRow level{.name = preview ? "LLEVELP" : "LLEVEL", .reg = Reg::LLEVEL,
                                     .caption = QStringLiteral("Luma Key")};
    picture::RegisterSliderRow colour{.name = preview ? "LBACKCOLORP" : "LBACKCOLOR", .reg = Reg::LBACKCOLOR,
                                      .caption = QStringLiteral("Background\ncolor")};
    colour.sliderMin = 0;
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
        s.lumaType->addButton(b, index++);
        typeRow->addWidget(b);
    }
    connect(s.lumaType, &QButtonGroup::idClicked, this, [this](int id) {
        refreshLumaType();  // the device's answer checks the choice
        driver().setLLUMTYPE(std::uint32_t(id));
    });
    grid->addWidget(type, 2, 0, 1, 3);
    return g;
}

QGroupBox *TLogoFramePage::buildPictureGroup(int side, QWidget *host)
{
    const SideRegs &r = kSideRegs[std::size_t(side)];
    const QString tag = QString::fromLatin1(r.tag);
    QGroupBox *g = makeGroup(QStringLiteral("Picture"), QStringLiteral("groupPicture") + tag, host);
    auto *grid = compactGrid(g);
    Side &s = m_sides[std::size_t(side)];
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

QWidget *TLogoFramePage::buildRecordingTime(QWidget *host)
{
    auto *g = makeGroup(QStringLiteral("Recording time"), QStringLiteral("groupRecordingTime"), host);
    m_recording = g;
    auto *row = new QHBoxLayout(g);
    row->setContentsMargins(4, 2, 4, 2);
    m_recordingBar = new QScrollBar(Qt::Horizontal, g);
    m_recordingBar->setObjectName(QStringLiteral("ScrollBar_LTIMECAP"));
    m_recordingBar->setAccessibleName(QStringLiteral("Recording time"));
    m_recordingBar->setRange(0, 100);
    m_recordingBar->setValue(1);
    m_recordingBox = new QLineEdit(g);
    m_recordingBox->setObjectName(QStringLiteral("Edit_LTIMECAP"));
    m_recordingBox->setAccessibleName(QStringLiteral("Recording time and frame rate"));
    m_recordingBox->setReadOnly(true);
    m_recordingBox->setMaximumWidth(90);
    connect(m_recordingBar, &QAbstractSlider::actionTriggered, this,
            [this](int) { driver().setLTIMECAP(std::uint32_t(m_recordingBar->sliderPosition())); });
    row->addWidget(m_recordingBar, 1);
    row->addWidget(m_recordingBox);
    return g;
}

QWidget *TLogoFramePage::buildEraseButtons(QWidget *host)
{
    m_eraseArea = new QWidget(host);
    m_eraseArea->setObjectName(QStringLiteral("areaEraseButtons"));
    auto *grid = new QGridLayout(m_eraseArea);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(2);
    for (int i = 0; i < kEraseButtons; ++i) {
        auto *b = new QPushButton(eraseCaption(i, false, {}), m_eraseArea);
        b->setObjectName(QStringLiteral("Button_Erase%1").arg(i));
        connect(b, &QPushButton::clicked, this, [this, i] { erasePressed(i); });
        m_erase[std::size_t(i)] = b;
        // The two "all" buttons head the logo and frame columns.
        const EraseButton e = logos::eraseButton(i);
        const int column = e.frame() ? 1 : 0;
        const int row = e.memory == 0 ? 0 : int(e.memory);
        grid->addWidget(b, row, column);
    }
    // The initial captions name the memories by number only.
    for (int i = 2; i < kEraseButtons; ++i) {
        QString caption = eraseCaption(i, false, {});
        m_erase[std::size_t(i)]->setText(caption.left(caption.indexOf(QStringLiteral(" ("))));
    }
    return m_eraseArea;
}

QWidget *TLogoFramePage::group(int side, const char *name) const
{
    const QString tag = QString::fromLatin1(kSideRegs[std::size_t(side)].tag);
    return findChild<QWidget *>(QString::fromLatin1(name) + tag);
}

// --- wiring ----------------------------------------------------------------------------------

std::vector<TLogoFramePage::SliderView> TLogoFramePage::pictureSliderViews() const
{
    std::vector<SliderView> views;
    for (int side = kMain; side <= kPreview; ++side)
        for (std::size_t i = 0; i < 4; ++i)
            views.push_back({kSideRegs[std::size_t(side)].picture[i], m_sides[std::size_t(side)].pictureBars[i],
                             m_sides[std::size_t(side)].pictureEdits[i]});
    return views;
}

void TLogoFramePage::initialise()
{
    if (m_area) {
        connect(m_area, &TLogoArea::logosChanged, this, &TLogoFramePage::refreshPositions);
        connect(m_area, &TLogoArea::captionsChanged, this, &TLogoFramePage::refreshEraseCaptions);
    }
    if (m_loader)
        connect(m_loader, &TLogoFrameLoad::closed, this, &TLogoFramePage::putModeStripBack);
    if (m_bar)
        m_bar->onAbort = [this] { m_cycle.abortPressed(); };
    if (m_settingsWindow)
        m_settingsWindow->installEventFilter(this);
    showMode();
}

bool TLogoFramePage::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::WindowDeactivate && watched == m_settingsWindow)
        settingsDeactivated();
    if (event->type() == QEvent::MouseButtonRelease)
        if (auto *edit = qobject_cast<QLineEdit *>(watched))
            QTimer::singleShot(0, edit, [edit] { edit->selectAll(); });
    return QWidget::eventFilter(watched, event);
}

void TLogoFramePage::applyModel(int model)
{
    const app::ModelFeatures f = app::modelFeatures(model);
    m_previewOutput = f.previewOutput;
    m_outputs->setTabVisible(kPreview, m_previewOutput);
    // Erase buttons of memories the model lacks are hidden.
    for (int i = 0; i < kEraseButtons; ++i) {
        const EraseButton e = logos::eraseButton(i);
        const int count = e.frame() ? f.frames : (e.memory == 9 ? f.animatedLogos : f.logos);
        const bool exists = e.memory == 0 ? count > 0 || (!e.frame() && f.animatedLogos > 0)
                                          : int(e.memory == 9 ? 1 : e.memory) <= count;
        m_erase[std::size_t(i)]->setVisible(exists);
    }
}

// --- operator actions ------------------------------------------------------------------------

void TLogoFramePage::modeTabChosen(int tab)
{
    if (tab == kTransferTab) {
        if (m_loader)
            m_loader->open();  // shown; its close puts the strip back
        return;
    }
    m_returnTab = tab;
    if (const auto mode = modeOfTab(tab))
        driver().setLMODE(*mode);
}

void TLogoFramePage::putModeStripBack()
{
    QTabBar *strip = m_sides[kMain].modes;
    if (strip->currentIndex() != kTransferTab)
        return;
    const QSignalBlocker block(strip);
    strip->setCurrentIndex(m_returnTab);
}

void TLogoFramePage::storePressed(int side)
{
    QPushButton *button = m_sides[std::size_t(side)].store;
    button->setChecked(m_cycle.running() && side == kMain);  // held down only while storing
    const std::uint32_t mode = driver().LMODE();
    m_storeList->clear();
    const std::vector<StoreEntry> entries =
        storeEntries(mode, m_area ? m_area->menuCaptions(mode == layer_mode::kRecordFrame) : std::vector<QString>{});
    for (std::size_t p = 0; p < entries.size(); ++p) {
        const StoreEntry &e = entries[p];
        QAction *a = e.separator ? m_storeList->addSeparator() : m_storeList->addAction(app::literalCaption(e.text));
        // Entries of memories the model lacks are hidden like their menu items.
        a->setVisible(e.visible && (!m_area || m_area->menuItemShown(mode == layer_mode::kRecordFrame, int(p))));
        if (e.separator)
            continue;
        const std::uint32_t memory = e.memory;
        const QString text = e.text;
        connect(a, &QAction::triggered, this, [this, memory, text] { storeEntryChosen(memory, text); });
    }
    if (!entries.empty())
        m_storeList->popup(button->mapToGlobal(QPoint(0, button->height())));
}

void TLogoFramePage::storeEntryChosen(std::uint32_t memory, const QString &text)
{
    m_storingText = logos::storingText(text);
    driver().setLCURRENT(memory);
    driver().setLSTORE(1);
}

void TLogoFramePage::erasePressed(int index)
{
    const EraseButton e = logos::eraseButton(index);
    driver().setLMODE(e.mode);
    driver().setLCURRENT(e.memory);
    driver().setLSTORE(1);
}

void TLogoFramePage::settingsDeactivated()
{
    // Which window becomes active is known only once the activation events are through.
    QTimer::singleShot(0, this, [this] {
        QWidget *main = context().host.ownerWindow();
        if (main && QApplication::activeWindow() == main && driver().LMODE() != layer_mode::kUse)
            driver().setLMODE(layer_mode::kUse);
    });
}

// --- reports -----------------------------------------------------------------------------------

void TLogoFramePage::VRK_610_d1LMODEchange(TVRK_610_d &, int)
{
    showMode();
}

void TLogoFramePage::showMode()
{
    const std::uint32_t mode = driver().LMODE();
    if (const auto tab = tabOfMode(mode)) {
        // Selected from here, the tab sends nothing.
        const QSignalBlocker block(m_sides[kMain].modes);
        m_sides[kMain].modes->setCurrentIndex(*tab);
        m_returnTab = *tab;
    }
    for (int side = kMain; side <= kPreview; ++side) {
        const ModeControls c = modeControls(mode, side == kPreview);
        Side &s = m_sides[std::size_t(side)];
        s.framing->setVisible(c.framing);
        for (QGroupBox *g : s.logos)
            g->setVisible(c.logoPositions);
        for (QLabel *l : s.logoLabels)
            l->setVisible(c.logoLabels);
        s.fade->setVisible(c.logoFade);
        s.capture->setVisible(c.capture);
        s.luma->setVisible(c.luma);
        s.picture->setVisible(c.picture);
        s.store->setVisible(c.store);
        s.store->setText(QStringLiteral("STORE"));
        for (QLineEdit *e : s.logo1Edits)
            e->setEnabled(c.logo1EditsEnabled);
        if (side == kMain) {
            m_recording->setVisible(c.recordingTime);
            m_eraseArea->setVisible(c.eraseButtons);
        }
    }
    m_storeList->close();
    refreshPositions();
}

std::uint32_t TLogoFramePage::inputOf(int side) const
{
    return side == kPreview ? driver().ICHP() : driver().ICHM();
}

void TLogoFramePage::refreshPositions()
{
    const std::uint32_t mode = driver().LMODE();
    for (int side = kMain; side <= kPreview; ++side) {
        Side &s = m_sides[std::size_t(side)];
        const std::uint32_t input = inputOf(side);
        const bool editsAllowed = modeControls(mode, side == kPreview).logo1EditsEnabled;
        for (int slot = 1; slot <= 2; ++slot) {
            const std::uint32_t logo = m_area ? m_area->logoOf(slot, input) : 0;
            const bool globalLogo = driver().ReadVar(slot == 2 ? Reg::LGLOGO2 : Reg::LGLOGO1) != 0;
            const bool on = (logo >= 1 && logo <= 9 && mode == layer_mode::kUse) || globalLogo ||
                            mode == layer_mode::kRecordLogo || mode == layer_mode::kRecordAnimated;
            // In the other modes the controls keep their state.
            if (on || mode == layer_mode::kUse) {
                for (QWidget *w : s.positionControls[std::size_t(slot - 1)])
                    w->setEnabled(on);
                if (slot == 1)
                    for (QLineEdit *e : s.logo1Edits)
                        e->setEnabled(on && editsAllowed);
            }
            picture::TSmallCombo *selector =
                m_area && input >= 1 && input <= 8 ? m_area->selector(slot, int(input)) : nullptr;
            s.logoLabels[std::size_t(slot - 1)]->setText(selector ? selector->Text() : QString());
        }
    }
}

void TLogoFramePage::refreshEraseCaptions()
{
    if (!m_area)
        return;
    for (int i = 2; i < kEraseButtons; ++i) {
        const EraseButton e = logos::eraseButton(i);
        const int k = int(e.memory);
        const bool empty = e.frame() ? m_area->frameEmpty(k) : m_area->logoEmpty(k);
        const auto &names = shell().settings.names;
        const QString &name = e.frame() ? names.frames[std::size_t(k - 1)] : names.logos[std::size_t(k - 1)];
        m_erase[std::size_t(i)]->setText(app::literalCaption(eraseCaption(i, empty, name)));
    }
}

void TLogoFramePage::inputChanged(int side)
{
    // The positions shown are those of the new input.
    const SideRegs &r = kSideRegs[std::size_t(side)];
    for (Reg reg : {r.hpos[0], r.vpos[0], r.hpos[1], r.vpos[1]})
        m_sliders->slider(reg)->show();
    refreshPositions();
}

void TLogoFramePage::VRK_610_d1ICHMchange(TVRK_610_d &, int) { inputChanged(kMain); }
void TLogoFramePage::VRK_610_d1ICHPchange(TVRK_610_d &, int) { inputChanged(kPreview); }

void TLogoFramePage::VRK_610_d1PCHANchange(TVRK_610_d &, int)
{
    m_channel.reported();
}

void TLogoFramePage::VRK_610_d1Connected(TVRK_610_d &, int)
{
    // The answers of requests still out will not come.
    m_channel.linkChanged();
    if (!driver().Connected() && m_cycle.running()) {
        m_cycle.linkLost();
        if (m_bar)
            m_bar->hide();
        m_sides[kMain].store->setChecked(false);
        m_sides[kMain].store->setText(QStringLiteral("STORE"));
    }
}

void TLogoFramePage::VRK_610_d1LGLOGO1change(TVRK_610_d &, int) { refreshPositions(); }
void TLogoFramePage::VRK_610_d1LGLOGO2change(TVRK_610_d &, int) { refreshPositions(); }

void TLogoFramePage::VRK_610_d1LLUMTYPEchange(TVRK_610_d &, int) { refreshLumaType(); }

void TLogoFramePage::refreshLumaType()
{
    const std::uint32_t type = driver().LLUMTYPE();
    for (Side &s : m_sides)
        if (QAbstractButton *b = s.lumaType->button(int(type))) {
            const QSignalBlocker block(s.lumaType);
            b->setChecked(true);
        }
}

// --- the store cycle ---------------------------------------------------------------------------

QString TLogoFramePage::timingFilePath() const
{
    const QString folder = shell().dataFolder.isEmpty() ? app::dataFolder() : shell().dataFolder;
    return QDir(folder).filePath(QString::fromLatin1(app::kLogoFileName));
}

int TLogoFramePage::expectedStoreSeconds()
{
    const std::uint32_t mode = driver().LMODE();
    const std::uint64_t bytes = storeBytes(mode == layer_mode::kRecordAnimated, driver().LPIXELSIZCAP(),
                                           driver().LLINESIZCAP(), driver().LNFRAMESCAP());
    StoreTimingFile file(timingFilePath());
    const std::int64_t seconds = expectedSeconds(bytes, file.tempo(timing_file::keyOfMode(mode)));
    return int(std::min<std::int64_t>(seconds, std::numeric_limits<int>::max()));
}

void TLogoFramePage::refreshStoreMaximum()
{
    if (m_bar && m_cycle.running())
        m_bar->setMaximum(expectedStoreSeconds());
}

void TLogoFramePage::VRK_610_d1LPIXELSIZ1Mchange(TVRK_610_d &, int) { refreshStoreMaximum(); }
void TLogoFramePage::VRK_610_d1LLINESIZ1Mchange(TVRK_610_d &, int) { refreshStoreMaximum(); }
void TLogoFramePage::VRK_610_d1LPIXELSIZ1Pchange(TVRK_610_d &, int) { refreshStoreMaximum(); }
void TLogoFramePage::VRK_610_d1LLINESIZ1Pchange(TVRK_610_d &, int) { refreshStoreMaximum(); }

void TLogoFramePage::VRK_610_d1LSTOREchange(TVRK_610_d &, int)
{
    const std::uint32_t mode = driver().LMODE();
    const TStoreCycle::DeviceState device{
        .mode = mode,
        .captureSized = driver().LPIXELSIZCAP() != 0 && driver().LLINESIZCAP() != 0,
        .abortReported = driver().LABORT() != 0,
    };
    const std::int64_t seconds = m_cycle.seconds();
    const TStoreCycle::Actions a = m_cycle.reported(driver().LSTORE(), device);
    QPushButton *store = m_sides[kMain].store;
    if (a.requery && m_area)
        m_area->requeryLogoInformation();
    if (a.started) {
        store->setChecked(true);
        store->setText(QStringLiteral("STORING"));
        if (m_bar) {
            m_bar->setMaximum(expectedStoreSeconds());
            if (a.openBar)
                m_bar->start(m_storingText);
        }
    }
    if (a.ended) {
        store->setChecked(false);
        store->setText(QStringLiteral("STORE"));
        if (m_bar)
            m_bar->finish();
        if (a.modeToUse)
            driver().setLMODE(layer_mode::kUse);
        if (a.calibrate) {
            const std::uint64_t bytes = storeBytes(mode == layer_mode::kRecordAnimated, driver().LPIXELSIZCAP(),
                                                   driver().LLINESIZCAP(), driver().LNFRAMESCAP());
            if (const auto tempo = measuredTempo(seconds, bytes)) {
                const QString error = StoreTimingFile(timingFilePath()).store(timing_file::keyOfMode(mode), *tempo);
                // Told once the report is handled: a message box runs an event
                // loop, which must not deliver further reports inside this one.
                if (!error.isEmpty())
                    QTimer::singleShot(0, this, [this, error] {
                        context().prompter.tell(error, app::MessagePrompter::Kind::Error);
                    });
            }
        }
    }
}

void TLogoFramePage::storeTick()
{
    if (m_cycle.second(driver().LMODE()) && m_bar)
        m_bar->advance();
}

// --- recording time ----------------------------------------------------------------------------

void TLogoFramePage::refreshRecordingTime()
{
    const std::uint32_t time = driver().LTIMECAP();
    if (!m_recordingBar->isSliderDown()) {
        const QSignalBlocker block(m_recordingBar);
        m_recordingBar->setValue(int(time));
    }
    m_recordingBox->setText(recordingTimeText(time, driver().LREFRESHCAP(), driver().REFFRQM()));
}

void TLogoFramePage::VRK_610_d1LTIMECAPchange(TVRK_610_d &, int) { refreshRecordingTime(); }
void TLogoFramePage::VRK_610_d1LNFRAMESCAPchange(TVRK_610_d &, int) { refreshRecordingTime(); }
void TLogoFramePage::VRK_610_d1LREFRESHCAPchange(TVRK_610_d &, int) { refreshRecordingTime(); }
void TLogoFramePage::VRK_610_d1LFMAXCAPchange(TVRK_610_d &, int) { refreshRecordingTime(); }
void TLogoFramePage::VRK_610_d1LINFREFRESHchange(TVRK_610_d &, int) { refreshRecordingTime(); }

}  // namespace varnel::logos
