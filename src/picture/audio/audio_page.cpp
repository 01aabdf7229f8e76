/*
 * Builds the audio tab of the settings pages. The left side is a grid with one row per input: a
 * name label with a Rename action, level and balance sliders with their edits. For the main and
 * the preview output, buildSide makes a frame with the master volume, mute, auxiliary mute and
 * mono buttons, an Automatic radio and one radio per input channel. Register toggles, slider sets
 * and a radio group carry each control to its device register. The change handlers bound in the
 * constructor refresh the controls and redraw icons or captions. Names come from the shell's
 * settings, and applyModel hides what the model lacks.
 */
#include "picture/audio/audio_page.h"

#include "core/format/caption_text.h"
#include "core/model/model_catalogue.h"
#include "widgets/controls/named_label.h"

#include <QAction>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace varnel::picture {

namespace {

// The registers of one output's controls.
struct AudioSideRegs {
    // The tag is appended to object names, for example Button_AMUTEM.
    const char *tag;  // "M" or "P", for object names
    // The registers of this output's master volume, mute, auxiliary mute, mono, mode and channel
    // controls.
    Reg master, mute, aux, mono, mode, channel;
    const char *masterCaption;
};
// Index 0 is the main output and index 1 the preview; buildSide and refreshMode pick the entry
// with preview ? 1 : 0.
constexpr std::array<AudioSideRegs, 2> kAudioSides{{
    {"M", Reg::AMASTM, Reg::AMUTEM, Reg::AAUXMM, Reg::AMONOM, Reg::AMODEM, Reg::ACHANM, "Main: Master volume"},
    {"P", Reg::AMASTP, Reg::AMUTEP, Reg::AAUXMP, Reg::AMONOP, Reg::AMODEP, Reg::ACHANP, "Prelist: Master volume"},
}};

// Captions as the window stores them, blanks included.
const QString kAudioMute = QStringLiteral("Audio mute     ");
const QString kAuxMute = QStringLiteral("Auxiliary mute");
// kStereo and kMono have the same length; refreshMono swaps one for the other.
const QString kStereo = QStringLiteral("Stereo       ");
const QString kMono = QStringLiteral("Mono         ");

// Draws an 18×16 speaker, a body and a cone in the ink colour. A muted speaker gets a red cross;
// otherwise it gets two arcs as sound waves.
QPixmap speaker(bool muted, const QColor &ink)
{
    QPixmap pm(18, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawRect(QRectF(1.5, 5.5, 3.5, 5));
    const QPointF cone[] = {{5, 5.5}, {9.5, 1.5}, {9.5, 14.5}, {5, 10.5}};
    p.drawPolygon(cone, 4);
    if (muted) {
        p.setPen(QPen(QColor(210, 0, 0), 2));
        p.drawLine(QPointF(11, 4.5), QPointF(17, 11.5));
        p.drawLine(QPointF(17, 4.5), QPointF(11, 11.5));
    } else {
        p.setPen(QPen(ink, 1.3));
        p.setBrush(Qt::NoBrush);
        // Qt arc angles are in sixteenths of a degree: each arc starts at −60° and spans 120°,
        // facing right.
        p.drawArc(QRectF(7, 4, 6, 8), -60 * 16, 120 * 16);
        p.drawArc(QRectF(7, 1.5, 10, 13), -60 * 16, 120 * 16);
    }
    return pm;
}

}  // namespace

// Normal and disabled pixmaps are always added; the third, darker blue pixmap is for the active
// state when on.
QIcon TAudioPage::mutePictures(bool on)
{
    QIcon icon;
    icon.addPixmap(speaker(on, QColor(40, 40, 40)), QIcon::Normal);
    icon.addPixmap(speaker(on, QColor(150, 150, 150)), QIcon::Disabled);
    if (on)  // on: a third picture while pressed
        icon.addPixmap(speaker(on, QColor(0, 0, 160)), QIcon::Active);
    return icon;
}

TAudioPage::TAudioPage(app::RoomContext &context) : QWidget(nullptr), Room(context)
{
    setObjectName(QStringLiteral("TabSheet_Audio"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    auto *inputs = new QFrame(this);
    inputs->setObjectName(QStringLiteral("panelAudioInputs"));
    buildInputs(inputs);
    layout->addWidget(inputs, 1);
    auto *outputs = new QVBoxLayout;
    // Both frames are built first, then added to the right-hand column in main-then-preview order,
    // with a stretch below them.
    buildSide(false, this);
    buildSide(true, this);
    outputs->addWidget(m_sides[0].frame);
    outputs->addWidget(m_sides[1].frame);
    outputs->addStretch(1);
    layout->addLayout(outputs);
    // The names are written only once the rows and both sides' channel radios exist, since
    // refreshNames writes into all of them.
    refreshNames();

    // The widget was created without a parent; addTab puts it into the host's settings pages.
    context.host.settingsPages()->addTab(this, QString::fromLatin1(kCaption));

    using P = TAudioPage;
    // One static table ties each register to its change handler, from the mute registers through
    // to PCHAN.
    static constexpr std::array kBindings{
        app::bindingOf(Reg::AMUTEM, &P::VRK_610_d1AMUTEMchange),
        app::bindingOf(Reg::AMUTEP, &P::VRK_610_d1AMUTEPchange),
        app::bindingOf(Reg::AAUXMM, &P::VRK_610_d1AAUXMMchange),
        app::bindingOf(Reg::AAUXMP, &P::VRK_610_d1AAUXMPchange),
        app::bindingOf(Reg::AMONOM, &P::VRK_610_d1AMONOMchange),
        app::bindingOf(Reg::AMONOP, &P::VRK_610_d1AMONOPchange),
        app::bindingOf(Reg::AMODEM, &P::VRK_610_d1AMODEMchange),
        app::bindingOf(Reg::AMODEP, &P::VRK_610_d1AMODEPchange),
        app::bindingOf(Reg::ACHANM, &P::VRK_610_d1ACHANMchange),
        app::bindingOf(Reg::ACHANP, &P::VRK_610_d1ACHANPchange),
        app::bindingOf(Reg::ALEV, &P::VRK_610_d1ALEVchange),
        app::bindingOf(Reg::ABAL, &P::VRK_610_d1ABALchange),
        app::bindingOf(Reg::PCHAN, &P::VRK_610_d1PCHANchange),
    };
    bind(this, kBindings);
}

void TAudioPage::buildInputs(QWidget *host)
{
    auto *grid = new QGridLayout(host);
    grid->setContentsMargins(2, 2, 2, 2);
    grid->setVerticalSpacing(6);
    grid->addWidget(namedLabel(QStringLiteral("Level"), QStringLiteral("labelLevel"), host), 0, 1, 1, 2,
                    Qt::AlignHCenter);
    grid->addWidget(namedLabel(QStringLiteral("Balance"), QStringLiteral("labelBalance"), host), 0, 3, 1, 4,
                    Qt::AlignHCenter);
    app::TChannelCache &cache = shell().channels;
    // The balance row copies the level row and changes only its name, register, caption and
    // pacing, so both keep the range 0..255, the start and the large step.
    const RegisterSliderRow level{.name = "ALEV", .reg = Reg::ALEV, .caption = QStringLiteral("Level"),
                                  .entryMin = 0, .entryMax = 255, .start = kChannelStart,
                                  .largeStep = kChannelLargeStep};
    RegisterSliderRow balance = level;
    balance.name = "ABAL";
    balance.reg = Reg::ABAL;
    balance.caption = QStringLiteral("Balance");
    balance.paced = true;  // one buffer for the eight balances
    // Both slider sets share the channel cache and m_selection, so a channel picked on one is the
    // channel the other shows.
    m_levels = new TChannelSliders(context().hub, context().prompter, cache, m_selection, level, kChannels, this);
    m_balances = new TChannelSliders(context().hub, context().prompter, cache, m_selection, balance, kChannels, this);
    m_levels->attach();
    m_balances->attach();
    for (int k = 1; k <= kChannels; ++k) {
        InputRow &row = m_inputs[std::size_t(k - 1)];
        row.name = namedLabel(QString(), QStringLiteral("Label_AudioName%1").arg(k), host);
        auto *rename = new QAction(QStringLiteral("Rename"), row.name);
        rename->setObjectName(QStringLiteral("actionRenameAudio%1").arg(k));
        // Audio channels are Customize items 20..27.
        connect(rename, &QAction::triggered, this, [this, k] { emit renameRequested(19 + k); });
        row.name->addAction(rename);
        row.name->setContextMenuPolicy(Qt::ActionsContextMenu);
        auto *levelBar = makeSliderBar(QStringLiteral("ALEV%1").arg(k), QString(), host);
        auto *levelEdit = makeSliderEdit(QStringLiteral("ALEV%1").arg(k), QString(), host);
        auto *left = namedLabel(QStringLiteral("L"), QStringLiteral("Label_BalanceLeft%1").arg(k), host);
        auto *balanceBar = makeSliderBar(QStringLiteral("ABAL%1").arg(k), QString(), host);
        auto *right = namedLabel(QStringLiteral("R"), QStringLiteral("Label_BalanceRight%1").arg(k), host);
        auto *balanceEdit = makeSliderEdit(QStringLiteral("ABAL%1").arg(k), QString(), host);
        levelBar->setMinimumWidth(90);
        balanceBar->setMinimumWidth(90);
        m_levels->addView(k, levelBar, levelEdit);
        m_balances->addView(k, balanceBar, balanceEdit);
        row.name->setBuddy(levelEdit);
        // The order is fixed: refreshNames names controls 0, 1, 3 and 5, the two bars and two
        // edits. The L and R labels sit at 2 and 4.
        row.controls = {levelBar, levelEdit, left, balanceBar, right, balanceEdit};
        grid->addWidget(row.name, k, 0);
        grid->addWidget(levelBar, k, 1);
        grid->addWidget(levelEdit, k, 2);
        grid->addWidget(left, k, 3);
        grid->addWidget(balanceBar, k, 4);
        grid->addWidget(right, k, 5);
        grid->addWidget(balanceEdit, k, 6);
    }
    // Row kChannels + 1 lies below the last input row and takes the spare height.
    grid->setRowStretch(kChannels + 1, 1);
}

void TAudioPage::buildSide(bool preview, QWidget *host)
{
    const AudioSideRegs &regs = kAudioSides[preview ? 1 : 0];
    const QString tag = QLatin1String(regs.tag);
    Side &s = m_sides[preview ? 1 : 0];
    s.frame = new QFrame(host);
    s.frame->setObjectName(QStringLiteral("panelAudio%1").arg(preview ? QStringLiteral("Preview")
                                                                       : QStringLiteral("Main")));
    s.frame->setFrameShape(QFrame::StyledPanel);
    auto *grid = new QGridLayout(s.frame);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setVerticalSpacing(4);

    // The master volume is a slider set of a single row, built into its own grid spanning the
    // frame's four columns.
    auto *master = new TRegisterSliderSet(context().hub, context().prompter, this);
    const RegisterSliderRow row{.name = preview ? "AMASTP" : "AMASTM", .reg = regs.master,
                                .caption = QString::fromLatin1(regs.masterCaption), .entryMin = 0, .entryMax = 255,
                                .start = kMasterStart, .largeStep = 10};
    auto *sliderGrid = new QGridLayout;
    grid->addLayout(sliderGrid, 0, 0, 1, 4);
    master->build({row}, sliderGrid);

    // Makes a button named Button_<stem><tag> in the side's frame, and writes its register toggle
    // into the field passed by reference.
    auto button = [&](const QString &caption, const char *stem, Reg reg, TRegisterToggle *&toggle) {
        auto *b = new QPushButton(caption, s.frame);
        b->setObjectName(QStringLiteral("Button_%1%2").arg(QLatin1String(stem), tag));
        toggle = new TRegisterToggle(context().hub, reg, b, this);
        return b;
    };
    s.mute = button(kAudioMute, "AMUTE", regs.mute, s.muteToggle);
    s.aux = button(kAuxMute, "AAUXM", regs.aux, s.auxToggle);
    s.mono = button(kStereo, "AMONO", regs.mono, s.monoToggle);
    // Mute and auxiliary mute start with the unmuted picture; refreshMute and refreshAux change it
    // after each report.
    s.mute->setIcon(mutePictures(false));
    s.aux->setIcon(mutePictures(false));
    grid->addWidget(s.mute, 1, 0, 1, 2);
    grid->addWidget(s.aux, 1, 2);
    grid->addWidget(s.mono, 1, 3);

    s.automatic = new QRadioButton(QStringLiteral("Automatic"), s.frame);
    s.automatic->setObjectName(QStringLiteral("RadioButton_AMODE%1").arg(tag));
    // The channel radios share the frame as parent. Without this, checking Automatic would uncheck
    // the chosen channel, and the other way round.
    s.automatic->setAutoExclusive(false);
    // Checked shows 0 (automatic); a click asks for the other mode.
    s.modeToggle = new TRegisterToggle(context().hub, regs.mode, s.automatic, this);
    s.modeToggle->inverted = true;
    grid->addWidget(s.automatic, 2, 0, 1, 4);
    QList<QAbstractButton *> choices;
    auto *channelGrid = new QGridLayout;
    channelGrid->setContentsMargins(0, 0, 0, 0);
    grid->addLayout(channelGrid, 3, 0, 1, 4);
    for (int k = 1; k <= kChannels; ++k) {
        auto *r = new QRadioButton(s.frame);
        r->setObjectName(QStringLiteral("RadioButton_ACHAN%1%2").arg(tag).arg(k));
        r->setAccessibleDescription(preview ? QStringLiteral("Audio heard on the preview output")
                                            : QStringLiteral("Audio heard on the main output"));
        s.channels[std::size_t(k - 1)] = r;
        choices << r;
        // Four radios a row: k = 5 lands in row 1, column 0.
        channelGrid->addWidget(r, (k - 1) / 4, (k - 1) % 4);
    }
    s.channelGroup = new TRegisterRadioGroup(context().hub, regs.channel, choices, this);
    // Radio i stands for the value i + 1, so the first radio writes 1.
    s.channelGroup->values = {1, 2, 3, 4, 5, 6, 7, 8};
    // Sets the channel radios' enabled state from the register's value before any report arrives.
    refreshMode(preview);
}

void TAudioPage::refreshNames()
{
    const auto &names = shell().settings.names.audio;
    for (int k = 1; k <= kChannels; ++k) {
        const QString name = names[std::size_t(k - 1)];
        InputRow &row = m_inputs[std::size_t(k - 1)];
        row.name->setText(name);
        // The bars and edits are named after the input they set.
        row.controls[0]->setAccessibleName(name + QStringLiteral(" level"));
        row.controls[1]->setAccessibleName(name + QStringLiteral(" level value"));
        row.controls[3]->setAccessibleName(name + QStringLiteral(" balance"));
        row.controls[5]->setAccessibleName(name + QStringLiteral(" balance value"));
        for (const Side &s : m_sides)
            s.channels[std::size_t(k - 1)]->setText(app::literalCaption(name));
    }
}

void TAudioPage::applyModel(int model)
{
    const app::ModelFeatures &f = app::modelFeatures(model);
    for (int k = 1; k <= kChannels; ++k) {
        // Inputs beyond the model's audioChannels are hidden in the grid and on both outputs;
        // audioChannels 4 hides inputs 5 to 8.
        const bool shown = k <= f.audioChannels;
        InputRow &row = m_inputs[std::size_t(k - 1)];
        row.name->setVisible(shown);
        for (QWidget *w : row.controls)
            w->setVisible(shown);
        for (const Side &s : m_sides)
            s.channels[std::size_t(k - 1)]->setVisible(shown);
    }
    for (const Side &s : m_sides)
        s.aux->setVisible(f.auxiliaryAudio);
    // A model without preview audio hides the whole preview frame, master volume included.
    m_sides[1].frame->setVisible(f.previewAudio);
}

// --- reports ----------------------------------------------------------------------

void TAudioPage::refreshMute(bool preview)
{
    const Side &s = side(preview);
    s.muteToggle->refresh();
    // The icon is redrawn after the toggle's refresh, so it follows the checked state just read.
    s.mute->setIcon(mutePictures(s.mute->isChecked()));
}

void TAudioPage::refreshAux(bool preview)
{
    const Side &s = side(preview);
    s.auxToggle->refresh();
    s.aux->setIcon(mutePictures(s.aux->isChecked()));
}

void TAudioPage::refreshMono(bool preview)
{
    const Side &s = side(preview);
    s.monoToggle->refresh();
    // The caption names the state shown: Mono when checked, Stereo otherwise.
    s.mono->setText(s.mono->isChecked() ? kMono : kStereo);
}

void TAudioPage::refreshMode(bool preview)
{
    const Side &s = side(preview);
    s.modeToggle->refresh();
    // The channel heard is chosen by hand only in manual mode (1).
    const bool manual = driver().ReadVar(kAudioSides[preview ? 1 : 0].mode) == 1;
    for (QRadioButton *r : s.channels)
        r->setEnabled(manual);
}

// Each handler refreshes only the side its register belongs to: the M registers refresh the main
// output, the P registers the preview.
void TAudioPage::VRK_610_d1AMUTEMchange(TVRK_610_d &, int) { refreshMute(false); }
void TAudioPage::VRK_610_d1AMUTEPchange(TVRK_610_d &, int) { refreshMute(true); }
void TAudioPage::VRK_610_d1AAUXMMchange(TVRK_610_d &, int) { refreshAux(false); }
void TAudioPage::VRK_610_d1AAUXMPchange(TVRK_610_d &, int) { refreshAux(true); }
void TAudioPage::VRK_610_d1AMONOMchange(TVRK_610_d &, int) { refreshMono(false); }
void TAudioPage::VRK_610_d1AMONOPchange(TVRK_610_d &, int) { refreshMono(true); }
void TAudioPage::VRK_610_d1AMODEMchange(TVRK_610_d &, int) { refreshMode(false); }
void TAudioPage::VRK_610_d1AMODEPchange(TVRK_610_d &, int) { refreshMode(true); }
// A channel report refreshes that side's radio group, which checks the radio whose value matches
// the register.
void TAudioPage::VRK_610_d1ACHANMchange(TVRK_610_d &, int) { m_sides[0].channelGroup->refresh(); }
void TAudioPage::VRK_610_d1ACHANPchange(TVRK_610_d &, int) { m_sides[1].channelGroup->refresh(); }
// Level and balance reports go to their slider sets, which read the new values themselves.
void TAudioPage::VRK_610_d1ALEVchange(TVRK_610_d &, int) { m_levels->reported(); }
void TAudioPage::VRK_610_d1ABALchange(TVRK_610_d &, int) { m_balances->reported(); }
// PCHAN goes to the selection that both slider sets share.
void TAudioPage::VRK_610_d1PCHANchange(TVRK_610_d &, int) { m_selection.reported(driver().PCHAN()); }

}  // namespace varnel::picture
